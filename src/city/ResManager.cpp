#include "city/ResManager.h"

ostrel::Ref<ResManager> ResManager::_instance;

void ResManager::Describe(ostrel::FieldWriter& out) const {
  out.Record("FloorNewBuild", [&](ostrel::FieldWriter& w) { FloorNewBuild.Describe(w); });
}

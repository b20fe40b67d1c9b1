#include "promotion/SqcardCloudInter.h"

#include "ads/GameCenterLoom.h"
#include "promotion/VideoManager.h"

using namespace ostrel;

namespace GameCenter::Video {

java::Object SqcardCloudInter::NewProxy() {
  return java::ProxyBuilder(std::string(InterfaceName))
      .On("getSqinfoState",
          [](java::Args args) {
            getSqinfoState(!args.empty() && args[0].AsBool());
            return java::Value();
          })
      .Build();
}

void SqcardCloudInter::getSqinfoState(bool hasData) {
  if (!hasData) return;
  // Making the dispatcher is main-thread work; elsewhere it was made when the card connected.
  if (java::IsMainThread() && !::GameCenter::Util::Loom::Instace()) ::GameCenter::Util::Loom::Init();
  ::GameCenter::Util::Loom::ExecuteOnMainThread([] { VideoManager::GetVideo(); });
}

}  // namespace GameCenter::Video

// java.lang and java.util basics: Object, String, CharSequence, Runnable, Map.
#include "engine/java/ClassDef.h"
#include "engine/java/framework/Framework.h"

namespace ostrel::java::framework {

// Interfaces come before the classes here that name them, as CharSequence before String. Map is
// only a name for HashMap to implement; its methods are registered with HashMap.
void RegisterLang() {
  // Empty because a plain Object has no state to attach.
  ClassBuilder("java.lang.Object").Constructor("()V", [](const Object&, Args) {}).Register();
  ClassBuilder("java.lang.CharSequence").AsInterface().Register();
  ClassBuilder("java.lang.String").Implements("java.lang.CharSequence").Register();
  ClassBuilder("java.lang.Runnable").AsInterface().Abstract("run", "()V").Register();
  ClassBuilder("java.util.Map").AsInterface().Register();
}

}  // namespace ostrel::java::framework

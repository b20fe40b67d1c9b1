#pragma once
// Base of the promotion components that exist once per game: the first one created becomes
// `Instance`; a later one logs an error and stays an ordinary component.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/App.h"
#include "platform/Scene.h"

namespace GameCenter::Util {

template <class T>
class Singleton : public ostrel::Component {
 public:
  inline static ostrel::Ref<T> Instance;

 protected:
  // Derived types call this first from their own creation step.
  void OnCreate() override {
    if (Instance) {
      ostrel::Log::Error("场景中已经有一个实例化的" + FullName() + "脚本");
      return;
    }
    Instance = static_cast<T*>(this);
  }
  // Only the registered object clears the instance: a stray duplicate going away must not
  // orphan the live one.
  void OnDestroy() override {
    if (Instance.get() == static_cast<T*>(this)) Instance.reset();
  }

 private:
  static std::string FullName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }
};

}  // namespace GameCenter::Util

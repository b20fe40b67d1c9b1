#pragma once
// Every live object of a class, for the engine passes that visit them all. An object joins when
// it is made and leaves when it is destroyed by swapping places with the last one: no search, no
// order kept. Main thread only. Use: class X : public Component, public InstanceList<X>.
#include <cstddef>
#include <vector>

namespace ostrel {

template <class T>
class InstanceList {
 public:
  static const std::vector<T*>& All() { return Items(); }

  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

 protected:
  InstanceList() : index_(Items().size()) { Items().push_back(static_cast<T*>(this)); }
  ~InstanceList() {
    std::vector<T*>& items = Items();
    T* last = items.back();
    items[index_] = last;
    static_cast<InstanceList&>(*last).index_ = index_;
    items.pop_back();
  }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  size_t index_;
};

}  // namespace ostrel

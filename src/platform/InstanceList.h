#pragma once
// Every live object of a class, for the engine passes that visit them all. An object joins when
// it is made and leaves when it is destroyed by swapping places with the last one: no search, no
// order kept. Main thread only. Use as a member made from `this` (a base class could not name
// the object as its own class before that class is constructed):
//   InstanceList<X> listed_{this};
//   static const std::vector<X*>& All() { return InstanceList<X>::All(); }
#include <cstddef>
#include <vector>

namespace ostrel {

template <class T>
class InstanceList {
 public:
  explicit InstanceList(T* self) : index_(Items().size()) {
    Items().push_back(self);
    Entries().push_back(this);
  }
  ~InstanceList() {
    std::vector<T*>& items = Items();
    std::vector<InstanceList*>& entries = Entries();
    items[index_] = items.back();
    entries[index_] = entries.back();
    entries[index_]->index_ = index_;
    items.pop_back();
    entries.pop_back();
  }
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

  static const std::vector<T*>& All() { return Items(); }

 private:
  // Room for a full city from the start, so the lists do not grow while towers go up.
  static constexpr size_t kStartRoom = 1024;
  template <class E>
  static std::vector<E> WithRoom() {
    std::vector<E> v;
    v.reserve(kStartRoom);
    return v;
  }
  static std::vector<T*>& Items() {
    static std::vector<T*> items = WithRoom<T*>();
    return items;
  }
  static std::vector<InstanceList*>& Entries() {
    static std::vector<InstanceList*> entries = WithRoom<InstanceList*>();
    return entries;
  }
  size_t index_;
};

}  // namespace ostrel

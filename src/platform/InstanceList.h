#pragma once
// Every live object of a class, for the engine passes that visit them all. An object joins when
// it is made and leaves when it is destroyed by swapping places with the last one: no search, no
// order kept. Main thread only. Use as a member made from `this` (a base class could not name
// the object as its own class before that class is constructed):
//   InstanceList<X> listed_{this};
//   static const std::vector<X*>& All() { return InstanceList<X>::All(); }
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {

template <class T>
class InstanceList {
 public:
  explicit InstanceList(T* self) : slot_(TakeSlot()) {
    Lists& lists = Get();
    lists.where[slot_] = static_cast<uint32_t>(lists.items.size());
    lists.items.push_back(self);
    lists.slots.push_back(slot_);
  }
  // The place of the moved last object is noted in the dense `where` list, not in the object:
  // when a tall tower goes, each leaver would otherwise write into a cold object at the far end.
  ~InstanceList() {
    Lists& lists = Get();
    const uint32_t at = lists.where[slot_];
    lists.items[at] = lists.items.back();
    lists.slots[at] = lists.slots.back();
    lists.where[lists.slots[at]] = at;
    lists.items.pop_back();
    lists.slots.pop_back();
    lists.where[slot_] = lists.freeSlot;
    lists.freeSlot = slot_;
  }
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

  static const std::vector<T*>& All() { return Get().items; }

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // Room for a full city from the start, so the lists do not grow while towers go up.
  static constexpr size_t kStartRoom = 1024;
  struct Lists {
    Lists() {
      items.reserve(kStartRoom);
      slots.reserve(kStartRoom);
      where.reserve(kStartRoom);
    }
    std::vector<T*> items;
    std::vector<uint32_t> slots;  // the slot of each object in items, at the same place
    // By slot: the object's place in items; for a free slot, the next free one.
    std::vector<uint32_t> where;
    uint32_t freeSlot = kNoSlot;
  };
  static Lists& Get() {
    static Lists lists;
    return lists;
  }
  static uint32_t TakeSlot() {
    Lists& lists = Get();
    if (lists.freeSlot == kNoSlot) {
      lists.where.push_back(0);
      return static_cast<uint32_t>(lists.where.size() - 1);
    }
    const uint32_t slot = lists.freeSlot;
    lists.freeSlot = lists.where[slot];
    return slot;
  }
  uint32_t slot_;
};

}  // namespace ostrel

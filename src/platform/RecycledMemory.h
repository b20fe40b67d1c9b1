#pragma once
// Memory for records made and dropped often (a landing's crowd figures with their components and
// lists, tweens, routine frames) comes from free lists kept per block size, so making one reuses a
// block freed before instead of going to the heap. Under the address sanitizer every block goes
// straight to the heap, so a use after free is still caught.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace ostrel {

namespace recycler {
// A block of `size` bytes at the default new alignment; throws std::bad_alloc when out of memory.
void* Allocate(std::size_t size);
// Hands back a block made by Allocate with the same size.
void Free(void* block, std::size_t size) noexcept;
// Carves chunks now for at least `count` more blocks of `size` bytes, for a set of records whose
// high water mark is known, so reaching it takes no chunk in play.
void Reserve(std::size_t size, std::size_t count);
}  // namespace recycler

// For containers and std::allocate_shared.
template <class T>
struct RecycledAllocator {
  using value_type = T;
  RecycledAllocator() = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(recycler::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { recycler::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RecycledAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;

// The object and its shared count in one recycled block.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycledShared(Args&&... args) {
  return std::allocate_shared<T>(RecycledAllocator<T>(), std::forward<Args>(args)...);
}

// A base whose objects (and those of every class made from it) live in recycled blocks. Deleting
// through a base pointer needs a virtual destructor, as always.
struct RecycledMemory {
  static void* operator new(std::size_t size) { return recycler::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { recycler::Free(block, size); }
  // Over-aligned types are rare: they take the heap's aligned form.
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(block, size, align);
  }
};

}  // namespace ostrel

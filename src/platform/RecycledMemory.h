#pragma once
// A base for records made and dropped often (a landing's crowd figures, tweens): their memory comes
// from free lists kept per block size, so making one reuses a block freed before instead of going
// to the heap. Deleting through a base pointer needs a virtual destructor, as always.
#include <cstddef>
#include <new>

namespace ostrel {

struct RecycledMemory {
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  // Over-aligned types are rare: they take the heap's aligned form.
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(block, size, align);
  }
};

}  // namespace ostrel

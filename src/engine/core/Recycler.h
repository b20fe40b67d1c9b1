#pragma once
// Engine-internal: memory for the engine's short-lived records (scene objects, components, their
// handles' shared state, tweens, routine frames) comes from free lists kept per block size, so a
// landing that makes and drops figures reuses the blocks of the last one instead of calling the
// C allocator. Under the address sanitizer every block goes straight to the heap, so a use after
// free is still caught.
#include <cstddef>
#include <memory>
#include <new>

namespace ostrel::recycler {

// A block of `size` bytes at the default new alignment; throws std::bad_alloc when out of memory.
void* Allocate(std::size_t size);
// Hands back a block made by Allocate with the same size.
void Free(void* block, std::size_t size) noexcept;

// For std::allocate_shared: the object and its count share one recycled block.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
  return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace ostrel::recycler

#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/FreeBlockLists.h"

namespace ostrel {

namespace {
// Blocks up to kClasses * kGranule bytes are kept for reuse; larger or more strictly aligned
// ones are rare (whole arrays of a big world) and go straight to the C allocator.
constexpr size_t kGranule = 16;
constexpr size_t kClasses = 64;
constexpr uint64_t kPooled = 0x4f5354524c504f4full;
constexpr uint64_t kLarge = 0x4f5354524c4c4152ull;

// Right before every block handed out; 16 bytes, so the block keeps malloc's alignment.
struct Header {
  uint64_t info;  // pooled: the size class; large: the pointer malloc returned
  uint64_t kind;
};
static_assert(sizeof(Header) == kGranule);

FreeBlockLists<kClasses> g_lists;

void* Allocate(size_t size, int alignment) {
  const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : kGranule;
  if (align <= kGranule && size <= kClasses * kGranule) {
    const size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
    if (void* b = g_lists.Pop(cls)) return b;
    const size_t stride = sizeof(Header) + (cls + 1) * kGranule;
    auto* chunk = static_cast<unsigned char*>(std::malloc(stride * g_lists.BlocksPerChunk(stride)));
    if (!chunk) return nullptr;
    return g_lists.Carve(cls, chunk, stride, [cls](unsigned char* at) -> void* {
      auto* h = reinterpret_cast<Header*>(at);
      *h = {cls, kPooled};
      return h + 1;
    });
  }
  auto* raw = static_cast<unsigned char*>(std::malloc(size + align + sizeof(Header)));
  if (!raw) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw + sizeof(Header));
  auto* block = reinterpret_cast<unsigned char*>((start + align - 1) / align * align);
  reinterpret_cast<Header*>(block)[-1] = {reinterpret_cast<uint64_t>(raw), kLarge};
  return block;
}

void Free(void* p) {
  if (!p) return;
  const Header& h = static_cast<Header*>(p)[-1];
  if (h.kind == kPooled && h.info < kClasses) {
    g_lists.Push(h.info, p);
  } else if (h.kind == kLarge) {
    std::free(reinterpret_cast<void*>(h.info));
  } else {
    // Made by Bullet's own aligned allocator, which keeps malloc's pointer just before the block.
    std::free(static_cast<void**>(p)[-1]);
  }
}
}  // namespace

void UseRecycledBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace ostrel

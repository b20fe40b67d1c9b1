/*
 * Serves small blocks from free lists kept per size class, carving a new heap chunk when a list is
 * empty, and leaves larger sizes, or all sizes when kRecycle is false, to the heap.
 */
#include "engine/core/FreeBlockLists.h"
#include "platform/RecycledMemory.h"

namespace ostrel::recycler {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Blocks up to kClasses * kGranule bytes are kept (a placement burst's piece list is over 1 KiB);
// bigger ones are rare and use the heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 128;
static_assert(kGranule >= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

FreeBlockLists<kClasses> g_lists;

std::size_t ClassOf(std::size_t size) {
  // Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127, the last one kept; the test for 0
  // stops size - 1 from wrapping.
  return size == 0 ? 0 : (size - 1) / kGranule;
}

void* CarveChunk(std::size_t cls) {
  const std::size_t stride = (cls + 1) * kGranule;
  auto* chunk = static_cast<unsigned char*>(::operator new(stride* g_lists.BlocksPerChunk(stride)));
  return g_lists.Carve(cls, chunk, stride, [](unsigned char* at) -> void* { return at; });
}
}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (!kRecycle || cls >= kClasses) return ::operator new(size);
  if (void* b = g_lists.Pop(cls)) return b;
  return CarveChunk(cls);
}

void Reserve(std::size_t size, std::size_t count) {
  const std::size_t cls = ClassOf(size);
  if (!kRecycle || cls >= kClasses) return;
  const std::size_t perChunk = g_lists.BlocksPerChunk((cls + 1) * kGranule);
  // CarveChunk hands out one block of its chunk, so that block is pushed back; count rounds up to
  // whole chunks.
  for (std::size_t room = 0; room < count; room += perChunk) g_lists.Push(cls, CarveChunk(cls));
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t cls = ClassOf(size);
  // Must match the test in Allocate, or a heap block would land in a free list.
  if (!kRecycle || cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  g_lists.Push(cls, block);
}

}  // namespace ostrel::recycler

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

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

// Blocks up to kClasses * kGranule bytes are kept; bigger ones are rare and use the heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;
static_assert(kGranule >= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

struct FreeBlock {
  FreeBlock* next;
};
// Mostly the main thread's, but a record may be made or dropped on another thread. The lock is
// held for a few instructions and almost never contended, so a spin costs far less than a mutex
// (which was a third of freeing a cleared tower). Held in a global, the kept blocks stay
// reachable for leak checkers.
class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};
SpinLock g_lock;
FreeBlock* g_free[kClasses];

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGranule;
}
}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (!kRecycle || cls >= kClasses) return ::operator new(size);
  {
    std::lock_guard<SpinLock> hold(g_lock);
    if (FreeBlock* b = g_free[cls]) {
      g_free[cls] = b->next;
      return b;
    }
  }
  return ::operator new((cls + 1) * kGranule);
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t cls = ClassOf(size);
  if (!kRecycle || cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  std::lock_guard<SpinLock> hold(g_lock);
  b->next = g_free[cls];
  g_free[cls] = b;
}

}  // namespace ostrel::recycler

#pragma once
// Free blocks kept per size class, for the allocators that reuse memory (recycled records, Bullet's
// blocks). The main thread makes and drops nearly all of them and keeps lists of its own without a
// lock: a locked instruction per block is a fence, and freeing a big tree is a long run of cache
// misses that a fence per block keeps from overlapping. Other threads share lists under a spin lock.
// A block may be made on one thread and handed back on another; it joins the lists of the thread
// that hands it back. Held in a global, the kept blocks stay reachable for leak checkers.
// New blocks come carved from 64 KB chunks, so a growing set of live objects goes to the heap
// once a chunk instead of once a block, and objects made together lie together, which keeps the
// walks that destroy a big tree in the cache.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>

namespace ostrel {

// True on the thread that ran the program's static initialisation. Before that has run no thread
// counts as the main one, which only means taking the lock. A flag of the thread's own costs one
// load per block, where asking for the thread's id was a call.
inline thread_local bool t_onMainThread = false;
inline const bool g_mainThreadMarked = (t_onMainThread = true);

template <std::size_t kClasses>
class FreeBlockLists {
 public:
  // How many blocks of `stride` bytes one chunk from the heap holds.
  static constexpr std::size_t BlocksPerChunk(std::size_t stride) {
    return std::max<std::size_t>(4, kChunkBytes / stride);
  }
  // Keeps every block of a fresh chunk but the first, which it returns; `prepare` readies each
  // block's place in the chunk and gives the pointer handed out for it.
  template <class Prepare>
  void* Carve(std::size_t cls, unsigned char* chunk, std::size_t stride, Prepare prepare) {
    const std::size_t n = BlocksPerChunk(stride);
    // Pushed from the back, so they are handed out in address order.
    for (std::size_t i = n - 1; i > 0; --i) Push(cls, prepare(chunk + i * stride));
    return prepare(chunk);
  }

  // A kept block of the class, or null when there is none.
  void* Pop(std::size_t cls) {
    if (!OnMainThread()) return PopShared(cls);
    if (void* b = Take(main_[cls])) return b;
    return ReclaimShared(cls);
  }
  void Push(std::size_t cls, void* block) {
    if (!OnMainThread()) return PushShared(cls, block);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = main_[cls];
    main_[cls] = b;
  }

 private:
  static constexpr std::size_t kChunkBytes = 65536;
  struct FreeBlock {
    FreeBlock* next;
  };
  // Held for a few instructions and almost never contended.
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

  static bool OnMainThread() { return t_onMainThread; }
  // Out of line, so the main thread's path saves no registers for the lock's wait.
  [[gnu::noinline]] void* PopShared(std::size_t cls) {
    std::lock_guard<SpinLock> hold(lock_);
    return Take(shared_[cls]);
  }
  // Blocks the main thread made and other threads handed back (a task posted to a library's
  // thread) come home here, before a new chunk is carved for them.
  [[gnu::noinline]] void* ReclaimShared(std::size_t cls) {
    std::lock_guard<SpinLock> hold(lock_);
    main_[cls] = std::exchange(shared_[cls], nullptr);
    return Take(main_[cls]);
  }
  [[gnu::noinline]] void PushShared(std::size_t cls, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard<SpinLock> hold(lock_);
    b->next = shared_[cls];
    shared_[cls] = b;
  }
  static void* Take(FreeBlock*& head) {
    FreeBlock* b = head;
    if (b) head = b->next;
    return b;
  }

  FreeBlock* main_[kClasses] = {};
  FreeBlock* shared_[kClasses] = {};
  SpinLock lock_;
};

}  // namespace ostrel

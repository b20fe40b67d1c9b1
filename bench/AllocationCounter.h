#pragma once
// Counts heap allocations by defining the C allocator's entry points in the benchmark program
// itself. The dynamic linker binds every library's calls to them (the physics library, SQLite,
// FreeType, the C++ runtime's operator new), so nothing allocates unseen; each counts and hands
// on to glibc's own allocator. Counts are kept per thread: a thread takes a slot on its first
// allocation. Include it in exactly one file per benchmark program (each program is one file).
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* p);
}

namespace bench {

struct ThreadAllocations {
  std::atomic<long> tid{0};
  std::atomic<long> count{0};
};
inline constexpr int kMaxThreads = 256;  // later threads share the last slot
inline ThreadAllocations g_threads[kMaxThreads];
inline std::atomic<int> g_threadsSeen{0};
inline thread_local ThreadAllocations* t_slot = nullptr;
inline thread_local bool t_tracing = false;  // inside a trace: its own allocations are not traced
inline long CurrentTid() {
  return static_cast<long>(syscall(SYS_gettid));
}

inline ThreadAllocations& Slot() {
  if (!t_slot) {
    const int i = g_threadsSeen.fetch_add(1, std::memory_order_relaxed);
    t_slot = &g_threads[i < kMaxThreads ? i : kMaxThreads - 1];
    t_slot->tid.store(CurrentTid(), std::memory_order_relaxed);
  }
  return *t_slot;
}

// While on (and OSTREL_BENCH_TRACE_ALLOCATIONS is set), the main thread's allocations are
// grouped by call stack; turning it off prints the stacks to stderr, most frequent
// first: to find the allocations that a steady frame should not make. The table is fixed, so
// tracing allocates nothing itself.
struct TracedStack {
  std::atomic<long> count{0};
  int depth = 0;
  void* frames[40];
};
inline constexpr int kTracedStacks = 4096;
inline TracedStack g_stacks[kTracedStacks];

inline void RecordStack() {
  void* frames[40];
  const int depth = backtrace(frames, 40);
  size_t hash = 1469598103934665603ull;
  for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<size_t>(frames[i])) * 1099511628211ull;
  for (int probe = 0; probe < kTracedStacks; ++probe) {
    TracedStack& s = g_stacks[(hash + probe) % kTracedStacks];
    if (s.count.load() == 0) {
      s.depth = depth;
      std::copy(frames, frames + depth, s.frames);
    } else if (s.depth != depth || !std::equal(frames, frames + depth, s.frames)) {
      continue;
    }
    s.count.fetch_add(1);
    return;
  }
}

inline void PrintStacks() {
  std::vector<TracedStack*> used;
  for (TracedStack& s : g_stacks)
    if (s.count.load() > 0) used.push_back(&s);
  std::sort(used.begin(), used.end(), [](auto* a, auto* b) { return a->count.load() > b->count.load(); });
  if (used.size() > 2000) used.resize(2000);
  for (TracedStack* s : used) {
    const std::string head = std::to_string(s->count.load()) + " allocations from:\n";
    (void)!write(STDERR_FILENO, head.data(), head.size());
    backtrace_symbols_fd(s->frames, s->depth, STDERR_FILENO);
    (void)!write(STDERR_FILENO, "--\n", 3);
  }
  for (TracedStack& s : g_stacks) s.count.store(0);
}

inline std::atomic<bool> g_trace{false};
inline void TraceAllocations(bool on) {
  static const bool wanted = std::getenv("OSTREL_BENCH_TRACE_ALLOCATIONS") != nullptr;
  if (!wanted) return;
  if (on) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before tracing starts
  }
  const bool was = g_trace.exchange(on);
  if (was && !on) PrintStacks();
}

inline void Count() {
  ThreadAllocations& slot = Slot();
  slot.count.fetch_add(1, std::memory_order_relaxed);
  if (!g_trace.load(std::memory_order_relaxed) || t_tracing) return;
  if (slot.tid.load(std::memory_order_relaxed) != static_cast<long>(getpid())) return;
  t_tracing = true;
  RecordStack();
  t_tracing = false;
}

// The main thread's allocations so far.
inline long Allocations() {
  for (int i = 0; i < std::min(g_threadsSeen.load(), kMaxThreads); ++i)
    if (g_threads[i].tid.load() == static_cast<long>(getpid())) return g_threads[i].count.load();
  return 0;
}

// Every other thread's allocations so far, added up (on a software renderer: the GL driver's
// workers).
inline long OtherThreadsAllocations() {
  long sum = 0;
  for (int i = 0; i < std::min(g_threadsSeen.load(), kMaxThreads); ++i)
    if (g_threads[i].tid.load() != static_cast<long>(getpid())) sum += g_threads[i].count.load();
  return sum;
}

// Every thread's allocations so far, by thread id, with the thread's name while it runs.
struct ThreadCount {
  long tid;
  long count;
  std::string name;
};
inline std::vector<ThreadCount> AllocationsByThread() {
  std::vector<ThreadCount> out;
  const int seen = std::min(g_threadsSeen.load(), kMaxThreads);
  out.reserve(seen);
  for (int i = 0; i < seen; ++i) {
    const long tid = g_threads[i].tid.load();
    std::string name;
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    if (!std::getline(comm, name)) name = "(ended)";
    out.push_back({tid, g_threads[i].count.load(), name});
  }
  return out;
}

}  // namespace bench

extern "C" {
void* malloc(size_t size) noexcept {
  bench::Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  bench::Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
  if (size != 0 || !p) bench::Count();  // growing may move the block: counted as allocating
  return __libc_realloc(p, size);
}
void free(void* p) noexcept {
  __libc_free(p);
}
void* memalign(size_t align, size_t size) noexcept {
  bench::Count();
  return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) noexcept {
  bench::Count();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) noexcept {
  if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return EINVAL;
  bench::Count();
  void* p = __libc_memalign(align, size);
  if (!p && size) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t size) noexcept {
  bench::Count();
  return __libc_valloc(size);
}
void* pvalloc(size_t size) noexcept {
  bench::Count();
  return __libc_pvalloc(size);
}
}

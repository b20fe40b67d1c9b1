#pragma once
// Counts the main thread's heap allocations by replacing the global allocator (worker threads of
// the desktop libraries are not the frame). Include it in exactly one file per benchmark program
// (each program is one file); read the count around the code to measure.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace bench {
inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_trace{false};
inline const std::thread::id g_mainThread = std::this_thread::get_id();  // static start-up runs there
inline long Allocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
// While on (and OSTREL_BENCH_TRACE_ALLOCATIONS is set), every allocation prints its call stack
// to stderr: to find the allocation that a steady frame should not make.
inline void TraceAllocations(bool on) {
  static const bool wanted = std::getenv("OSTREL_BENCH_TRACE_ALLOCATIONS") != nullptr;
  if (on && wanted) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before tracing starts
  }
  g_trace.store(on && wanted);
}
inline void Count() {
  if (std::this_thread::get_id() != g_mainThread) return;
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_trace.exchange(false)) {
    void* frames[32];
    const int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    (void)!write(STDERR_FILENO, "--\n", 3);
    g_trace.store(true);
  }
}
}  // namespace bench

void* operator new(std::size_t size) {
  bench::Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
  bench::Count();
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

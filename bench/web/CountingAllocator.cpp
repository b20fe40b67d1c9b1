// Counts the browser program's heap allocations: linked into the bench's copy of the game only,
// it takes the place of the C allocator's entry points (operator new calls malloc) and hands each
// call on to the allocator of the C library. The page reads the count between frames. While the
// page has asked for it (ostrel_trace_allocations), each allocation also leaves the call stack that
// made it in Module.ostrelAllocationStacks, named when the program keeps its function names.
#include <emscripten.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* emscripten_builtin_memalign(size_t align, size_t size);
}

namespace {
// No threads in the browser program.
uint32_t g_allocations = 0;
bool g_tracing = false;

// The JS side makes no allocation of the program's heap.
EM_JS(void, ostrel_note_allocation, (size_t size), {
  (Module["ostrelAllocationStacks"] = Module["ostrelAllocationStacks"] || [])
      .push({size : size, stack : new Error().stack});
});

void Count(size_t size) {
  ++g_allocations;
  if (g_tracing) ostrel_note_allocation(size);
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE uint32_t ostrel_allocations() {
  return g_allocations;
}

EMSCRIPTEN_KEEPALIVE void ostrel_trace_allocations(int on) {
  g_tracing = on != 0;
}

void* malloc(size_t size) {
  Count(size);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  Count(count * size);
  void* p = __libc_malloc(count * size);
  if (p) std::memset(p, 0, count * size);
  return p;
}

void* realloc(void* p, size_t size) {
  Count(size);
  return __libc_realloc(p, size);
}

void free(void* p) {
  __libc_free(p);
}

void* memalign(size_t align, size_t size) {
  Count(size);
  return emscripten_builtin_memalign(align, size);
}

void* aligned_alloc(size_t align, size_t size) {
  return memalign(align, size);
}

int posix_memalign(void** out, size_t align, size_t size) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  void* p = memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

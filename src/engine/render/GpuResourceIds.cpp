/*
 * Hands out ids from an atomic counter and collects released ones in a mutex-guarded list, which
 * the renderer takes over whole.
 */
#include "engine/render/GpuResourceIds.h"

#include <atomic>
#include <mutex>

namespace ostrel::render {
namespace {
std::atomic<uint64_t> g_nextId{1};
std::mutex g_mutex;
std::vector<uint64_t> g_released;
std::atomic<bool> g_tracking{false};
}  // namespace

uint64_t NewResourceId() {
  return g_nextId.fetch_add(1, std::memory_order_relaxed);
}

void SetResourceReleaseTracking(bool on) {
  g_tracking = on;
  if (!on) {
    std::lock_guard lock(g_mutex);
    g_released.clear();
  }
}

void ReleaseResourceId(uint64_t id) {
  if (id == 0 || !g_tracking.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(g_mutex);
  g_released.push_back(id);
}

void TakeReleasedResourceIds(std::vector<uint64_t>& out) {
  out.clear();
  std::lock_guard lock(g_mutex);
  // A swap keeps the lock short and gives the queue the caller's emptied buffer to fill next.
  out.swap(g_released);
}

}  // namespace ostrel::render

#include "engine/store/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "platform/RecycledMemory.h"

namespace ostrel::store {
namespace {

// SQLite frees without a size and asks for it, so each block starts with its size; 8 bytes keep
// the 8-byte alignment SQLite needs.
constexpr int kHeader = 8;

std::uint64_t& SizeOf(void* p) {
  return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(p) - kHeader);
}

void* Malloc(int bytes) {
  if (bytes <= 0) return nullptr;
  const std::size_t size = static_cast<std::size_t>(bytes);
  char* block;
  try {
    block = static_cast<char*>(recycler::Allocate(size + kHeader));
  } catch (const std::bad_alloc&) {
    return nullptr;  // SQLite reports SQLITE_NOMEM
  }
  *reinterpret_cast<std::uint64_t*>(block) = size;
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  recycler::Free(static_cast<char*>(p) - kHeader, SizeOf(p) + kHeader);
}

int Size(void* p) {
  return p ? static_cast<int>(SizeOf(p)) : 0;
}

void* Realloc(void* p, int bytes) {
  if (!p) return Malloc(bytes);
  const int had = Size(p);
  if (bytes <= had) return p;  // its block already holds that much
  void* grown = Malloc(bytes);
  if (!grown) return nullptr;  // the old block stays valid, as SQLite expects
  std::memcpy(grown, p, static_cast<std::size_t>(had));
  Free(p);
  return grown;
}

int Roundup(int bytes) {
  return (bytes + 7) & ~7;
}

int Init(void*) {
  return SQLITE_OK;
}
void Shutdown(void*) {}

}  // namespace

bool UseRecycledMemoryForSqlite() {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return installed;
}

}  // namespace ostrel::store

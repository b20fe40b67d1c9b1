#pragma once
// SQLite's own allocations (statement cursors, records, the values it steps through) come from
// the recycled free lists, so reading and writing a setting in play reuses blocks freed by the
// last one instead of going to the heap each time.
namespace ostrel::store {

// Installs the allocator once per process, before SQLite starts; false when SQLite was started
// already (it then keeps the heap).
bool UseRecycledMemoryForSqlite();

}  // namespace ostrel::store

#pragma once
// Engine-internal: Bullet's heap blocks come from free lists kept per block size, so the churn of
// a step (the broadphase entries of a body that rejoins the world, the collision algorithms of
// each trigger test, rebuilt shapes) reuses memory instead of calling the C allocator each time.

namespace ostrel {

// Routes Bullet's allocations through the free lists from now on; blocks Bullet took before are
// still freed the way they were made. Idempotent.
void UseRecycledBulletMemory();

}  // namespace ostrel

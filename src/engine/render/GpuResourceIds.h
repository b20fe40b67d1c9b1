#pragma once
// Engine-internal: identities of CPU resources (meshes, textures) that have GPU copies. A dying
// resource queues its identity so the renderer can free the copy on its next frame; any thread.
#include <cstdint>
#include <vector>

namespace ostrel::render {

uint64_t NewResourceId();  // unique for the process, never 0
// Releases are queued only while tracking is on (a renderer with GPU copies exists).
void SetResourceReleaseTracking(bool on);
void ReleaseResourceId(uint64_t id);
// Moves the identities released since the last call into `out` (cleared first).
void TakeReleasedResourceIds(std::vector<uint64_t>& out);

}  // namespace ostrel::render

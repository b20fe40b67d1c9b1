// Static batching: renderers that stand still are merged into one mesh per material.
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/StaticBatchState.h"
#include "platform/MeshRenderer.h"

namespace ostrel {
namespace {
uint64_t g_stamp = 0;  // the current refresh; renderers stamped with it are drawn merged

bool ByRenderer(const auto& a, const auto& b) {
  return a.renderer < b.renderer;
}
}  // namespace

StaticBatch::StaticBatch() : state_(std::make_unique<State>(*this)) {}
StaticBatch::~StaticBatch() = default;

void StaticBatch::State::RefreshAll() {
  ++g_stamp;
  for (State* batch : All()) batch->Refresh(g_stamp);
}

bool StaticBatch::State::IsBatched(const MeshRenderer& renderer) {
  return renderer.batchedStamp_ == g_stamp && g_stamp != 0;
}

void StaticBatch::State::Collect(Transform& root) {
  stack_.clear();
  stack_.push_back(&root);
  while (!stack_.empty()) {
    Transform* node = stack_.back();
    stack_.pop_back();
    SceneObject& object = node->gameObject();
    if (!object.activeInHierarchy()) continue;  // nor is anything under it
    for (Transform* child : node->children()) stack_.push_back(child);
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh()) continue;
    Member m;
    m.renderer = renderer;
    m.mesh = renderer->drawnMesh().get();
    m.meshVersion = m.mesh->version();
    m.world = node->localToWorld();
    m.layer = object.layer();
    m.sortingOrder = renderer->sortingOrder;
    m.firstMaterial = static_cast<uint32_t>(materials_.size());
    bool opaque = !renderer->materials_.empty();
    for (const auto& material : renderer->materials_) {
      materials_.push_back(material.get());
      opaque = opaque && material && material->renderQueue() == RenderQueue::Opaque;
    }
    m.materialCount = static_cast<uint32_t>(materials_.size()) - m.firstMaterial;
    m.drawable =
        opaque && renderer->visible && renderer->isActiveAndEnabled() && m.layer >= 0 && m.layer <= 31;
    members_.push_back(m);
  }
}

bool StaticBatch::State::SameAsBefore(const Member& now, const Member& before) const {
  if (now.mesh != before.mesh || now.meshVersion != before.meshVersion || now.world != before.world ||
      now.layer != before.layer || now.sortingOrder != before.sortingOrder ||
      now.drawable != before.drawable || now.materialCount != before.materialCount)
    return false;
  return std::equal(materials_.begin() + now.firstMaterial,
                    materials_.begin() + now.firstMaterial + now.materialCount,
                    previousMaterials_.begin() + before.firstMaterial);
}

void StaticBatch::State::Refresh(uint64_t stamp) {
  std::swap(members_, previous_);
  std::swap(materials_, previousMaterials_);
  members_.clear();
  materials_.clear();
  batchable_.clear();
  if (owner_.isActiveAndEnabled()) Collect(owner_.transform());
  std::sort(members_.begin(), members_.end(), ByRenderer<Member, Member>);

  for (Member& m : members_) {
    auto before = std::lower_bound(previous_.begin(), previous_.end(), m, ByRenderer<Member, Member>);
    const bool found = before != previous_.end() && before->renderer == m.renderer;
    m.stableFrames = found && SameAsBefore(m, *before) ? before->stableFrames + 1 : 0;
    if (m.drawable && m.stableFrames >= owner_.settleFrames) batchable_.push_back(m.renderer);
  }
  // Membership is all that matters: a member that changed has left the batchable set.
  if (batchable_ != built_) Rebuild();
  for (const Member& m : members_)
    if (m.drawable && m.stableFrames >= owner_.settleFrames) m.renderer->batchedStamp_ = stamp;
}

void StaticBatch::State::Rebuild() {
  built_ = batchable_;
  using Key = std::tuple<Material*, int, int>;
  std::map<Key, size_t> slots;
  std::vector<Mesh> meshes;
  std::vector<MergedDraw> draws;
  for (const Member& m : members_) {
    if (!m.drawable || m.stableFrames < owner_.settleFrames) continue;
    const MeshRenderer& r = *m.renderer;
    for (int i = 0; i < m.mesh->submeshCount(); ++i) {
      Material* material = r.MaterialFor(i);
      if (!material) continue;
      const Key key{material, m.layer, m.sortingOrder};
      auto [slot, added] = slots.emplace(key, meshes.size());
      if (added) {
        meshes.emplace_back();
        const auto& owner = r.materials_[std::min<size_t>(i, r.materials_.size() - 1)];
        draws.push_back({nullptr, owner, m.layer, m.sortingOrder});
      }
      meshes[slot->second].AppendSubMesh(*m.mesh, i, m.world);
    }
  }
  for (size_t i = 0; i < draws.size(); ++i)
    draws[i].mesh = std::make_shared<const Mesh>(std::move(meshes[i]));
  merged_ = std::move(draws);
}

void StaticBatch::Describe(FieldWriter& out) const {
  // Only the setting: what is merged depends on frames being drawn, and a headless replay of a
  // windowed session must describe the same game.
  OSTREL_FIELDS(out, settleFrames);
}

}  // namespace ostrel

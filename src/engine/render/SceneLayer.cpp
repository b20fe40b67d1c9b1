/*
 * Decides, frame by frame, whether a kept picture of a camera's unmoving opaque items can be used
 * again. Update turns each draw item into a value snapshot, compares it by position with the
 * previous frame's, and answers None, Redraw or Reuse. InLayer's answers describe the layer only
 * after Redraw or Reuse.
 */
#include "engine/render/SceneLayer.h"

#include <algorithm>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace ostrel::render {

// Copies the material's values rather than relying on its pointer, so an edit in place shows up as
// a difference next frame. Id 0 stands for no mesh or texture.
SceneLayerChanges::Item SceneLayerChanges::Describe(const DrawItem& d) {
  Item it;
  it.mesh = d.mesh ? d.mesh->id() : 0;
  it.meshVersion = d.mesh ? d.mesh->version() : 0;
  it.submesh = d.submesh;
  it.layer = d.layer;
  it.sortingOrder = d.sortingOrder;
  it.material = d.material;
  it.world = d.world;
  if (const Material* m = d.material) {
    const Texture* texture = m->mainTexture().get();
    it.texture = texture ? texture->id() : 0;
    it.textureVersion = texture ? texture->version() : 0;
    it.color = m->color();
    it.saturation = m->HasFloat("_saturation") ? m->GetFloat("_saturation") : 1.0f;
    it.value = m->HasFloat("_value") ? m->GetFloat("_value") : 1.0f;
    it.emission = m->GetFloat("_Emission");
    it.fog = m->HasFloat("_Fog") ? m->GetFloat("_Fog") : 1.0f;
    it.unlit = m->shader() == "Unlit";
    it.transparent = m->renderQueue() == RenderQueue::Transparent;
    it.additive = m->blendMode == BlendMode::Additive;
    it.doubleSided = m->doubleSided;
    it.depthTest = m->depthTest;
    it.depthWrite = m->depthWrite;
  }
  return it;
}

// The camera's depth is left out, since it only orders cameras.
bool SceneLayerChanges::SameView(const CameraView& a, const CameraView& b) {
  return a.view == b.view && a.projection == b.projection && a.position == b.position &&
         a.viewport == b.viewport && a.clear == b.clear && a.clearColor == b.clearColor &&
         a.cullingMask == b.cullingMask;
}

bool SceneLayerChanges::SameLight(const RenderSettings& a, const RenderSettings& b) {
  return a.lightDirection == b.lightDirection && a.lightColor == b.lightColor &&
         a.lightIntensity == b.lightIntensity && a.ambientSky == b.ambientSky &&
         a.ambientGround == b.ambientGround && a.fog == b.fog && a.fogColor == b.fogColor &&
         a.fogStart == b.fogStart && a.fogEnd == b.fogEnd && a.skyTop == b.skyTop &&
         a.skyHorizon == b.skyHorizon && a.skyBottom == b.skyBottom && a.sunGlow == b.sunGlow;
}

// The next Update returns None and restarts every still count; the one after can return Redraw at
// the earliest.
void SceneLayerChanges::Forget() {
  known_ = false;
  layered_ = false;
}

SceneLayerChanges::Use SceneLayerChanges::Update(const CameraView& camera, const RenderSettings& env,
                                                 glm::ivec2 size, std::span<const DrawItem> items) {
  now_.clear();
  for (const DrawItem& d : items) now_.push_back(Describe(d));
  // The equal counts checked here also keep last_[i] in range below.
  const bool still = known_ && size == size_ && SameView(camera, view_) && SameLight(env, env_) &&
                     now_.size() == last_.size();
  stillFrames_.resize(now_.size());
  inLayer_.resize(now_.size());
  bool redraw = !layered_;
  // Opaque items are drawn in any order only because each keeps the nearest surface.
  bool orderFree = true;
  for (size_t i = 0; i < now_.size(); ++i) {
    const Item& it = now_[i];
    if (!it.transparent && !(it.depthTest && it.depthWrite)) orderFree = false;
    const bool same = still && it == last_[i];
    stillFrames_[i] = same ? std::min(stillFrames_[i] + 1, kSettleFrames) : 0;
    if (!layered_) continue;
    if (inLayer_[i] && !same) redraw = true;  // the layer shows it as it was
    if (!inLayer_[i] && !it.transparent && stillFrames_[i] >= kSettleFrames) redraw = true;  // settled
  }
  // From here last_ holds this frame's items. It is stored even when the answer is None, so the
  // next frame has something to compare with.
  std::swap(last_, now_);
  known_ = true;
  view_ = camera;
  env_ = env;
  size_ = size;
  if (!still || !orderFree) {
    layered_ = false;
    return Use::None;
  }
  if (!redraw) return Use::Reuse;
  // One unchanged frame is enough to join a redraw that happens anyway; only forcing one takes
  // kSettleFrames. An item that stops moving joins at count 1 if another item triggers a redraw,
  // otherwise at 30.
  for (size_t i = 0; i < last_.size(); ++i) inLayer_[i] = !last_[i].transparent && stillFrames_[i] > 0;
  layered_ = true;
  return Use::Redraw;
}

}  // namespace ostrel::render

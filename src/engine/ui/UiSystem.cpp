// Hit tests, clicks and the canvas draw list. Canvases draw in sorting order; inside a canvas
// objects draw in hierarchy order (parents before children, earlier siblings first), so the
// hit test walks the same order backwards.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/ui/UiLayout.h"
#include "platform/Input.h"

namespace ostrel {
namespace {

// Canvases inside another canvas are drawn and hit as part of that one.
bool IsNested(const Canvas& c) {
  for (Transform* t = c.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

bool BlocksRaycasts(const SceneObject& o) {
  const CanvasGroup* g = o.GetComponent<CanvasGroup>();
  return !g || !g->isActiveAndEnabled() || g->blocksRaycasts;
}

SceneObject* HitInTree(SceneObject& o, glm::vec2 p) {
  if (!o.activeInHierarchy() || !BlocksRaycasts(o)) return nullptr;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  // A scroll view shows its content only inside its own rect.
  const ScrollRect* scroll = o.GetComponent<ScrollRect>();
  const bool clipsChildren = scroll && scroll->isActiveAndEnabled() && rt && !rt->ContainsScreenPoint(p);
  if (!clipsChildren) {
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (SceneObject* hit = HitInTree((*it)->gameObject(), p)) return hit;
  }
  if (!rt) return nullptr;
  for (const auto& c : o.components()) {
    const auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->raycastTarget && g->isActiveAndEnabled() && rt->ContainsScreenPoint(p)) return &o;
  }
  return nullptr;
}

// The button that handles a press on `hit`: the nearest one on it or above it.
Button* ButtonFor(SceneObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (Button* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

bool ui::Interactable(const Button& b) {
  if (!b.interactable) return false;
  for (const Transform* t = &b.transform(); t; t = t->parent())
    if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        g && g->isActiveAndEnabled() && !g->interactable)
      return false;
  return true;
}

ScrollRect* ui::ScrollViewFor(SceneObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (ScrollRect* s = t->gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// [Queries] -----------------------------------------------------------------------------------
SceneObject* UI::Raycast(glm::vec2 screenPoint) {
  const auto& canvases = Canvas::Active();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (IsNested(**it)) continue;
    if (SceneObject* hit = HitInTree((*it)->gameObject(), screenPoint)) return hit;
  }
  return nullptr;
}

bool UI::IsPointerOverUI() {
  return Raycast(Input::mousePosition()) != nullptr;
}

bool UI::ScreenCenterOf(const SceneObject& object, glm::vec2& out) {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return false;
  out = rt->screenRect().center();
  return true;
}

// [Clicks] ------------------------------------------------------------------------------------
UiInput& UiInput::Get() {
  static UiInput* input = new UiInput();  // lives as long as the world it is registered with
  return *input;
}

UiInput::UiInput() = default;

void UiInput::BeginFrame() {
  ui::SyncLayout();
  if (Button* held = pressed_.get(); held && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
    held->pressed_ = false;  // the release was lost (focus change): forget the press
    pressed_.reset();
  }
  if (Input::GetMouseButtonDown(0)) {
    Button* b = ButtonFor(UI::Raycast(Input::mousePosition()));
    if (Button* old = pressed_.get()) old->pressed_ = false;
    pressed_ = b && ui::Interactable(*b) ? Ref<Button>(b) : Ref<Button>();
    if (Button* now = pressed_.get()) now->pressed_ = true;
    pressPosition_ = Input::mousePosition();
  }
  // Inside a scroll view, moving the pointer far enough turns the press into a drag: no click.
  if (Button* held = pressed_.get(); held && ui::ScrollViewFor(&held->gameObject()) &&
                                     glm::length(Input::mousePosition() - pressPosition_) > kDragThreshold) {
    held->pressed_ = false;
    pressed_.reset();
  }
  if (Input::GetMouseButtonUp(0)) {
    Button* pressed = pressed_.get();
    pressed_.reset();
    if (pressed) {
      pressed->pressed_ = false;
      if (ButtonFor(UI::Raycast(Input::mousePosition())) == pressed && ui::Interactable(*pressed))
        pressed->Click();
    }
  }
}

// [Layout mirror] -----------------------------------------------------------------------------
namespace ui {
namespace {
// Top-down with the nearest rect and its size handed on, so each rect is worked out once per
// frame instead of once per descendant, and nobody walks up to find a parent. `parent` is null
// outside any rect.
void SyncTree(SceneObject& o, const RectTransform* parent, glm::vec2 parentSize) {
  if (!o.activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  bool isCanvas = false;
  for (const auto& c : o.components()) {
    const std::type_info& type = typeid(*c);
    if (&type == &typeid(RectTransform) && !rt) rt = static_cast<RectTransform*>(c.get());
    if (&type == &typeid(Canvas)) isCanvas = true;
  }
  glm::vec2 size = parentSize;
  if (rt) {
    if (isCanvas) {
      size = rt->rect().size();
      SyncTransform(*rt);
    } else {
      size = parent ? parentSize * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta : rt->sizeDelta;
      SyncTransform(*rt, parent, parentSize);
    }
    parent = rt;
  }
  for (Transform* child : o.transform().children()) SyncTree(child->gameObject(), parent, size);
}
}  // namespace

void SyncLayout() {
  for (Canvas* c : Canvas::Active())
    if (!IsNested(*c)) SyncTree(c->gameObject(), nullptr, glm::vec2(0));
}

// [Draw list] ---------------------------------------------------------------------------------
namespace {

struct Walk {
  DrawList& out;
  std::vector<UIVertex> mesh;
  const Texture* lastTexture = nullptr;
};

struct Context {
  float alpha = 1;
  bool clip = false;
  glm::ivec4 clipRect{0};
  glm::mat3 press{1};  // screen-space scale of a held button and its children
  bool pressed = false;
};

glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Emit(Walk& w, const Graphic& g, const glm::mat3& m, const Context& ctx) {
  if (w.mesh.size() < 4) return;
  // Fully clear graphics (drag and tap catchers) draw nothing; in software they would still be
  // blended over their whole area.
  if (std::all_of(w.mesh.begin(), w.mesh.end(), [](const UIVertex& v) { return v.color.a <= 0; })) return;
  DrawList& out = w.out;
  const Texture* texture = g.mainTexture();
  const bool snap =
      dynamic_cast<const Text*>(&g) && !ctx.pressed && std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f;
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  for (const UIVertex& v : w.mesh) {
    glm::vec2 p = Apply(ctx.press * m, glm::vec2(v.position));
    if (snap) p = glm::round(p);
    out.vertices.push_back({p, v.uv, glm::vec4(glm::vec3(v.color), v.color.a * ctx.alpha)});
  }
  const uint32_t firstIndex = static_cast<uint32_t>(out.indices.size());
  for (uint32_t q = 0; q + 3 < w.mesh.size(); q += 4)
    out.indices.insert(out.indices.end(),
                       {base + q, base + q + 1, base + q + 2, base + q + 2, base + q + 3, base + q});
  const uint32_t count = static_cast<uint32_t>(out.indices.size()) - firstIndex;
  render::UiBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
  if (last && last->texture == texture && last->clip == ctx.clip &&
      (!ctx.clip || last->clipRect == ctx.clipRect) && last->firstIndex + last->indexCount == firstIndex) {
    last->indexCount += count;
  } else {
    out.batches.push_back({texture, firstIndex, count, ctx.clip, ctx.clipRect});
  }
}

void DrawTree(Walk& w, SceneObject& o, Context ctx) {
  if (!o.activeInHierarchy()) return;
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled())
    ctx.alpha *= g->alpha;
  if (ctx.alpha <= 0) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (rt) {
    const Button* b = o.GetComponent<Button>();
    glm::mat3 m;
    bool haveMatrix = false;
    if (b && b->isPressed() && b->pressedScale != 1) {
      m = ScreenMatrix(*rt);
      haveMatrix = true;
      const glm::vec2 c = Apply(ctx.press * m, glm::vec2(rt->rect().center()));
      glm::mat3 t(1), s(1), back(1);
      t[2] = glm::vec3(c, 1);
      s[0][0] = s[1][1] = b->pressedScale;
      back[2] = glm::vec3(-c, 1);
      ctx.press = t * s * back * ctx.press;
      ctx.pressed = true;
    }
    for (const auto& c : o.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!haveMatrix) {
        m = ScreenMatrix(*rt);
        haveMatrix = true;
      }
      w.mesh.clear();
      g->PopulateMesh(w.mesh);
      Emit(w, *g, m, ctx);
    }
    if (const ScrollRect* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
      const RectTransform::Rect r = rt->screenRect();
      const glm::ivec4 rect(static_cast<int>(std::floor(r.min.x)), static_cast<int>(std::floor(r.min.y)),
                            static_cast<int>(std::ceil(r.max.x - std::floor(r.min.x))),
                            static_cast<int>(std::ceil(r.max.y - std::floor(r.min.y))));
      ctx.clipRect = ctx.clip ? Intersect(ctx.clipRect, rect) : rect;
      ctx.clip = true;
    }
  }
  for (Transform* child : o.transform().children()) DrawTree(w, child->gameObject(), ctx);
}

}  // namespace

void BuildDrawList(DrawList& out) {
  out.vertices.clear();
  out.indices.clear();
  out.batches.clear();
  static std::vector<UIVertex> scratch;
  Walk w{out, std::move(scratch)};
  for (Canvas* c : Canvas::Active())
    if (!IsNested(*c)) DrawTree(w, c->gameObject(), Context{});
  scratch = std::move(w.mesh);
}

void DrawCanvases(render::Renderer& renderer) {
  static DrawList list;
  BuildDrawList(list);
  renderer.RenderUi(list.vertices, list.indices, list.batches);
}

}  // namespace ui
}  // namespace ostrel

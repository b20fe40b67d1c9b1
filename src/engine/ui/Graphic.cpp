// Drawn elements: the shared graphic base, sprites, images (simple, sliced, filled) and raw images.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/UI.h"

namespace ostrel {
namespace {

// Rounds each channel to three decimals, so 0.12345 is described as 0.123.
Json ColorJson(glm::vec4 c) {
  Json a = Json::MakeArray();
  for (int i = 0; i < 4; ++i) a.Push(Json(std::round(c[i] * 1000.0f) / 1000.0f));
  return a;
}

// Appends four vertices clockwise from the top left, with y up. Everything this file emits keeps
// to groups of four in this order.
void Quad(std::vector<UIVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
          glm::vec4 color) {
  out.push_back({{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}});
  out.push_back({{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}});
  out.push_back({{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}});
  out.push_back({{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}});
}

// Keeps the sprite's aspect inside the rect, centred.
RectTransform::Rect FitAspect(RectTransform::Rect r, float aspect) {
  if (aspect <= 0) return r;
  const glm::vec2 size = r.size(), c = r.center();
  // Only the side that is too long shrinks: a 200x100 rect with aspect 1 has ratio 2, so its width
  // becomes 100 and its height stays.
  glm::vec2 fit = size;
  if (size.x / std::max(size.y, 1e-6f) > aspect)
    fit.x = size.y * aspect;
  else
    fit.y = size.x / aspect;
  return {c - fit * 0.5f, c + fit * 0.5f};
}

}  // namespace

// [Graphic] -----------------------------------------------------------------------------------
Tweener& Graphic::TweenColor(glm::vec4 to, float duration) {
  return Tweens::Color(
      liveness(), [this] { return color; },
      [this](glm::vec4 c) {
        color = c;
        // The colour is baked into each vertex when the mesh is filled, so changing the field
        // alone would leave the old colour in the mesh.
        SetVerticesDirty();
      },
      to, duration);
}

Tweener& Graphic::TweenFade(float alpha, float duration) {
  return Tweens::Float(
      liveness(), [this] { return color.a; },
      [this](float a) {
        // Touches alpha only, so red, green and blue keep whatever other code sets while the fade
        // runs.
        color.a = a;
        SetVerticesDirty();
      },
      alpha, duration);
}

void Graphic::DescribeUi(Json& ui) const {
  ui.Set("color", ColorJson(color));
}

// Runs enabled modifiers in component order, each working on what the previous one left. The list
// may be empty, as it is for an image with zero fill.
void Graphic::ApplyModifiers(std::vector<UIVertex>& vertices) const {
  for (const auto& c : gameObject().components())
    if (auto* m = dynamic_cast<MeshModifier*>(c.get()); m && m->isActiveAndEnabled()) m->ModifyMesh(vertices);
}

// [Sprite] ------------------------------------------------------------------------------------
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                            glm::vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->border = border;
  return s;
}

// [Image] -------------------------------------------------------------------------------------
Tweener& Image::TweenFill(float to, float duration) {
  return Tweens::Float(
      liveness(), [this] { return fillAmount; },
      [this](float v) {
        fillAmount = v;
        SetVerticesDirty();
      },
      to, duration);
}

void Image::DescribeUi(Json& ui) const {
  Graphic::DescribeUi(ui);
  ui.Set("fill", Json(std::round(fillAmount * 10000.0f) / 10000.0f));
  ui.Set("sprite", Json(sprite ? sprite->name : std::string()));
}

// Rebuilds the whole mesh from the current fields. Without a RectTransform it leaves the list
// empty and skips the modifiers.
void Image::PopulateMesh(std::vector<UIVertex>& out) {
  out.clear();
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  RectTransform::Rect r = rt->rect();
  glm::vec2 uv0(0), uv1(1);
  // Texels covered by the sprite's uv region: a 256x128 texture with uv x from 0 to 0.5 gives
  // 128x128, aspect 1. It stays zero without a texture, which turns the aspect fit off below.
  glm::vec2 texSize(0);
  if (sprite) {
    uv0 = {sprite->uv.x, sprite->uv.y};
    uv1 = {sprite->uv.z, sprite->uv.w};
    if (sprite->texture)
      texSize = glm::vec2(sprite->texture->width(), sprite->texture->height()) * (uv1 - uv0);
  }
  if (preserveAspect && type != ImageType::Sliced && texSize.y > 0) r = FitAspect(r, texSize.x / texSize.y);

  // A sliced image with no sprite or no border is drawn as one quad. This also guarantees that the
  // nine-slice branch has a sprite to dereference.
  if (type == ImageType::Simple ||
      (type == ImageType::Sliced && (!sprite || sprite->border == glm::vec4(0)))) {
    Quad(out, r.min, r.max, uv0, uv1, color);
  } else if (type == ImageType::Sliced) {
    // Nine slices: corners keep their size (shrunk together when the rect is too small).
    const float ppu = std::max(sprite->pixelsPerUnit, 1e-4f);
    glm::vec4 b = sprite->border / ppu;  // left, bottom, right, top in units
    const glm::vec2 size = r.size();
    // Borders of 30 and 30 in a rect 40 wide give fx = 40/60, so each becomes 20 and the middle
    // column has no width left. The axes shrink independently.
    const float fx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1,
                fy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1;
    b *= glm::vec4(fx, fy, fx, fy);
    const glm::vec2 full =
        sprite->texture ? glm::vec2(sprite->texture->width(), sprite->texture->height()) : glm::vec2(1);
    // Texture borders ignore the shrink factors, so a squeezed corner still shows its whole
    // picture.
    const glm::vec4 ub = sprite->border / glm::vec4(full.x, full.y, full.x, full.y);
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    const float us[4] = {uv0.x, uv0.x + ub.x, uv1.x - ub.z, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + ub.y, uv1.y - ub.w, uv1.y};
    // Walks the rows from top to bottom and skips cells without area, so the result is at most
    // nine quads.
    for (int j = 2; j >= 0; --j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          Quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
  } else {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) {
      // Modifiers still run on the empty mesh, as they do for a visible fill.
      ApplyModifiers(out);
      return;
    }
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
      const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
      glm::vec2 mn = r.min, mx = r.max, t0 = uv0, t1 = uv1;
      // Origin 0 keeps the min edge fixed and any other value keeps the max edge. The uv is cut by
      // the same fraction, so the picture is cropped, not squashed: a width of 200 at f = 0.25
      // covers 0 to 50, or 150 to 200 from the other side.
      if (fillOrigin == 0) {
        mx[axis] = r.min[axis] + r.size()[axis] * f;
        t1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
      } else {
        mn[axis] = r.max[axis] - r.size()[axis] * f;
        t0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
      }
      Quad(out, mn, mx, t0, t1, color);
    } else {
      // Radial: a fan from the centre over the rect, measured in its unit square so corners sit
      // at 45 degrees; each triangle is a quad with a repeated last corner.
      const glm::vec2 origins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      const glm::vec2 start = origins[std::clamp(fillOrigin, 0, 3)];
      const float sweep = glm::two_pi<float>() * f;
      const float dir = fillClockwise ? -1.0f : 1.0f;  // y up: clockwise turns negative
      // Rotates the start direction by the angle, then divides by its larger component to land on
      // the edge of the unit square. From (0, -1), a clockwise quarter turn gives (-1, 0). The
      // direction has length one, so the divisor cannot be zero.
      auto along = [&](float angle) {
        const float c = std::cos(dir * angle), s = std::sin(dir * angle);
        const glm::vec2 d(start.x * c - start.y * s, start.x * s + start.y * c);
        return d / std::max(std::abs(d.x), std::abs(d.y));
      };
      // Room for the start, four corners and the end of the sweep, the most that can be added.
      std::array<float, 6> angles{};
      int count = 0;
      angles[count++] = 0;
      for (glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, -1), glm::vec2(-1, 1)}) {
        // Angle from the start to the corner in the fill's turning direction.
        float a = std::atan2(start.x * corner.y - start.y * corner.x, glm::dot(start, corner)) * dir;
        if (a < 0) a += glm::two_pi<float>();
        // Corners inside the sweep become fan points; without them a triangle's outer edge would
        // cut across the corner. Starting at the bottom, clockwise with f = 0.5, the angles are 0,
        // 45, 135 and 180 degrees, giving three triangles.
        if (a < sweep) angles[count++] = a;
      }
      angles[count++] = sweep;
      // Corners are visited in a fixed order, not turning order. Only the used entries are sorted,
      // since the unused zeros would move to the front.
      std::sort(angles.begin(), angles.begin() + count);
      auto vertex = [&](glm::vec2 unit) {
        const glm::vec2 t = unit * 0.5f + 0.5f;
        return UIVertex{{glm::mix(r.min, r.max, t), 0}, color, glm::mix(uv0, uv1, t)};
      };
      const UIVertex centre = vertex({0, 0});
      for (int i = 0; i + 1 < count; ++i) {
        // Drops slivers, such as when the sweep ends almost exactly on a corner.
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        const UIVertex a = vertex(along(angles[i])), b = vertex(along(angles[i + 1]));
        out.insert(out.end(), {centre, a, b, b});
      }
    }
  }
  ApplyModifiers(out);
}

// [RawImage] ----------------------------------------------------------------------------------
void RawImage::DescribeUi(Json& ui) const {
  Graphic::DescribeUi(ui);
  ui.Set("texture", Json(texture ? texture->name() : std::string()));
}

// Unlike Image, this still runs the modifiers when there is no RectTransform. uvRect holds an
// offset and a size, not two corners: (0.5, 0, 0.5, 1) shows the right half of the texture.
void RawImage::PopulateMesh(std::vector<UIVertex>& out) {
  out.clear();
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    const RectTransform::Rect r = rt->rect();
    Quad(out, r.min, r.max, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color);
  }
  ApplyModifiers(out);
}

}  // namespace ostrel

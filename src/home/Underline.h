#pragma once
// A solid line under a UI text, in the text's colour, drawn with the text's own font texture:
// every rebuild of the text's mesh gets one more quad textured at the centre of the "*" glyph,
// where its strokes cross and the texture is solid ink.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/Routine.h"
#include "platform/UI.h"

class Underline : public ostrel::MeshModifier {
 public:
  ostrel::Ref<ostrel::Text> text;
  float LineOffset = 1;     // from the glyph bottoms down to the line's top edge, local units
  float LineThickness = 2;  // local units

  void OnCreate() override;
  void OnUpdate() override;
  void OnAtlasRebuilt() override { OnFontMaterialChanged(); }
  // The glyph texture was rebuilt: the asterisk has to be placed in it again.
  void OnFontMaterialChanged();
  void ModifyMesh(std::vector<ostrel::UIVertex>& vertices) override;
  glm::vec2 GetUnderlineCharUV();

  std::string_view TypeName() const override { return "Underline"; }
  void Describe(ostrel::FieldWriter& out) const override;

 private:
  ostrel::Routine delayDirty();
  // The glyph size the text is rasterised at on the current screen.
  int PixelSize() const;
  void RequestGlyph();

  int _requestedSize = 0;
  int _warnedSize = -1;
  // Shared by every underline: rebuilds run one at a time on the main thread.
  static std::array<ostrel::UIVertex, 4> data;
};

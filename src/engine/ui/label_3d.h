#pragma once
#include <string>
#include <vector>

#include "engine/render/node3d.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace velmor::ui {

enum class BillboardMode {
  DISABLED,  // lies in the node's own xy plane
  ENABLED,   // always faces the camera
  FIXED_Y,   // turns about the world's vertical axis only
};

// One vertex of a 3D label in world space.
struct Label3DVertex {
  float x, y, z;
  float u, v;
  uint32_t color;  // RGBA8, straight alpha
};

// A run of a label's triangles sharing one glyph page.
struct Label3DRun {
  const Texture* texture = nullptr;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

// Text in the 3D world drawn with the same fonts as the UI: centred on the node, one font pixel
// is `pixel_size` world units, optional outline, camera-facing billboards and drawing over
// everything (no depth test). Like the controls, the text is a translation key shown in the
// current locale unless automatic translation is off. Holds no GPU objects; Label3DRenderer
// draws it.
class Label3D : public Node3D {
 public:
  explicit Label3D(std::string name = "Label3D");

  void set_text(const std::string& text);
  const std::string& text() const { return _text; }
  // The text as drawn (translated when automatic translation is on).
  const std::string& shown_text() const;
  void set_auto_translate(bool on);
  bool auto_translate() const { return _auto_translate; }

  // Null uses the UI's default font.
  void set_font(FontRef font);
  const FontRef& font() const { return _font; }
  void set_font_size(int size);
  int font_size() const { return _font_size; }
  void set_outline_size(int size);
  int outline_size() const { return _outline_size; }
  void set_pixel_size(float size) { _pixel_size = size; }
  float pixel_size() const { return _pixel_size; }

  Color modulate{1, 1, 1, 1};
  Color outline_modulate{0, 0, 0, 1};
  BillboardMode billboard = BillboardMode::DISABLED;
  bool no_depth_test = false;
  HAlign horizontal_alignment = HAlign::CENTER;
  float line_spacing = 0;  // font pixels added between lines

  // The laid-out text (rebuilt when the shown text, font or size changed).
  const TextLayout& layout() const;

  // World-space triangles of the label seen by a camera whose right and up axes are given
  // (world space, unit length). Outlines come first in each run.
  void build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                      std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                      std::vector<Label3DRun>& runs) const;

 private:
  FontRef effective_font() const;

  std::string _text;
  bool _auto_translate = true;
  FontRef _font;
  int _font_size = 32;
  int _outline_size = 0;
  float _pixel_size = 0.005f;

  // Translated lazily and again after a change of locale.
  mutable std::string _shown;
  mutable std::string _shown_locale;
  mutable bool _shown_valid = false;
  mutable TextLayout _layout;
  mutable bool _layout_valid = false;
  mutable const Font* _layout_font = nullptr;
  mutable std::string _layout_text;
};

}  // namespace velmor::ui

#pragma once
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/overlay_3d.h"
#include "engine/ui/text_layout.h"

namespace velmor::ui {

// Text in the 3D world drawn with the same fonts as the UI, with an optional outline; one font
// pixel is `pixel_size` world units. Like the controls, the text is a translation key shown in
// the current locale unless automatic translation is off.
class Label3D : public Overlay3D {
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

  Color outline_modulate{0, 0, 0, 1};
  HAlign horizontal_alignment = HAlign::CENTER;
  float line_spacing = 0;  // font pixels added between lines

  // The laid-out text (rebuilt when the shown text, font or size changed).
  const TextLayout& layout() const;

  // Outlines come first in each run.
  void build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                      std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                      std::vector<Label3DRun>& runs) const override;

 private:
  FontRef effective_font() const;

  std::string _text;
  bool _auto_translate = true;
  FontRef _font;
  int _font_size = 32;
  int _outline_size = 0;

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

/*
 * Turns a string into textured triangles standing in the 3D world. The text is translated, laid
 * out in lines, drawn on a temporary Canvas and then moved from there onto the label's plane. The
 * shown text and the layout are cached and checked when read, so the setters do no work beyond
 * marking them stale.
 */
#include "engine/ui/label_3d.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"
#include "engine/ui/translation_server.h"

namespace velmor::ui {

Label3D::Label3D(std::string name) : Overlay3D(std::move(name)) {}

void Label3D::set_text(const std::string& text) {
  if (text == _text) return;
  _text = text;
  // The layout needs no flag here, because layout() compares the shown text with the one it was
  // built from.
  _shown_valid = false;
}

void Label3D::set_auto_translate(bool on) {
  _auto_translate = on;
  _shown_valid = false;
}

const std::string& Label3D::shown_text() const {
  const std::string& locale = translation_server().locale();
  // The locale counts only while translation is on; a fixed text survives a change of language.
  if (!_shown_valid || (_auto_translate && locale != _shown_locale)) {
    _shown = _auto_translate ? tr(_text) : _text;
    _shown_locale = locale;
    _shown_valid = true;
  }
  return _shown;
}

void Label3D::set_font(FontRef font) {
  _font = std::move(font);
  _layout_valid = false;
}

void Label3D::set_font_size(int size) {
  _font_size = std::max(1, size);
  _layout_valid = false;
}

// The outline is applied when the text is drawn, so the layout stays valid.
void Label3D::set_outline_size(int size) { _outline_size = std::max(0, size); }

FontRef Label3D::effective_font() const { return _font ? _font : default_font(); }

const TextLayout& Label3D::layout() const {
  FontRef font = effective_font();
  const std::string& text = shown_text();
  if (!_layout_valid || _layout_font != font.get() || _layout_text != text) {
    TextLayoutParams p;
    p.font = font.get();
    p.size = static_cast<float>(_font_size);
    _layout.build(p, text);
    _layout_font = font.get();
    _layout_text = text;
    _layout_valid = true;
  }
  return _layout;
}

void Label3D::build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                             std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                             std::vector<Label3DRun>& runs) const {
  const TextLayout& text = layout();
  if (text.line_count() == 0 || shown_text().empty()) return;
  // Lay the text out as 2D font pixels centred on the origin, then map those onto the label's
  // plane: x along `right`, y (downward on the page) against `up`.
  Vec2 size(text.max_line_width(),
            text.line_height() * text.line_count() + line_spacing * (text.line_count() - 1));
  Canvas canvas;
  // A block 100 wide and 40 high starts at (-50, -20), which puts the label's position at its
  // middle.
  text.draw(canvas, Rect2(-size * 0.5f, size), horizontal_alignment, VAlign::TOP, modulate,
            static_cast<float>(_outline_size), outline_modulate, line_spacing);

  glm::vec3 right, up;
  pixel_axes(camera_right, camera_up, right, up);
  glm::vec3 origin = global_position();

  // The arrays may already hold other overlays. With 8 vertices present, index 2 of this canvas
  // becomes 10.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (const CanvasVertex& v : canvas.vertices()) {
    glm::vec3 p = origin + right * v.x - up * v.y;
    vertices.push_back({p.x, p.y, p.z, v.u, v.v, v.color});
  }
  for (const CanvasCommand& cmd : canvas.commands()) {
    // The run starts where the shared index array ends now, so it must be made before its indices
    // are appended.
    Label3DRun run{cmd.texture, static_cast<uint32_t>(indices.size()), cmd.index_count};
    for (uint32_t i = 0; i < cmd.index_count; ++i)
      indices.push_back(base + canvas.indices()[cmd.first_index + i]);
    runs.push_back(run);
  }
}

}  // namespace velmor::ui

/*
 * Shows a texture inside a control. The texture gives the minimum size, and placement() turns the
 * stretch mode into a target rectangle and a source region in texels. placement() works relative
 * to the control; draw() adds the global position afterwards.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

TextureRect::TextureRect(TextureRef texture, std::string name)
    : Control(std::move(name)), _texture(std::move(texture)) {
  set_mouse_filter(MouseFilter::PASS);
}

void TextureRect::set_texture(TextureRef t) {
  _texture = std::move(t);
  update_minimum_size();
}
void TextureRect::set_stretch_mode(StretchMode m) {
  _stretch = m;
  queue_redraw();
}
void TextureRect::set_ignore_texture_size(bool on) {
  _ignore_size = on;
  update_minimum_size();
}

Vec2 TextureRect::minimum_size() const {
  if (_ignore_size || !_texture || !_texture->valid()) return Vec2(0.0f);
  return Vec2(static_cast<float>(_texture->width), static_cast<float>(_texture->height));
}

void TextureRect::placement(Rect2& dest, Rect2& source) const {
  Vec2 tex(0.0f);
  if (_texture)
    tex = Vec2(static_cast<float>(_texture->width), static_cast<float>(_texture->height));
  Vec2 s = size();
  source = Rect2(Vec2(0.0f), tex);
  dest = Rect2(Vec2(0.0f), s);
  // The defaults above already describe SCALE; an empty texture stops here, before the divisions
  // by its size.
  if (tex.x <= 0 || tex.y <= 0) return;
  switch (_stretch) {
    case StretchMode::SCALE:
      break;
    case StretchMode::KEEP:
      dest.size = tex;
      break;
    case StretchMode::KEEP_CENTERED:
      dest = Rect2((s - tex) * 0.5f, tex);
      break;
    case StretchMode::FIT:
    case StretchMode::FIT_CENTERED: {
      // The smaller ratio fits both sides: a 200x100 texture in a 100x100 control gets k = 0.5 and
      // a 100x50 target, centred at (0, 25).
      float k = std::min(s.x / tex.x, s.y / tex.y);
      Vec2 d = tex * k;
      dest = Rect2(_stretch == StretchMode::FIT ? Vec2(0.0f) : (s - d) * 0.5f, d);
      break;
    }
    case StretchMode::COVER: {
      // The larger ratio fills both sides: the same texture gets k = 1 and shows 100x100 texels
      // from (50, 0), while the target stays the whole control.
      float k = std::max(s.x / tex.x, s.y / tex.y);
      Vec2 shown = s / k;  // texels that fit the rectangle
      source = Rect2((tex - shown) * 0.5f, shown);
      break;
    }
  }
}

void TextureRect::draw(Canvas& canvas) {
  if (!_texture || !_texture->valid()) return;
  Rect2 dest, source;
  placement(dest, source);
  dest.position += global_position();
  canvas.draw_texture_region(_texture.get(), dest, source);
}

}  // namespace velmor::ui

#pragma once
#include "engine/ui/control.h"

namespace velmor::ui {

enum class StretchMode {
  SCALE,          // fills the rectangle
  KEEP,           // texture size at the top-left corner
  KEEP_CENTERED,  // texture size, centred
  FIT,            // as large as fits, at the top-left corner
  FIT_CENTERED,   // as large as fits, centred
  COVER,          // covers the rectangle keeping the aspect; the excess is cropped
};

// Shows a texture. Its minimum size is the texture's size unless `ignore_texture_size` is set.
class TextureRect : public Control {
 public:
  explicit TextureRect(TextureRef texture = nullptr, std::string name = "TextureRect");

  void set_texture(TextureRef t);
  const TextureRef& texture() const { return _texture; }
  void set_stretch_mode(StretchMode m);
  StretchMode stretch_mode() const { return _stretch; }
  void set_ignore_texture_size(bool on);

  // Where the texture lands (canvas units, relative to the control) and which texels show.
  void placement(Rect2& dest, Rect2& source) const;

  std::string theme_type() const override { return "TextureRect"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  TextureRef _texture;
  StretchMode _stretch = StretchMode::SCALE;
  bool _ignore_size = false;
};

}  // namespace velmor::ui

#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/color.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture.h"

namespace velmor::ui {

// Style boxes, colours, constants, fonts, font sizes and icons per control type and item
// name ("Button", "hover"). A type may name a base type to fall back on ("CheckBox" ->
// "Button").
class Theme {
 public:
  void set_stylebox(const std::string& type, const std::string& name, StyleBoxRef box);
  void set_color(const std::string& type, const std::string& name, Color c);
  void set_constant(const std::string& type, const std::string& name, float v);
  void set_font(const std::string& type, const std::string& name, FontRef f);
  void set_font_size(const std::string& type, const std::string& name, float size);
  void set_icon(const std::string& type, const std::string& name, TextureRef tex);
  void set_type_base(const std::string& type, const std::string& base);

  // Exact look-ups for one type (no base fallback).
  const StyleBoxRef* stylebox(const std::string& type, const std::string& name) const;
  const Color* color(const std::string& type, const std::string& name) const;
  const float* constant(const std::string& type, const std::string& name) const;
  const FontRef* font(const std::string& type, const std::string& name) const;
  const float* font_size(const std::string& type, const std::string& name) const;
  const TextureRef* icon(const std::string& type, const std::string& name) const;
  // The base named for a type, or "" at the end of the chain.
  std::string type_base(const std::string& type) const;

  FontRef default_font;
  float default_font_size = 0;  // 0: not set

  // Process-wide look used when no theme in a control's chain has the item.
  static Theme& fallback();

 private:
  // Type, then item name; transparent look-ups so a query allocates nothing.
  template <typename V>
  using Table = std::map<std::string, std::map<std::string, V, std::less<>>, std::less<>>;
  Table<StyleBoxRef> _styleboxes;
  Table<Color> _colors;
  Table<float> _constants;
  Table<FontRef> _fonts;
  Table<float> _font_sizes;
  Table<TextureRef> _icons;
  std::map<std::string, std::string, std::less<>> _bases;
};

using ThemeRef = std::shared_ptr<Theme>;

// Fills a theme with the toolkit's plain built-in look (every control type and state).
void build_default_theme(Theme& theme);
// The packaged fallback face for symbols, loaded once ("assets/fonts/DejaVuSans.ttf").
FontRef default_font();

}  // namespace velmor::ui

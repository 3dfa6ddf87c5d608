/*
 * Keeps themed items in tables keyed by type and then by item name, one table per kind of item.
 * The setters go through put() and the look-ups through find(), which sees one type only; the
 * caller follows type_base() to reach a base type. The built-in theme and default font are made on
 * first use.
 */
#include "engine/ui/theme.h"

#include "engine/core/log.h"
#include "engine/ui/style_box_flat.h"

namespace velmor::ui {

namespace {
// Creates the type's row when needed and replaces an item of the same name.
template <typename M, typename V>
void put(M& map, const std::string& type, const std::string& name, V&& v) {
  map[type][name] = std::forward<V>(v);
}
// Returns null for an unset item, so a stored 0 still counts as set. The pointer leads into the
// map and stays valid while other items are added. Unlike operator[], the look-up adds no empty
// rows.
template <typename M>
auto find(const M& map, const std::string& type, const std::string& name) -> const
    typename M::mapped_type::mapped_type* {
  auto t = map.find(type);
  if (t == map.end()) return nullptr;
  auto it = t->second.find(name);
  return it == t->second.end() ? nullptr : &it->second;
}
}  // namespace

void Theme::set_stylebox(const std::string& t, const std::string& n, StyleBoxRef b) {
  put(_styleboxes, t, n, std::move(b));
}
void Theme::set_color(const std::string& t, const std::string& n, Color c) {
  put(_colors, t, n, c);
}
void Theme::set_constant(const std::string& t, const std::string& n, float v) {
  put(_constants, t, n, v);
}
void Theme::set_font(const std::string& t, const std::string& n, FontRef f) {
  put(_fonts, t, n, std::move(f));
}
void Theme::set_font_size(const std::string& t, const std::string& n, float s) {
  put(_font_sizes, t, n, s);
}
void Theme::set_icon(const std::string& t, const std::string& n, TextureRef tex) {
  put(_icons, t, n, std::move(tex));
}
// Bases must not form a loop, since a walk along them ends at the empty name.
void Theme::set_type_base(const std::string& type, const std::string& base) { _bases[type] = base; }

const StyleBoxRef* Theme::stylebox(const std::string& t, const std::string& n) const {
  return find(_styleboxes, t, n);
}
const Color* Theme::color(const std::string& t, const std::string& n) const {
  return find(_colors, t, n);
}
const float* Theme::constant(const std::string& t, const std::string& n) const {
  return find(_constants, t, n);
}
const FontRef* Theme::font(const std::string& t, const std::string& n) const {
  return find(_fonts, t, n);
}
const float* Theme::font_size(const std::string& t, const std::string& n) const {
  return find(_font_sizes, t, n);
}
const TextureRef* Theme::icon(const std::string& t, const std::string& n) const {
  return find(_icons, t, n);
}
std::string Theme::type_base(const std::string& type) const {
  auto it = _bases.find(type);
  return it == _bases.end() ? std::string() : it->second;
}

// The theme is never deleted, so it can still be used while statics are destroyed at exit.
// build_default_theme() must not call back here, as the static is still being initialised.
Theme& Theme::fallback() {
  static Theme* theme = [] {
    auto* t = new Theme();
    build_default_theme(*t);
    return t;
  }();
  return *theme;
}

FontRef default_font() {
  static FontRef font = [] {
    std::string error;
    auto f = Font::load("assets/fonts/DejaVuSans.ttf", &error);
    if (!f) {
      log::warning("UI default font missing: " + error);
      // An empty font stands in, so callers get a non-null reference; the load is not tried again.
      f = std::make_shared<Font>();
    }
    return f;
  }();
  return font;
}

}  // namespace velmor::ui

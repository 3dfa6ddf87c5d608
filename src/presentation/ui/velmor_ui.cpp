/*
 * Supplies the fonts, style boxes, button and toggle styling, labels, theme and direction pad
 * sizes of the game's screens. Small local helpers build flat or framed boxes, the box functions
 * put palette colours and measures into them, and the styling functions attach the results to a
 * control as theme overrides. Fonts are the state kept here between calls; boxes, labels and
 * themes are made anew. Styling a control again replaces its overrides, but a minimum height it
 * already has is not lowered, except by style_portrait_direction().
 */
#include "presentation/ui/velmor_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/toggle_switch.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Fixed colours of the kit that have no constant of their own.
constexpr Color DISABLED_FILL = Color::from_rgb24(0xE4D7BC);
constexpr Color DISABLED_EDGE = Color::from_rgb24(0xCDBE9F);
constexpr Color DISABLED_TEXT = Color::from_rgb24(0x9A8A70);
// For compact toggles, whose disabled fill is a darkened petrol, so the text has to stay light.
constexpr Color COMPACT_DISABLED_TEXT = Color::from_rgb24(0xB9DCE0);
constexpr Color ARROW_CHIP_FILL = Color::from_rgb24(0x244650);
constexpr Color ARROW_CHIP_BORDER = Color::from_rgb24(0x879A9B);
constexpr Color HUD_BAR_SHADOW{0.03f, 0.09f, 0.11f, 0.23f};

// Does not return null: a missing file is logged and replaced by a copy of the toolkit's default
// font, so the shared default itself is not handed out.
FontRef load_kit_font(const char* path) {
  std::string error;
  FontRef font = Font::load(path, &error);
  if (!font) {
    // Still a usable font: the symbol face alone (or the toolkit's own) draws the texts.
    log::warning("UI kit font missing: " + error);
    return std::make_shared<Font>(*default_font());
  }
  // The symbol face draws glyphs the kit font lacks. Without it the kit font is still returned and
  // a warning is logged.
  if (auto symbols = FontFace::load_file(VelmorUI::FONT_SYMBOLS_PATH, &error))
    font->add_fallback(std::move(symbols));
  else
    log::warning("UI kit symbol font missing: " + error);
  return font;
}

StyleBoxFlatRef flat(Color fill, float radius) {
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = fill;
  box->set_corner_radius_all(radius);
  return box;
}

// A filled box with an even border, a shadow dropped straight down and even inner margins.
StyleBoxFlatRef framed(Color fill, float radius, Color edge, float edge_width, Color shadow,
                       float blur, float drop, float inner) {
  auto box = flat(fill, radius);
  box->border_color = edge;
  box->set_border_width_all(edge_width);
  box->shadow_color = shadow;
  box->shadow_size = blur;
  box->shadow_offset = Vec2(0, drop);
  box->set_content_margin_all(inner);
  return box;
}

void set_margins(StyleBox& box, float left, float top, float right, float bottom) {
  box.set_content_margin(SIDE_LEFT, left);
  box.set_content_margin(SIDE_TOP, top);
  box.set_content_margin(SIDE_RIGHT, right);
  box.set_content_margin(SIDE_BOTTOM, bottom);
}

// Leaves out the disabled colour, which callers set themselves because it differs between kinds.
void set_text_colors(Control& c, Color color) {
  for (const char* name : {"font_color", "font_hover_color", "font_pressed_color",
                           "font_focus_color", "font_hover_pressed_color"})
    c.add_theme_color_override(name, color);
}

struct KindColors {
  Color fill, edge, text;
};

// Anything but "primary" and "secondary" gets the soft look, including a misspelt kind. "ghost" is
// handled by style_button() before it gets here.
KindColors kind_colors(std::string_view kind) {
  if (kind == "primary") return {VelmorUI::TERRACOTTA, VelmorUI::TERRACOTTA_DARK, VelmorUI::CREAM};
  if (kind == "secondary") return {VelmorUI::SEA, VelmorUI::SEA_DARK, VelmorUI::CREAM};
  return {VelmorUI::CREAM_DEEP, VelmorUI::PAPER_EDGE, VelmorUI::INK};
}

}  // namespace

// ---------------------------------------------------------------- fonts

FontRef VelmorUI::font_bold() {
  // The static is filled on the first call and kept, so a fallback font from a failed load also
  // stays until the program ends.
  static const FontRef font = load_kit_font(FONT_BOLD_PATH);
  return font;
}

FontRef VelmorUI::font_body() {
  static const FontRef font = load_kit_font(FONT_BODY_PATH);
  return font;
}

// ---------------------------------------------------------------- style boxes

StyleBoxFlatRef VelmorUI::card_box(float radius, float inner) {
  return framed(CREAM, radius, PAPER_EDGE, 3, SHADOW, 28, 14, inner);
}

StyleBoxFlatRef VelmorUI::inset_box(float radius, float inner, Color fill) {
  auto box = flat(fill, radius);
  box->set_content_margin_all(inner);
  return box;
}

StyleBoxFlatRef VelmorUI::button_box(Color fill, Color edge, std::string_view state, float radius,
                                     float side_margin) {
  auto box = flat(fill, radius);
  box->border_color = edge;
  // Top and bottom margins add up to 30 in the normal, hover and pressed states (12 + 18, or 16 +
  // 14), so pressing moves the text down without changing the button's height. Disabled adds up to
  // 28; a minimum height of 56 can hide that difference.
  float edge_width = 6, top = 12, bottom = 18;
  if (state == "hover") {
    box->bg_color = fill.lightened(0.07f);
    box->shadow_color = SHADOW;
    box->shadow_size = 8;
    box->shadow_offset = Vec2(0, 5);
  } else if (state == "pressed") {
    // No shadow is set here, so the button looks pushed down onto the page.
    box->bg_color = fill.darkened(0.06f);
    edge_width = 2;
    top = 16;
    bottom = 14;
  } else if (state == "disabled") {
    box->bg_color = DISABLED_FILL;
    box->border_color = DISABLED_EDGE;
    edge_width = 4;
    bottom = 16;
  } else {
    box->shadow_color = SHADOW;
    box->shadow_size = 6;
    box->shadow_offset = Vec2(0, 4);
  }
  // The other three sides keep the box's default border width.
  box->border_width[SIDE_BOTTOM] = edge_width;
  set_margins(*box, side_margin, top, side_margin, bottom);
  return box;
}

StyleBoxFlatRef VelmorUI::hud_bar_box(float radius, float inner) {
  return framed(PETROL_900.with_alpha(0.98f), radius, PAPER_EDGE.with_alpha(0.58f), 2,
                HUD_BAR_SHADOW, 7, 3, inner);
}

StyleBoxFlatRef VelmorUI::hud_chip_box(float radius, float side_margin, float vertical_margin) {
  auto box = flat(PETROL_700.with_alpha(0.94f), radius);
  box->border_color = PETROL_500.with_alpha(0.72f);
  box->set_border_width_all(1);
  set_margins(*box, side_margin, vertical_margin, side_margin, vertical_margin);
  return box;
}

StyleBoxFlatRef VelmorUI::arrow_chip_box(bool active) {
  // An active chip has a border of 2 and an idle one of 1, but the margins are the same, so
  // switching the state does not shift the text.
  auto box = flat(active ? SUN : ARROW_CHIP_FILL, 10);
  box->border_color = active ? WARM_WHITE : ARROW_CHIP_BORDER.with_alpha(0.58f);
  box->set_border_width_all(active ? 2 : 1);
  set_margins(*box, 10, 4, 10, 4);
  return box;
}

StyleBoxFlatRef VelmorUI::focus_ring(float radius) {
  auto box = flat(colors::TRANSPARENT, radius);
  // With the centre left undrawn the control's own fill shows through; the expand margin moves the
  // ring outwards without taking room in the layout.
  box->draw_center = false;
  box->border_color = SUN;
  box->set_border_width_all(3);
  box->set_expand_margin_all(3);
  return box;
}

// ---------------------------------------------------------------- buttons and toggles

Button& VelmorUI::style_button(Button& b, std::string_view kind, float font_size, float min_height,
                               float side_margin) {
  // Overwrites the caller's focus mode; style_portrait_direction() saves and restores it for that
  // reason.
  b.set_focus_mode(FocusMode::ALL);
  Vec2 min = b.custom_minimum_size();
  // Raises the height but does not lower it: 40 becomes 56 with the default, while 80 stays 80.
  // The width is left as it was.
  b.set_custom_minimum_size(Vec2(min.x, std::max(min.y, min_height)));
  b.add_theme_font_override("font", font_bold());
  b.add_theme_font_size_override("font_size", font_size);
  // Returns early with its own boxes, so side_margin has no effect on this kind.
  if (kind == "ghost") {
    auto normal = inset_box(16, 12, colors::TRANSPARENT);
    b.add_theme_stylebox_override("normal", normal);
    b.add_theme_stylebox_override("hover", inset_box(16, 12, INK.with_alpha(0.08f)));
    b.add_theme_stylebox_override("pressed", inset_box(16, 12, INK.with_alpha(0.08f)));
    // A disabled ghost stays boxless (the toolkit's own disabled box belongs to another look)
    // and its text fades.
    b.add_theme_stylebox_override("disabled", normal->duplicate());
    b.add_theme_color_override("font_disabled_color", INK_SOFT.with_alpha(0.5f));
    b.add_theme_stylebox_override("focus", focus_ring(16));
    set_text_colors(b, INK_SOFT);
    return b;
  }
  KindColors k = kind_colors(kind);
  // The state names serve both as theme override names and as the state argument of button_box(),
  // so they must match in both places.
  for (const char* state : {"normal", "hover", "pressed", "disabled"})
    b.add_theme_stylebox_override(state, button_box(k.fill, k.edge, state, 22, side_margin));
  b.add_theme_stylebox_override("focus", focus_ring(22));
  set_text_colors(b, k.text);
  b.add_theme_color_override("font_disabled_color", DISABLED_TEXT);
  return b;
}

std::unique_ptr<Button> VelmorUI::button(const std::string& text, std::string_view kind,
                                         float font_size, float min_height, float side_margin) {
  auto b = std::make_unique<Button>(text);
  style_button(*b, kind, font_size, min_height, side_margin);
  return b;
}

void VelmorUI::style_toggle(Button& toggle, float min_height, float font_size, bool compact) {
  // The kind of icon follows from the control's type: a ToggleSwitch gets switch icons, any other
  // button check icons. There is no compact check icon, so `compact` changes just the box, text
  // and spacing there.
  const bool is_switch = dynamic_cast<ToggleSwitch*>(&toggle) != nullptr;
  const char* on = is_switch ? (compact ? SWITCH_ON_COMPACT_ICON : SWITCH_ON_ICON) : CHECK_ON_ICON;
  const char* off =
      is_switch ? (compact ? SWITCH_OFF_COMPACT_ICON : SWITCH_OFF_ICON) : CHECK_OFF_ICON;
  toggle.add_theme_icon_override("checked", load_texture(on));
  toggle.add_theme_icon_override("unchecked", load_texture(off));
  // Disabled toggles show the same icons, dimmed once as whole images.
  toggle.add_theme_color_override("icon_disabled_color", Color(1, 1, 1, 0.6f));

  const Color fill = compact ? PETROL_700 : CREAM_DEEP;
  const float radius = compact ? 10 : 16;
  const float mx = compact ? 5 : 10, my = compact ? 2 : 8;
  // inset_box() sets one margin for all sides, so it is given 0 and the separate horizontal and
  // vertical margins are set afterwards.
  auto state_box = [&](Color c) {
    auto box = inset_box(radius, 0, c);
    set_margins(*box, mx, my, mx, my);
    return box;
  };
  // Normal and pressed share one fill, as do their hover forms: the icon tells on from off, not
  // the box.
  toggle.add_theme_stylebox_override("normal", state_box(fill));
  toggle.add_theme_stylebox_override("pressed", state_box(fill));
  toggle.add_theme_stylebox_override("hover", state_box(fill.lightened(0.18f)));
  toggle.add_theme_stylebox_override("hover_pressed", state_box(fill.lightened(0.18f)));
  toggle.add_theme_stylebox_override("disabled", state_box(fill.darkened(0.06f)));
  toggle.add_theme_stylebox_override("focus", focus_ring(radius));
  toggle.add_theme_constant_override("h_separation", compact ? 6 : 10);
  set_text_colors(toggle, compact ? WARM_WHITE : INK);
  toggle.add_theme_color_override("font_disabled_color",
                                  compact ? COMPACT_DISABLED_TEXT : INK_SOFT);
  Vec2 min = toggle.custom_minimum_size();
  toggle.set_custom_minimum_size(Vec2(min.x, std::max(min.y, min_height)));
  // Clipping keeps a long translation from widening the row.
  toggle.set_clip_text(true);
  toggle.add_theme_font_override("font", font_bold());
  toggle.add_theme_font_size_override("font_size", font_size);
}

// ---------------------------------------------------------------- labels

std::unique_ptr<Label> VelmorUI::label(const std::string& text, float size, Color color, bool bold,
                                       bool wrap) {
  // Goes through hud_label(), which turns wrapping on, so only the unwrapped case needs a change.
  // A size of 12 is raised to 14 here; call hud_label() directly for smaller text.
  auto l = hud_label(text, std::max(size, static_cast<float>(T_CAPTION)), color, bold);
  if (!wrap) l->set_autowrap(AutowrapMode::OFF);
  return l;
}

std::unique_ptr<Label> VelmorUI::hud_label(const std::string& text, float size, Color color,
                                           bool bold) {
  auto l = std::make_unique<Label>(text);
  l->add_theme_font_override("font", bold ? font_bold() : font_body());
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", color);
  l->set_autowrap(AutowrapMode::WORD_SMART);
  return l;
}

// ---------------------------------------------------------------- theme

ThemeRef VelmorUI::make_theme() {
  // Each call returns a separate theme, but the fonts in it are the shared ones, so a change to a
  // font object would show in every theme. The first call also loads both fonts if nothing has
  // used them yet.
  auto t = std::make_shared<Theme>();
  t->default_font = font_body();
  t->default_font_size = T_BODY;
  t->set_color("Label", "font_color", INK);
  t->set_font("Label", "font", font_body());
  t->set_color("Button", "font_color", INK);
  t->set_font("Button", "font", font_bold());
  t->set_font_size("Button", "font_size", 20);
  t->set_stylebox("PanelContainer", "panel", card_box());
  // A drop-down's list in the kit's light look (the engine's own is a dark system list).
  t->set_stylebox("ChoiceList", "panel", card_box(14, 6));
  t->set_stylebox("ChoiceList", "hover", inset_box(10, 6, CREAM_DEEP));
  t->set_color("ChoiceList", "font_color", INK);
  t->set_color("ChoiceList", "font_hover_color", INK);
  t->set_font("ChoiceList", "font", font_body());
  t->set_font_size("ChoiceList", "font_size", 17);
  t->set_constant("ChoiceList", "h_separation", 8);
  return t;
}

// ---------------------------------------------------------------- direction pad

std::string VelmorUI::direction_accessibility(const std::string& arrow) {
  static const std::pair<const char*, const char*> table[] = {
      {"\u2191", "ACCESS_ROUTE_UP"},
      {"\u2193", "ACCESS_ROUTE_DOWN"},
      {"\u2190", "ACCESS_ROUTE_LEFT"},
      {"\u2192", "ACCESS_ROUTE_RIGHT"},
  };
  // A right arrow gives "ACCESS_ROUTE_RIGHT"; a text that matches no entry, even an empty one,
  // comes back unchanged.
  for (const auto& [glyph, key] : table)
    if (arrow == glyph) return key;
  return arrow;
}

Vec2 VelmorUI::portrait_direction_size(Vec2 viewport) {
  // A width of 360 gives floor(196 / 3) - 2 = 63, within 48 to 70; a width of 390 gives 73, cut to
  // 70. The clamp also covers viewports under 164, where the quotient is negative.
  const int64_t w0 = std::clamp<int64_t>(
      static_cast<int64_t>(std::floor((viewport.x - 164.0f) / 3.0f)) - 2, 48, 70);
  const int64_t h0 = std::clamp<int64_t>(
      static_cast<int64_t>(std::floor(static_cast<double>(viewport.y) * 0.09)), 54, 70);
  // × 0.85 to the nearest pixel, halves up, in whole numbers so 70 × 0.85 is exactly 59.5.
  auto scaled = [](int64_t v) { return (v * 85 + 50) / 100; };
  // After scaling, 63 becomes (5355 + 50) / 100 = 54 and 70 becomes 60. The smallest width, 48,
  // would scale to 41 and is raised to 44; the smallest height, 54, scales to 46, which is already
  // its floor. Results therefore lie in 44 to 60 by 46 to 60.
  return Vec2(static_cast<float>(std::max<int64_t>(44, scaled(w0))),
              static_cast<float>(std::max<int64_t>(46, scaled(h0))));
}

void VelmorUI::style_portrait_direction(Button& b, Vec2 viewport) {
  Vec2 size = portrait_direction_size(viewport);
  // Kept because style_button() makes the button focusable, which a pad button may not have been.
  FocusMode focus = b.focus_mode();
  style_button(b, "secondary", 20, size.y, 5);
  b.set_focus_mode(focus);
  // Set again after styling, since style_button() keeps a larger earlier height. Without this a
  // button sized for a tall viewport would not shrink when the viewport does.
  b.set_custom_minimum_size(size);
}

}  // namespace velmor

// The builders every screen of the game UI shares: the two themes of the root, legacy and kit
// buttons, labels, panels, the centred card, the illustrated backdrop, the screen fade, touch
// scrolling, the map reset button and the direction buttons.
#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr Color PRIMARY_HOVER = Color::from_rgb24(0xE6F8B5);
constexpr Color SECONDARY_HOVER = Color::from_rgb24(0x31594C);
constexpr Color PRIMARY_TEXT = Color::from_rgb24(0x183A33);
constexpr Color CARD_FILL{0.055f, 0.16f, 0.145f, 0.97f};
// Only the red, green and blue count: _add_toy_backdrop replaces the alpha with its shade.
constexpr Color WARM_TINT{0.28f, 0.14f, 0.05f, 1.0f};

// Sets the three states together. With font_color alone, the legacy theme's pale hover and pressed
// text would return over the light fill of a primary button. The disabled colour stays the
// theme's.
void set_text_colors(Control& c, Color color) {
  for (const char* name : {"font_color", "font_hover_color", "font_pressed_color"})
    c.add_theme_color_override(name, color);
}

}  // namespace

// ---------------------------------------------------------------- themes

StyleBoxFlatRef GameUiContext::_round_style(Color fill, float radius, Color border,
                                            float border_width) {
  // Each call makes a new box, so a caller can change its margins or shadow without touching other
  // controls.
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = fill;
  box->border_color = border;
  box->set_border_width_all(border_width);
  box->set_corner_radius_all(radius);
  // Default padding; _add_button, _panel and _anchored_panel replace it on their own copy.
  box->set_content_margin(SIDE_LEFT, 18);
  box->set_content_margin(SIDE_RIGHT, 18);
  box->set_content_margin(SIDE_TOP, 12);
  box->set_content_margin(SIDE_BOTTOM, 12);
  return box;
}

void GameUiContext::_set_panel_style(PanelContainer& panel, Color fill, float radius,
                                     Color border) {
  auto box = _round_style(fill, radius, border, 1);
  box->shadow_color = Color(0, 0, 0, 0.25f);
  box->shadow_size = 18;
  box->shadow_offset = Vec2(0, 8);
  panel.add_theme_stylebox_override("panel", box);
}

ThemeRef GameUiContext::make_legacy_theme() {
  auto t = std::make_shared<Theme>();
  // The display face, with the symbol face behind it.
  t->default_font = Toy::font_display();
  t->default_font_size = 17;
  t->set_color("Label", "font_color", INK);
  t->set_constant("Label", "outline_size", 0);
  t->set_color("Button", "font_color", INK);
  t->set_color("Button", "font_hover_color", Color::from_rgb24(0xFFF9D9));
  t->set_color("Button", "font_pressed_color", Color::from_rgb24(0xFFF9D9));
  t->set_color("Button", "font_hover_pressed_color", Color::from_rgb24(0xFFF9D9));
  t->set_color("Button", "font_disabled_color", Color::from_rgb24(0x9BA99C));
  // Shared by the hover, pressed and focus borders, whose alpha rises from 0.8 through 0.9 to
  // 0.95.
  constexpr Color EDGE = Color::from_rgb24(0xD0ECAD);
  t->set_stylebox("Button", "normal",
                  _round_style(PANEL_LIGHT, 13, Color::from_rgb24(0xB1CAA0).with_alpha(0.2f), 1));
  t->set_stylebox("Button", "hover",
                  _round_style(Color::from_rgb24(0x31594C), 13, EDGE.with_alpha(0.8f), 2));
  t->set_stylebox("Button", "pressed",
                  _round_style(Color::from_rgb24(0x0E302D), 13, EDGE.with_alpha(0.9f), 2));
  auto focus = _round_style(Color(0, 0, 0, 0), 13, EDGE.with_alpha(0.95f), 2);
  // Focus is an outline without a centre, so it cannot hide the fill of the button's current
  // state.
  focus->draw_center = false;
  t->set_stylebox("Button", "focus", focus);
  t->set_stylebox("Button", "disabled",
                  _round_style(Color::from_rgb24(0x43564D), 13, Color(0, 0, 0, 0), 0));
  return t;
}

// Must follow _clear_screen, which puts the legacy theme back on the root at each switch.
void GameUiContext::_use_toy_theme() {
  if (root) root->set_theme(_toy_theme);
}

// ---------------------------------------------------------------- buttons and labels

Button* GameUiContext::_add_button(Control& parent, const std::string& text,
                                   std::function<void()> callback, bool primary) {
  Vec2 layout = _layout_viewport_size();
  float compact_width = responsive::compact_button_width(layout.x);
  float width = compact_controls ? compact_width : (primary ? 150.0f : 120.0f);
  // Touch wins over the other two settings. On a desktop a normal primary button is 150 by 48 and
  // a secondary one 120 by 42; with compact controls on touch, either kind takes the compact width
  // and a height of 48.
  float height =
      _is_touch_layout() ? 48.0f : (compact_controls ? 42.0f : (primary ? 48.0f : 42.0f));
  auto* b = parent.make_child<Button>(text);
  b->set_custom_minimum_size(Vec2(width, height));
  b->set_h_size_flags(SIZE_SHRINK_CENTER);
  b->add_theme_font_size_override("font_size",
                                  compact_controls ? 13.0f : (primary ? 15.0f : 13.0f));
  Color fill = primary ? MINT : PANEL_LIGHT;
  auto normal = _round_style(fill, 12, Color(0, 0, 0, 0), 0);
  // The 12 pixels _round_style puts above and below would add to the text's height and could push
  // the button past the minimum set above.
  normal->set_content_margin(SIDE_TOP, 0);
  normal->set_content_margin(SIDE_BOTTOM, 0);
  normal->set_content_margin(SIDE_LEFT, 15);
  normal->set_content_margin(SIDE_RIGHT, 15);
  // Copied after the margins are set, so the text keeps its place on hover. It has to be a
  // separate box, or the new colour would change the normal state too.
  auto hover = std::static_pointer_cast<StyleBoxFlat>(normal->duplicate());
  hover->bg_color = primary ? PRIMARY_HOVER : SECONDARY_HOVER;
  // Only these two states are overridden; pressed, focus and disabled still come from the theme.
  b->add_theme_stylebox_override("normal", normal);
  b->add_theme_stylebox_override("hover", hover);
  set_text_colors(*b, primary ? PRIMARY_TEXT : INK);
  // The click sounds before the callback, which may switch screens and take this button off the
  // root. An empty callback is allowed and leaves just the sound. The handler captures this
  // context, so the context must outlive the button's presses.
  b->pressed.connect_forever([this, callback = std::move(callback)] {
    _play_ui_click();
    if (callback) callback();
  });
  return b;
}

// Takes its size from the arguments alone, so compact_controls has no effect here. Presses follow
// the same path as in _add_button: sound first, then the callback if there is one.
Button* GameUiContext::_toy_button(Control& parent, const std::string& text, std::string_view kind,
                                   std::function<void()> callback, float font_size,
                                   float min_height, float side_margin) {
  auto* b = parent.add_child(Toy::button(text, kind, font_size, min_height, side_margin));
  b->pressed.connect_forever([this, callback = std::move(callback)] {
    _play_ui_click();
    if (callback) callback();
  });
  return b;
}

// The label has no parent yet; the caller owns it until it is added to a control.
std::unique_ptr<Label> GameUiContext::_label(const std::string& text, float size,
                                             Color color) const {
  auto l = std::make_unique<Label>(text);
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", color);
  l->set_autowrap(AutowrapMode::WORD_SMART);
  return l;
}

// ---------------------------------------------------------------- panels and cards

PanelContainer* GameUiContext::_panel(Control& parent, float min_width, Color fill, float margin) {
  auto* p = parent.make_child<PanelContainer>("Panel");
  // Zero or a negative width sets no minimum, leaving the size to the content and the parent.
  if (min_width > 0) p->set_custom_minimum_size(Vec2(min_width, 0));
  auto box = _round_style(fill, 18, Color(0, 0, 0, 0), 0);
  box->set_content_margin_all(margin);
  p->add_theme_stylebox_override("panel", box);
  return p;
}

// `from` and `to` are fractions of the root, not pixels: (0, 0) to (1, 0.2) covers the top fifth
// at full width. The root must exist.
PanelContainer* GameUiContext::_anchored_panel(Vec2 from, Vec2 to, Color fill, float margin) {
  auto* p = root->make_child<PanelContainer>("AnchoredPanel");
  p->set_anchor(SIDE_LEFT, from.x);
  p->set_anchor(SIDE_TOP, from.y);
  p->set_anchor(SIDE_RIGHT, to.x);
  p->set_anchor(SIDE_BOTTOM, to.y);
  // With zero offsets the edges lie exactly on the anchors, so the panel follows the root when it
  // resizes.
  for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) p->set_offset(s, 0);
  auto box = _round_style(fill, 16, Color(0, 0, 0, 0), 0);
  box->set_content_margin_all(margin);
  p->add_theme_stylebox_override("panel", box);
  return p;
}

// Returns the inner card, but the root's direct child is the full-size container around it. Code
// that keeps or removes the card through the root has to deal with that container. The root must
// exist.
PanelContainer* GameUiContext::_center_card(float width) {
  auto* center = root->make_child<CenterContainer>("CenterCard");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* card = center->make_child<PanelContainer>("Card");
  // The width asked for is fitted to the layout width; a minimum height of 0 lets the content
  // decide the height.
  card->set_custom_minimum_size(
      Vec2(responsive::center_card_width(width, _layout_viewport_size().x), 0));
  _set_panel_style(*card, CARD_FILL, 24, Color::from_rgb24(0xD0E8B1).with_alpha(0.25f));
  return card;
}

TextureRect* GameUiContext::_add_image_backdrop() {
  auto* art = root->make_child<TextureRect>(load_texture(MENU_ART), BACKDROP_NAME);
  art->set_anchors_preset(LayoutPreset::FULL_RECT);
  // Keeps the picture's pixel size from becoming the control's minimum size; the anchors alone
  // decide it.
  art->set_ignore_texture_size(true);
  art->set_stretch_mode(StretchMode::COVER);
  art->set_mouse_filter(MouseFilter::IGNORE);
  // First among the children means drawn behind them, even when the screen has already added other
  // controls.
  root->move_child(art, 0);
  return art;
}

// `shade` is the tint's opacity, and zero or less adds no tint. Unlike the picture, the tint is
// not moved to the back, so call this before adding the screen's content or the tint will cover
// it.
void GameUiContext::_add_toy_backdrop(float shade) {
  _add_image_backdrop();
  if (shade <= 0) return;
  auto* tint = root->make_child<ColorRect>(WARM_TINT.with_alpha(shade), "BackdropTint");
  tint->set_anchors_preset(LayoutPreset::FULL_RECT);
  tint->set_mouse_filter(MouseFilter::IGNORE);
}

// ---------------------------------------------------------------- the screen fade

std::shared_ptr<Tween> GameUiContext::_create_screen_fade(Control& target) {
  // Only the colour is carried over: the fade ends at opacity 1 whatever alpha the target had
  // before.
  Color m = target.modulate();
  target.set_modulate(Color(m.r, m.g, m.b, FADE_FROM));
  SceneTree* t = _layer.tree();
  // Without a scene tree no tween can run, so the target becomes opaque at once and the caller
  // gets null.
  if (!t) {
    target.set_modulate(Color(m.r, m.g, m.b, 1.0f));
    return nullptr;
  }
  auto tween = t->create_tween(&target);
  // The target may be freed while the tween still runs; the reference then gives null and the step
  // does nothing.
  NodeRef<Control> ref(&target);
  tween
      ->tween_method<float>(
          [ref](const float& a) {
            if (Control* c = ref.get()) {
              // Reads the colour afresh at each step and changes only the alpha, so a tint set
              // during the fade is kept.
              Color now = c->modulate();
              c->set_modulate(Color(now.r, now.g, now.b, a));
            }
          },
          FADE_FROM, 1.0f, FADE_SECONDS)
      .set_trans(TransitionType::CUBIC)
      .set_ease(EaseType::OUT);
  return tween;
}

void GameUiContext::_animate_screen() {
  if (!root) return;
  // Two live fades would both write the root's opacity, so the older one is stopped first. The
  // stored tween may be null when there is no tree.
  if (_screen_fade) _screen_fade->kill();
  _screen_fade = _create_screen_fade(*root);
}

// ---------------------------------------------------------------- map reset button

void GameUiContext::add_map_reset_button(Control& header, bool side_panel) {
  // A child of the root rather than of the header, so the header's own layout does not move it and
  // _clear_screen can find it among the root's children.
  auto* b = root->add_child(Toy::button("CENTRALIZAR", "soft", 12, 42, 9));
  b->set_name("MapResetButton");
  b->set_tooltip_text("Enquadrar todo o mapa de novo");
  b->set_anchor(SIDE_LEFT, 0);
  b->set_anchor(SIDE_RIGHT, 0);
  b->set_anchor(SIDE_TOP, 0);
  b->set_anchor(SIDE_BOTTOM, 0);
  // With all anchors at 0 the offsets are plain pixels: 12 to 132 makes the button 120 wide, and 0
  // to 42 makes it 42 high.
  b->set_offset(SIDE_LEFT, 12);
  b->set_offset(SIDE_RIGHT, 132);
  b->set_offset(SIDE_TOP, 0);
  b->set_offset(SIDE_BOTTOM, 42);
  NodeRef<Button> button(b);
  b->pressed.connect_forever([this, button] {
    // Hides itself on use; show_map_reset(true) brings it back.
    if (Button* self = button.get()) self->hide();
    _play_ui_click();
    map_recenter_requested.emit();
  });
  if (side_panel) {
    // Centred on the root: 60 pixels either side of the middle keep the width of 120, and 8 to 50
    // keeps the height of 42.
    b->set_anchor(SIDE_LEFT, 0.5f);
    b->set_anchor(SIDE_RIGHT, 0.5f);
    b->set_offset(SIDE_LEFT, -60);
    b->set_offset(SIDE_RIGHT, 60);
    b->set_offset(SIDE_TOP, 8);
    b->set_offset(SIDE_BOTTOM, 50);
  } else {
    // Five pixels below the header, following it when it resizes.
    NodeRef<Control> head(&header);
    auto follow = [this, head, button] {
      Control* h = head.get();
      Button* self = button.get();
      // The header's position is relative to its parent, so it can serve as an offset in the root
      // only while the header is a direct child. This also stops the work once either control is
      // gone or the header has been taken off the root.
      if (!h || !self || h->parent() != root) return;
      // A header at y 10 with a height of 60 puts the button from 75 to 117.
      float top = h->position().y + h->size().y + 5;
      self->set_offset(SIDE_TOP, top);
      self->set_offset(SIDE_BOTTOM, top + 42);
    };
    header.resized.connect_forever(follow);
    // The first placing waits, because a header still being built may not have its size yet. Later
    // changes arrive through `resized`.
    _layer.call_deferred(follow);
  }
  // Starts hidden; it appears only when show_map_reset(true) is called.
  b->hide();
  _map_reset_button = b;
}

// ---------------------------------------------------------------- touch scrolling and pad

std::unique_ptr<TouchScroll> GameUiContext::_touch_scroll() const {
  return std::make_unique<TouchScroll>("TouchScroll");
}

// Returns the inner padded holder, not the scroll area. Cards must go into the holder to get the
// margins.
MarginContainer* GameUiContext::_card_scroll(Control& parent, const std::string& name) {
  TouchScroll* scroll = parent.add_child(_touch_scroll());
  scroll->set_name(name);
  // With no sideways scrolling, the content has to fit the width; the holder's expand flag below
  // makes it fill that width.
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* pad = scroll->make_child<MarginContainer>(name + "Pad");
  // Room for the cards' shadows; the right margin keeps the scroll bar off the cards.
  pad->set_margins(4, 6, 16, 30);
  pad->set_h_size_flags(SIZE_EXPAND_FILL);
  return pad;
}

std::string GameUiContext::_arrow_symbol(GridCell direction) {
  if (direction == GridCell{-1, 0}) return "\u2191";
  if (direction == GridCell{1, 0}) return "\u2193";
  if (direction == GridCell{0, -1}) return "\u2190";
  return "\u2192";
}

void GameUiContext::_add_direction(Control& parent, const std::string& symbol, GridCell delta) {
  bool touch = _is_touch_layout();
  float touch_height = _touch_height();
  // On touch the shared touch height applies and compact_controls is ignored.
  float height = touch ? touch_height : (compact_controls ? 40.0f : 50.0f);
  auto* b = parent.add_child(Toy::button(symbol, "secondary", 22, height, 10));
  b->set_name("Direction");
  // The text is an arrow symbol, not a sentence to translate; the accessibility name carries its
  // meaning instead.
  b->set_auto_translate(false);
  b->set_accessibility_name(Toy::direction_accessibility(symbol));
  // On touch the width never drops below 44 in a touch browser or 48 elsewhere. A touch height of
  // 40 would give 44 by 40 or 48 by 40, while a height of 56 gives a square of 56.
  Vec2 size = touch ? Vec2(std::max(_browser_touch ? 44.0f : 48.0f, touch_height), touch_height)
                    : (compact_controls ? Vec2(42, 40) : Vec2(58, 50));
  b->set_custom_minimum_size(size);
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  _web_touch_button(*b);
  // Plays the arrow sound instead of the click and only reports the move; `delta` is copied into
  // the handler, so it outlives this call.
  b->pressed.connect_forever([this, delta] {
    _play_ui_arrow();
    move_requested.emit(delta);
  });
}

// An empty cell that holds a place between direction buttons. In compact mode off touch it is 42
// by 40, the same as a direction button there.
void GameUiContext::_add_pad_spacer(Control& parent) {
  auto* spacer = parent.make_child<Control>("PadSpacer");
  // Lets presses on the gap pass through instead of stopping at an invisible control.
  spacer->set_mouse_filter(MouseFilter::IGNORE);
  spacer->set_custom_minimum_size(_is_touch_layout() ? Vec2(54, 50)
                                  : compact_controls ? Vec2(42, 40)
                                                     : Vec2(64, 56));
}

}  // namespace velmor

#include "engine/ui/style_box_flat.h"
#include "engine/ui/theme.h"

// The toolkit's plain built-in look: neutral greys, readable on its own so a screen that sets no
// theme still shows every control and state. Game screens put their own theme on top.
namespace velmor::ui {

namespace {

StyleBoxFlatRef flat(Color fill, float radius, float margin_x, float margin_y) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->bg_color = fill;
  b->set_corner_radius_all(radius);
  b->set_content_margin(SIDE_LEFT, margin_x);
  b->set_content_margin(SIDE_RIGHT, margin_x);
  b->set_content_margin(SIDE_TOP, margin_y);
  b->set_content_margin(SIDE_BOTTOM, margin_y);
  return b;
}

StyleBoxFlatRef ring(Color border, float radius, float width) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->draw_center = false;
  b->bg_color = colors::TRANSPARENT;
  b->border_color = border;
  b->set_border_width_all(width);
  b->set_corner_radius_all(radius);
  b->set_expand_margin_all(width);
  return b;
}

StyleBoxRef empty_box() { return std::make_shared<StyleBox>(); }

}  // namespace

void build_default_theme(Theme& t) {
  const Color text(0.88f, 0.88f, 0.88f);
  const Color text_hover(0.95f, 0.95f, 0.95f);
  const Color text_disabled(0.55f, 0.55f, 0.55f, 0.6f);
  const Color fill(0.21f, 0.24f, 0.29f);
  const Color accent(0.44f, 0.73f, 0.98f);
  t.default_font_size = 16;

  // Type bases: variations fall back to their family's look.
  t.set_type_base("HBoxContainer", "BoxContainer");
  t.set_type_base("VBoxContainer", "BoxContainer");
  t.set_type_base("CheckBox", "Button");
  t.set_type_base("ToggleSwitch", "Button");
  t.set_type_base("DropDown", "Button");
  t.set_type_base("TextEdit", "LineEdit");
  t.set_type_base("MessageDialog", "Popup");
  t.set_type_base("ConfirmDialog", "MessageDialog");
  t.set_type_base("ChoiceList", "Popup");

  t.set_constant("BoxContainer", "separation", 4);
  t.set_constant("GridContainer", "h_separation", 4);
  t.set_constant("GridContainer", "v_separation", 4);
  t.set_constant("FlowContainer", "h_separation", 4);
  t.set_constant("FlowContainer", "v_separation", 4);
  for (const char* m : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    t.set_constant("MarginContainer", m, 0);

  t.set_color("Label", "font_color", colors::WHITE);
  t.set_color("Label", "font_outline_color", colors::BLACK);
  t.set_constant("Label", "outline_size", 0);
  t.set_constant("Label", "line_spacing", 0);
  t.set_stylebox("Label", "normal", empty_box());

  t.set_stylebox("Button", "normal", flat(fill, 3, 8, 4));
  t.set_stylebox("Button", "hover", flat(fill.lightened(0.1f), 3, 8, 4));
  t.set_stylebox("Button", "pressed", flat(fill.darkened(0.3f), 3, 8, 4));
  t.set_stylebox("Button", "disabled", flat(fill.with_alpha(0.5f), 3, 8, 4));
  t.set_stylebox("Button", "focus", ring(accent, 3, 2));
  t.set_color("Button", "font_color", text);
  t.set_color("Button", "font_hover_color", text_hover);
  t.set_color("Button", "font_pressed_color", colors::WHITE);
  t.set_color("Button", "font_hover_pressed_color", colors::WHITE);
  t.set_color("Button", "font_focus_color", text_hover);
  t.set_color("Button", "font_disabled_color", text_disabled);
  t.set_color("Button", "icon_color", colors::WHITE);
  t.set_color("Button", "icon_disabled_color", Color(1, 1, 1, 0.4f));
  t.set_constant("Button", "h_separation", 6);
  t.set_constant("CheckBox", "h_separation", 8);
  t.set_constant("ToggleSwitch", "h_separation", 8);
  t.set_color("CheckBox", "check_color", accent);
  t.set_color("ToggleSwitch", "check_color", accent);
  t.set_stylebox("CheckBox", "normal", flat(colors::TRANSPARENT, 3, 4, 4));
  t.set_stylebox("CheckBox", "hover", flat(Color(1, 1, 1, 0.06f), 3, 4, 4));
  t.set_stylebox("CheckBox", "pressed", flat(colors::TRANSPARENT, 3, 4, 4));
  t.set_stylebox("CheckBox", "disabled", flat(colors::TRANSPARENT, 3, 4, 4));
  t.set_stylebox("ToggleSwitch", "normal", flat(colors::TRANSPARENT, 3, 4, 4));
  t.set_stylebox("ToggleSwitch", "hover", flat(Color(1, 1, 1, 0.06f), 3, 4, 4));
  t.set_stylebox("ToggleSwitch", "pressed", flat(colors::TRANSPARENT, 3, 4, 4));
  t.set_stylebox("ToggleSwitch", "disabled", flat(colors::TRANSPARENT, 3, 4, 4));

  t.set_stylebox("Panel", "panel", flat(Color(0.13f, 0.15f, 0.18f), 0, 0, 0));
  t.set_stylebox("PanelContainer", "panel", flat(Color(0.13f, 0.15f, 0.18f), 0, 0, 0));
  auto popup = flat(Color(0.16f, 0.18f, 0.22f), 4, 8, 8);
  popup->border_color = Color(0.35f, 0.38f, 0.44f);
  popup->set_border_width_all(1);
  popup->shadow_size = 8;
  popup->shadow_color = Color(0, 0, 0, 0.4f);
  t.set_stylebox("Popup", "panel", popup);
  t.set_stylebox("ChoiceList", "hover", flat(accent.with_alpha(0.3f), 2, 6, 3));
  t.set_color("ChoiceList", "font_color", text);
  t.set_color("MessageDialog", "title_color", colors::WHITE);
  t.set_constant("MessageDialog", "separation", 12);
  t.set_stylebox("Tooltip", "panel", flat(Color(0.1f, 0.1f, 0.12f, 0.95f), 3, 8, 5));
  t.set_color("Tooltip", "font_color", text);
  t.set_font_size("Tooltip", "font_size", 14);
  t.set_color("ScrollContainer", "bar_color", Color(1, 1, 1, 0.35f));
  // No fade unless a theme knows the colour behind its lists.
  t.set_color("ScrollContainer", "fade_color", colors::TRANSPARENT);
  t.set_constant("ScrollContainer", "fade_size", 24);

  auto field = flat(Color(0.1f, 0.11f, 0.13f), 3, 6, 5);
  field->border_color = Color(0.3f, 0.32f, 0.36f);
  field->set_border_width_all(1);
  t.set_stylebox("LineEdit", "normal", field);
  t.set_stylebox("LineEdit", "focus", ring(accent, 3, 2));
  t.set_stylebox("LineEdit", "read_only", flat(Color(0.1f, 0.11f, 0.13f, 0.6f), 3, 6, 5));
  t.set_color("LineEdit", "font_color", text);
  t.set_color("LineEdit", "placeholder_color", Color(0.88f, 0.88f, 0.88f, 0.45f));
  t.set_color("LineEdit", "read_only_color", text_disabled);
  t.set_color("LineEdit", "caret_color", text_hover);
  t.set_color("LineEdit", "selection_color", accent.with_alpha(0.4f));

  t.set_stylebox("Slider", "track", flat(Color(0.1f, 0.11f, 0.13f), 3, 0, 3));
  t.set_stylebox("Slider", "track_fill", flat(accent.darkened(0.2f), 3, 0, 3));
  t.set_color("Slider", "knob_color", text_hover);
  t.set_color("Slider", "knob_disabled_color", text_disabled);
  t.set_constant("Slider", "knob_radius", 8);

  t.set_stylebox("ProgressBar", "background", flat(Color(0.1f, 0.11f, 0.13f), 3, 0, 0));
  t.set_stylebox("ProgressBar", "fill", flat(accent.darkened(0.15f), 3, 0, 0));
  t.set_color("ProgressBar", "font_color", text);
}

}  // namespace velmor::ui

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/theme.h"

namespace velmor {

// The game's UI kit: every screen (menus, the play HUD, the result card, the endless screen, the
// editor panels, the competition screens) builds its 2D controls from these class-level
// operations. It fixes the game's two looks: warm paper and terracotta for cards, menus and
// dialogs; dark petrol for the play HUD. It is never instantiated; the only state is the two
// fonts and the HUD icon cache, made on first use and kept for the life of the program.
//
// Sizes are canvas pixels. Texts given to the builders are Portuguese source sentences or
// upper-case translation keys; the controls show them translated (and again after a change of
// language). Builders that make a control return it not yet added to any parent
// (`parent->add_child(Toy::button("JOGAR", "primary"))`); builders that take a parent add to it.
// Every style box is made anew per call, so a caller may change one without touching others.
class VelmorUI {
 public:
  VelmorUI() = delete;

  // ---- palette (sRGB, opaque unless noted)
  static constexpr Color CREAM = Color::from_rgb24(0xFFF4DD);       // card fill, light text
  static constexpr Color CREAM_DEEP = Color::from_rgb24(0xF6E3BC);  // insets, soft buttons
  static constexpr Color PAPER_EDGE = Color::from_rgb24(0xE2C58F);  // card border, tracks
  static constexpr Color INK = Color::from_rgb24(0x4A2F22);         // text
  static constexpr Color INK_SOFT = Color::from_rgb24(0x7E5E49);    // secondary text
  static constexpr Color TERRACOTTA = Color::from_rgb24(0xD9663F);  // primary buttons, badges
  static constexpr Color TERRACOTTA_DARK = Color::from_rgb24(0xA9461F);
  static constexpr Color SEA = Color::from_rgb24(0x2F9C95);         // secondary, selected segment
  static constexpr Color SEA_DARK = Color::from_rgb24(0x1F7770);    // their edge; score band
  static constexpr Color SUN = Color::from_rgb24(0xF4B73F);         // focus ring, progress fill
  static constexpr Color LEAF = Color::from_rgb24(0x6FA044);        // success, for callers
  static constexpr Color BERRY = Color::from_rgb24(0xC94F6D);       // accent, for callers
  static constexpr Color PETROL_900 = Color::from_rgb24(0x0E2A33);  // HUD bar
  static constexpr Color PETROL_700 = Color::from_rgb24(0x16424F);  // HUD chips, compact toggles
  static constexpr Color PETROL_500 = Color::from_rgb24(0x2A6070);  // HUD chip border
  static constexpr Color WARM_WHITE = Color::from_rgb24(0xFFFDF7);  // light text on dark fills
  static constexpr Color SHADOW{0.28f, 0.14f, 0.05f, 0.36f};        // shadows of the light look

  // ---- type scale and spacing
  static constexpr int T_DISPLAY = 56;
  static constexpr int T_TITLE = 34;
  static constexpr int T_HEADING = 24;
  static constexpr int T_BODY = 19;
  static constexpr int T_LABEL = 16;
  static constexpr int T_CAPTION = 14;  // also the smallest size `label` draws
  static constexpr int S1 = 8;
  static constexpr int S2 = 16;
  static constexpr int S3 = 24;
  static constexpr int S4 = 32;

  // ---- packaged art
  static constexpr const char* FONT_BOLD_PATH = "assets/fonts/Poppins-Bold.ttf";
  static constexpr const char* FONT_BODY_PATH = "assets/fonts/Poppins-Medium.ttf";
  static constexpr const char* FONT_SYMBOLS_PATH = "assets/fonts/DejaVuSans.ttf";
  // The dark look's face (the root's legacy theme).
  static constexpr const char* FONT_DISPLAY_PATH = "assets/fonts/UbuntuSans-Variable.ttf";
  static constexpr const char* CHECK_ON_ICON = "assets/ui/check_on.svg";
  static constexpr const char* CHECK_OFF_ICON = "assets/ui/check_off.svg";
  static constexpr const char* SWITCH_ON_ICON = "assets/ui/switch_on.svg";
  static constexpr const char* SWITCH_OFF_ICON = "assets/ui/switch_off.svg";
  static constexpr const char* SWITCH_ON_COMPACT_ICON = "assets/ui/switch_on_compact.svg";
  static constexpr const char* SWITCH_OFF_COMPACT_ICON = "assets/ui/switch_off_compact.svg";
  static constexpr const char* PHASE_INFO_ICON = "assets/ui/phase_info.svg";

  // Name of the leave confirmation `confirm_pause_home` opens (one per parent).
  static constexpr const char* PAUSE_CONFIRM_NAME = "PauseConfirmHome";

  // ---- fonts: Poppins Bold / Medium and the display face, with DejaVu Sans behind them for
  // symbols; one shared
  // object each for the life of the program.
  static ui::FontRef font_bold();
  static ui::FontRef font_body();
  static ui::FontRef font_display();

  // ---- style boxes
  // CREAM card, 3 px PAPER_EDGE border, SHADOW 28 px at (0, 14), `inner` margin on every side.
  static ui::StyleBoxFlatRef card_box(float radius = 36, float inner = 32);
  // Flat rounded fill with `inner` margin; no border, no shadow.
  static ui::StyleBoxFlatRef inset_box(float radius = 22, float inner = 16,
                                       Color fill = CREAM_DEEP);
  // One state of a kit button: "normal" (and anything unknown), "hover", "pressed" or
  // "disabled". Only the bottom edge is drawn; pressed flattens it and lowers the text by 4 px.
  // "disabled" ignores `fill` and `edge`.
  static ui::StyleBoxFlatRef button_box(Color fill, Color edge, std::string_view state = "normal",
                                        float radius = 22, float side_margin = 28);
  // The play HUD's bar: PETROL_900, a thin paper edge and a short dark shadow.
  static ui::StyleBoxFlatRef hud_bar_box(float radius = 20, float inner = 12);
  // The HUD's metric chips.
  static ui::StyleBoxFlatRef hud_chip_box(float radius = 14, float side_margin = 10,
                                          float vertical_margin = 6);
  // A queued-arrow chip: SUN with a WARM_WHITE border when active, muted petrol otherwise.
  static ui::StyleBoxFlatRef arrow_chip_box(bool active = false);
  // The petrol frame of the questions asked over the play screen (leave, extra order).
  static ui::StyleBoxFlatRef dialog_box(float inner = 16);
  // The 3 px SUN ring drawn 3 px outside a focused button or toggle.
  static ui::StyleBoxFlatRef focus_ring(float radius);

  // ---- buttons and toggles
  // Kinds: "primary" (terracotta), "secondary" (sea), "ghost" (no box, soft ink text) and
  // "soft" (cream deep), which is also the look of any other kind.
  static ui::Button& style_button(ui::Button& button, std::string_view kind = "soft",
                                  float font_size = 20, float min_height = 56,
                                  float side_margin = 28);
  static std::unique_ptr<ui::Button> button(const std::string& text, std::string_view kind = "soft",
                                            float font_size = 20, float min_height = 56,
                                            float side_margin = 28);
  // Styles a check box (check icons) or a switch (switch icons): the full light look for menus
  // and panels, or the compact dark look of the play HUD. Long texts end in an ellipsis.
  static void style_toggle(ui::Button& toggle, float min_height = 48, float font_size = 16,
                           bool compact = false);

  // ---- labels
  // Body (or bold) font at `size`, but never below T_CAPTION; smart word wrap when `wrap`.
  static std::unique_ptr<ui::Label> label(const std::string& text, float size = T_BODY,
                                          Color color = INK, bool bold = false, bool wrap = true);
  // The HUD's labels: exactly `size` (no minimum), always wrapping.
  static std::unique_ptr<ui::Label> hud_label(const std::string& text, float size, Color color,
                                              bool bold = false);

  // ---- composite pieces
  // Adds a row to `parent` with the title "Pausa" and, when `on_info` is set, an info button
  // named `info_name` with the tooltip `info_tooltip` that calls it. Returns that button.
  static ui::Button* pause_heading(ui::Control& parent, const std::string& info_tooltip,
                                   std::function<void()> on_info,
                                   const std::string& info_name = "PauseInfo");
  // The question before leaving a paused run for the home screen, opened on `parent` (once:
  // nothing happens while one is open there). Confirming removes it and then, at the end of the
  // frame, calls `on_leave`; cancelling only removes it.
  static void confirm_pause_home(ui::Control& parent, std::function<void()> on_leave);
  // A small notice over `parent`, named `name` (one per name): the title, the wrapping text and
  // "Fechar"; closed either way, it frees itself. Texts are shown as given (translate first).
  static void notice(ui::Control& parent, const std::string& name, const std::string& title,
                     const std::string& text);
  // A question over `parent`, named `name` (false, asking nothing, while one of that name is
  // open): the title, the wrapping text, the confirm and cancel buttons (texts as given).
  // `answered` gets true for the confirm button, false for cancel or Escape, once, after the
  // window has gone.
  static bool confirmation(ui::Control& parent, const std::string& name, const std::string& title,
                           const std::string& text, const std::string& confirm,
                           const std::string& cancel, std::function<void(bool)> answered);
  // Adds the result cards' score strip to `parent`: the caption over an empty value label
  // named "ResultScoreValue" for the caller to fill. Returns the strip's row, so the caller can
  // add controls beside the texts.
  static ui::HBoxContainer* result_score_band(ui::Control& parent, const std::string& caption,
                                              bool compact);
  // A round badge of `diameter` with a bold centred text.
  static std::unique_ptr<ui::PanelContainer> badge(const std::string& text, float diameter = 72,
                                                   Color fill = TERRACOTTA,
                                                   Color text_color = CREAM, float font_size = 40);
  // A pill-shaped tag with a bold text.
  static std::unique_ptr<ui::PanelContainer> pill(const std::string& text, Color fill = CREAM,
                                                  Color text_color = INK, float size = T_LABEL);
  // A bar from 0 to max(1, maximum), 18 px high, SUN on a paper track, no percentage text.
  static std::unique_ptr<ui::ProgressBar> progress_bar(double value, double maximum);
  // A row of exclusive options (toggle buttons in one group); the one at `selected` starts
  // pressed (none when out of range). Pressing option i calls `on_choice(i)`. On a row too
  // narrow for the options' 28 px side margins the margins shrink (to 8 px at least), then the
  // type (17 down to 13), before any text would leave its option.
  static std::unique_ptr<ui::HBoxContainer> segmented(const std::vector<std::string>& options,
                                                      int selected,
                                                      std::function<void(int)> on_choice);

  // ---- HUD icons
  // White 32 x 32 line icons for "score", "fuel", "orders", "time" and "lives", for callers to
  // tint. Made once per key and shared; a key without a shape gives a blank icon; null (and
  // nothing kept) when the icon cannot be read.
  static ui::TextureRef hud_icon(const std::string& key);
  // Keys of the icons that have a shape.
  static const std::vector<std::string>& hud_icon_keys();

  // ---- themes
  // The theme of every light screen: body font at T_BODY, INK labels, bold INK buttons at 20,
  // panel containers on `card_box`.
  static ui::ThemeRef make_theme();

  // ---- direction pad
  // The accessibility key of a direction arrow ("↑" -> "ACCESS_ROUTE_UP", ...); an arrow
  // without one is its own key.
  static std::string direction_accessibility(const std::string& arrow);
  // The size of a direction button in portrait for a viewport, in whole pixels.
  static ui::Vec2 portrait_direction_size(ui::Vec2 viewport);
  // Styles a direction button as "secondary" at that size, keeping its focus behaviour.
  static void style_portrait_direction(ui::Button& button, ui::Vec2 viewport);

 private:
  // The petrol frame and the warm wrapping texts of the small dialogs; then centring them at
  // the width a window allows, the keyboard on `focus`.
  static void _dialog_texts(ui::MessageDialog& dialog, const std::string& title,
                            const std::string& text);
  static void _dialog_open(ui::Control& parent, ui::MessageDialog& dialog, ui::Button& focus);
};

// The short name screens use for the kit.
using Toy = VelmorUI;

}  // namespace velmor

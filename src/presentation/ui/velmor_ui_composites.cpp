// The kit's composite controls: pause heading and leave confirmation, score band, badge, pill,
// progress bar, segmented row and the HUD icon cache.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/ui/button_group.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Colours for the leave button alone; confirm_pause_home hands the pair to button_box once per
// state name.
constexpr Color LEAVE_FILL = Color::from_rgb24(0x963D1C);
constexpr Color LEAVE_EDGE = Color::from_rgb24(0x692810);

// The segmented row keeps its options' side margin of 28 and font size of 17 while the row is
// wide enough. On a narrower row (a phone in portrait, a long language) the margins give way
// first, down to 8, then the type, down to 13, so the option texts stay whole instead of
// running off the row or being cut.
class SegmentedRow : public HBoxContainer {
 public:
  static constexpr float NOMINAL_MARGIN = 28;
  static constexpr float LEAST_MARGIN = 8;
  static constexpr float NOMINAL_FONT = 17;
  static constexpr float LEAST_FONT = 13;
  // The states whose boxes sort_children resizes; a state whose box is not a StyleBoxFlat is
  // passed over.
  static constexpr const char* STATES[] = {"normal", "hover", "pressed", "disabled"};

  SegmentedRow() : HBoxContainer("Segmented") {}

  // Reports the width at the smallest margin and type, not the nominal ones, so a parent may
  // squeeze the row far enough for sort_children to fit it. Three texts 40 wide at size 13 with a
  // separation of 4 ask for 3 * (40 + 16) + 8 = 176.
  Vec2 minimum_size() const override {
    std::vector<Button*> kids = options();
    Vec2 m(separations(kids.size()), 0.0f);
    for (Button* b : kids) {
      m.x += std::ceil(text_width(*b, LEAST_FONT)) + 2 * LEAST_MARGIN;
      m.y = std::max(m.y, b->combined_minimum_size().y);
    }
    return m;
  }

  // Fits margin and type to the present width, then lets the base class place the buttons. With
  // room 300 and three texts totalling 180 the margin is (300 - 180) / 6 = 20 and the type stays
  // 17. With room 210 the margin would be 5, so it becomes 8 and the type floor(17 * 162 / 180) =
  // 15.
  void sort_children() override {
    std::vector<Button*> kids = options();
    if (!kids.empty()) {
      const float n = static_cast<float>(kids.size());
      const float room = size().x - separations(kids.size());
      float text = 0;
      for (Button* b : kids) text += std::ceil(text_width(*b, NOMINAL_FONT));
      // Texts wider than the room make this negative, which the test below treats like any margin
      // under 8.
      float margin = std::floor(std::min(NOMINAL_MARGIN, (room - text) / (2 * n)));
      float font = NOMINAL_FONT;
      if (margin < LEAST_MARGIN) {
        margin = LEAST_MARGIN;
        // The max keeps the division off zero when no option has any text.
        font = std::floor(NOMINAL_FONT * (room - 2 * LEAST_MARGIN * n) / std::max(1.0f, text));
        // At 13 the shrinking ends: a row narrower than minimum_size gets no smaller type.
        font = std::clamp(font, LEAST_FONT, NOMINAL_FONT);
      }
      // Only a changed fit is written, so sorting again at the same width leaves boxes and
      // overrides alone and asks for no new minimum size.
      if (margin != _margin || font != _font) {
        _margin = margin;
        _font = font;
        for (Button* b : kids) {
          for (const char* state : STATES)
            if (auto* box = dynamic_cast<StyleBoxFlat*>(b->theme_stylebox(state).get())) {
              // The box is changed in place, which keeps its fill, edge and corners as button_box
              // made them.
              box->set_content_margin(SIDE_LEFT, margin);
              box->set_content_margin(SIDE_RIGHT, margin);
            }
          b->add_theme_font_size_override("font_size", font);
          b->update_minimum_size();
        }
      }
    }
    // Comes last, so the buttons are placed with the margins and type just chosen; an empty row
    // gets here too.
    HBoxContainer::sort_children();
  }

 private:
  // Collected afresh at each call, so an option that is hidden or shown later is counted
  // correctly: a hidden one takes neither width nor a separation.
  std::vector<Button*> options() const {
    std::vector<Button*> out;
    for (size_t i = 0; i < child_count(); ++i)
      if (auto* b = dynamic_cast<Button*>(child(i)); b && b->is_visible()) out.push_back(b);
    return out;
  }
  // n buttons have n - 1 gaps. The test also covers n = 0, where the unsigned n - 1 would wrap to
  // a huge number.
  float separations(size_t n) const {
    return n > 1 ? theme_constant("separation") * static_cast<float>(n - 1) : 0.0f;
  }
  // Measures at the size asked for, not at the button's current override, so a row that once
  // shrank can grow back to 17. Without a font the width counts as 0.
  static float text_width(const Button& b, float size) {
    FontRef font = b.theme_font();
    return font ? font->string_width(b.displayed_text(), size) : 0.0f;
  }

  // The fit last applied. Both start at the values segmented() builds its options with, so a row
  // that is wide enough is never rewritten.
  float _margin = NOMINAL_MARGIN;
  float _font = NOMINAL_FONT;
};

}  // namespace

// Returns the info button, or null when on_info is empty; the heading then holds the title alone.
Button* VelmorUI::pause_heading(Control& parent, const std::string& info_tooltip,
                                std::function<void()> on_info, const std::string& info_name) {
  auto* row = parent.make_child<HBoxContainer>("PauseHeading");
  row->add_theme_constant_override("separation", 8);
  auto* title = row->add_child(label("Pausa", T_TITLE, INK, true, false));
  // The title takes all spare width, which pushes the info button to the end of the row.
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (!on_info) return nullptr;
  auto* info = row->add_child(button("", "secondary", 16, 44, 8));
  info->set_name(info_name);
  info->set_icon(load_texture(PHASE_INFO_ICON));
  info->set_icon_alignment(IconAlignment::CENTER);
  // Forces only the width to 44; the minimum height that button() set is read back and kept.
  info->set_custom_minimum_size(Vec2(44, info->custom_minimum_size().y));
  info->set_tooltip_text(info_tooltip);
  info->pressed.connect_forever([call = std::move(on_info)] { call(); });
  return info;
}

// Takes the fill, corner and inner margin from inset_box, then sets border and shadow over it. The
// pause confirmation and the windows dressed by _dialog_texts all get their frame here.
StyleBoxFlatRef VelmorUI::dialog_box(float inner) {
  auto frame = inset_box(22, inner, PETROL_700);
  frame->border_color = PAPER_EDGE.with_alpha(0.58f);
  frame->set_border_width_all(2);
  frame->shadow_color = Color(0.02f, 0.08f, 0.1f, 0.45f);
  frame->shadow_size = 18;
  frame->shadow_offset = Vec2(0, 8);
  return frame;
}

// Does nothing while a dialog of that name is still under the parent, so repeated presses open one
// window. Confirming removes the dialog and then calls on_leave; cancelling only closes it and
// reports to nobody.
void VelmorUI::confirm_pause_home(Control& parent, std::function<void()> on_leave) {
  if (parent.find_child(PAUSE_CONFIRM_NAME)) return;
  auto* dialog = parent.make_child<ConfirmDialog>(PAUSE_CONFIRM_NAME);
  // The frame is the game's petrol dialog; the texts in WARM_WHITE read on it.
  dialog->add_theme_stylebox_override("panel", dialog_box());
  dialog->body()->add_theme_constant_override("separation", 8);
  dialog->set_title("PAUSE_HOME");
  dialog->set_text("PAUSE_HOME_CONFIRM");
  Label* title = dialog->title_label();
  title->add_theme_font_override("font", font_bold());
  title->add_theme_font_size_override("font_size", 19);
  title->add_theme_color_override("font_color", WARM_WHITE);
  Label* message = dialog->message_label();
  message->set_autowrap(AutowrapMode::WORD_SMART);
  message->set_horizontal_alignment(HAlign::CENTER);
  message->add_theme_font_override("font", font_body());
  message->add_theme_font_size_override("font_size", 15);
  message->add_theme_color_override("font_color", WARM_WHITE);

  Button* leave = dialog->ok_button();
  leave->set_text("PAUSE_HOME");
  style_button(*leave, "primary", 14, 44, 8);
  // These overrides follow style_button so that the leave colours have the last word for the three
  // states.
  leave->add_theme_stylebox_override("normal", button_box(LEAVE_FILL, LEAVE_EDGE, "normal", 22, 8));
  leave->add_theme_stylebox_override("hover", button_box(LEAVE_FILL, LEAVE_EDGE, "hover", 22, 8));
  leave->add_theme_stylebox_override("pressed",
                                     button_box(LEAVE_FILL, LEAVE_EDGE, "pressed", 22, 8));
  Button* stay = dialog->cancel_button();
  stay->set_text("CANCELAR");
  style_button(*stay, "soft", 14, 44, 8);

  // The window goes at the end of the frame; the leave call follows once it is gone, and only
  // once however the dialog was confirmed.
  NodeRef<ConfirmDialog> self(dialog);
  // The parent is captured as a plain pointer, while the dialog goes through a NodeRef that is
  // tested at each use, since it may already be gone when a handler or deferred call runs.
  Control* owner = &parent;
  // Shared by pointer because each handler keeps its own copy of its captures: with a plain bool,
  // a cancel would not see that confirm had already run.
  auto done = std::make_shared<bool>(false);
  dialog->confirmed.connect_forever([self, owner, done, call = std::move(on_leave)] {
    if (*done) return;
    *done = true;
    // Deferred so that the dialog is not destroyed while its own confirmed signal is still being
    // sent, and queued on the parent because the dialog does not outlive the call. The reset
    // destroys the dialog before on_leave runs.
    owner->call_deferred([self, owner, call] {
      if (ConfirmDialog* d = self.get()) owner->remove_child(d).reset();
      if (call) call();
    });
  });
  dialog->canceled.connect_forever([self, done] {
    if (*done) return;
    *done = true;
    if (ConfirmDialog* d = self.get()) d->queue_free();
  });

  UiRoot* root = parent.ui_root();
  // A parent outside any UiRoot has no canvas to ask, so the base width stands in.
  float viewport_width = root ? root->canvas_size().x : UiRoot::BASE_WIDTH;
  dialog->set_custom_minimum_size(Vec2(0, 0));
  // Leaves 11 at each side on a narrow canvas: a width of 390 gives 368, while anything from 402
  // up gives the full 380.
  dialog->popup_centered(Vec2(std::min(380.0f, viewport_width - 22), 152));
  NodeRef<Button> cancel(stay);
  // Focus goes to the staying button, so an accept key pressed straight away does not leave the
  // game. It waits until the popup call has finished, and the button is looked up again in case
  // the dialog closed meanwhile.
  dialog->call_deferred([cancel] {
    if (Button* b = cancel.get()) b->grab_focus();
  });
}

// Dresses the windows of notice and confirmation alike. Both labels have translation switched off,
// so callers must pass finished text; confirm_pause_home leaves it on for its PAUSE_HOME texts.
void VelmorUI::_dialog_texts(MessageDialog& dialog, const std::string& title,
                             const std::string& text) {
  dialog.add_theme_stylebox_override("panel", dialog_box());
  dialog.body()->add_theme_constant_override("separation", 8);
  dialog.set_title(title);
  dialog.set_text(text);
  Label* heading = dialog.title_label();
  heading->set_auto_translate(false);
  heading->set_autowrap(AutowrapMode::WORD_SMART);
  heading->set_horizontal_alignment(HAlign::CENTER);
  heading->add_theme_font_override("font", font_bold());
  heading->add_theme_font_size_override("font_size", 19);
  heading->add_theme_color_override("font_color", WARM_WHITE);
  Label* message = dialog.message_label();
  message->set_auto_translate(false);
  message->set_autowrap(AutowrapMode::WORD_SMART);
  message->set_horizontal_alignment(HAlign::CENTER);
  message->add_theme_font_override("font", font_body());
  message->add_theme_font_size_override("font_size", 15);
  message->add_theme_color_override("font_color", WARM_WHITE);
}

// The last step for notice and confirmation, once texts, buttons and handlers are in place. A
// canvas 360 wide gives a window of 336; from 424 up it is 400. The focus button must belong to
// the dialog, and gets the focus after the popup call.
void VelmorUI::_dialog_open(Control& parent, MessageDialog& dialog, Button& focus) {
  UiRoot* root = parent.ui_root();
  float viewport_width = root ? root->canvas_size().x : UiRoot::BASE_WIDTH;
  dialog.set_custom_minimum_size(Vec2(0, 0));
  dialog.popup_centered(Vec2(std::min(400.0f, viewport_width - 24), 132));
  NodeRef<Button> button(&focus);
  dialog.call_deferred([button] {
    if (Button* b = button.get()) b->grab_focus();
  });
}

// The name acts as the key: while a notice of that name is under the parent, another call is
// dropped, even with a different text.
void VelmorUI::notice(Control& parent, const std::string& name, const std::string& title,
                      const std::string& text) {
  if (parent.find_child(name)) return;
  auto* dialog = parent.make_child<MessageDialog>(name);
  _dialog_texts(*dialog, title, text);
  Button* close = dialog->ok_button();
  close->set_text("Fechar");
  style_button(*close, "primary", 14, 44, 8);
  // Closed by its button or by Escape, the window goes at the end of the frame.
  NodeRef<MessageDialog> self(dialog);
  auto gone = [self] {
    if (MessageDialog* d = self.get()) d->queue_free();
  };
  dialog->confirmed.connect_forever(gone);
  dialog->canceled.connect_forever(gone);
  _dialog_open(parent, *dialog, *close);
}

// False means a window of that name is already there, and answered will not be called for this
// request. True means the window is open and answered, which may be empty, gets at most one call.
bool VelmorUI::confirmation(Control& parent, const std::string& name, const std::string& title,
                            const std::string& text, const std::string& confirm,
                            const std::string& cancel, std::function<void(bool)> answered) {
  if (parent.find_child(name)) return false;
  auto* dialog = parent.make_child<ConfirmDialog>(name);
  _dialog_texts(*dialog, title, text);
  Button* yes = dialog->ok_button();
  yes->set_auto_translate(false);
  yes->set_text(confirm);
  style_button(*yes, "primary", 14, 44, 8);
  Button* no = dialog->cancel_button();
  no->set_auto_translate(false);
  no->set_text(cancel);
  style_button(*no, "soft", 14, 44, 8);
  // One answer however the window was closed, given once it has gone (so the answer may open
  // another window of the same name).
  NodeRef<ConfirmDialog> self(dialog);
  Control* owner = &parent;
  auto done = std::make_shared<bool>(false);
  // Copied into both handlers below, yet the copies share one done flag, so whichever signal comes
  // first decides the answer.
  auto answer = [self, owner, done, call = std::move(answered)](bool yes_pressed) {
    if (*done) return;
    *done = true;
    owner->call_deferred([self, owner, call, yes_pressed] {
      if (ConfirmDialog* d = self.get()) owner->remove_child(d).reset();
      if (call) call(yes_pressed);
    });
  };
  dialog->confirmed.connect_forever([answer] { answer(true); });
  dialog->canceled.connect_forever([answer] { answer(false); });
  // The focus starts on the refusing button, so a hasty accept key answers false.
  _dialog_open(parent, *dialog, *no);
  return true;
}

// Returns the inner row, not the band, so a caller can add controls beside the texts, which take
// the spare width.
HBoxContainer* VelmorUI::result_score_band(Control& parent, const std::string& caption,
                                           bool compact) {
  auto* band = parent.make_child<PanelContainer>("ResultScoreBand");
  band->add_theme_stylebox_override("panel", inset_box(18, compact ? 8 : 11, SEA_DARK));
  auto* row = band->make_child<HBoxContainer>("Row");
  row->add_theme_constant_override("separation", 8);
  auto* stack = row->make_child<VBoxContainer>("Texts");
  stack->set_h_size_flags(SIZE_EXPAND_FILL);
  // The negative separation draws caption and value 2 closer than their line boxes would stand.
  stack->add_theme_constant_override("separation", -2);
  // The compact caption asks for 12 and gets the kit's 14, like every kit label.
  stack->add_child(label(caption, compact ? 12 : 14, CREAM, true, false));
  auto value = label("", compact ? 32 : 43, WARM_WHITE, true, false);
  // The label starts empty; the name lets the score be found and filled in later. It is set before
  // the move below gives the label away.
  value->set_name("ResultScoreValue");
  stack->add_child(std::move(value));
  return row;
}

std::unique_ptr<PanelContainer> VelmorUI::badge(const std::string& text, float diameter, Color fill,
                                                Color text_color, float font_size) {
  auto panel = std::make_unique<PanelContainer>("Badge");
  panel->set_custom_minimum_size(Vec2(diameter, diameter));
  panel->set_h_size_flags(SIZE_SHRINK_BEGIN);
  panel->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = fill;
  // Half the diameter in whole pixels: 48 gives 24, and 45 gives 22.
  box->set_corner_radius_all(static_cast<float>(static_cast<int>(diameter) / 2));
  box->border_color = CREAM;
  box->set_border_width_all(4);
  box->shadow_color = SHADOW;
  box->shadow_size = 10;
  box->shadow_offset = Vec2(0, 5);
  // The text is centred and never pushes the circle into an oval: the border reserves no room
  // and a text taller than the badge is set smaller.
  box->set_content_margin_all(0);
  panel->add_theme_stylebox_override("panel", box);
  if (float line = font_bold()->height(font_size); line > diameter && line > 0)
    font_size = std::floor(font_size * diameter / line);
  auto* l = panel->add_child(label(text, font_size, text_color, true, false));
  l->set_horizontal_alignment(HAlign::CENTER);
  l->set_vertical_alignment(VAlign::CENTER);
  l->set_h_size_flags(SIZE_EXPAND_FILL);
  l->set_v_size_flags(SIZE_EXPAND_FILL);
  return panel;
}

std::unique_ptr<PanelContainer> VelmorUI::pill(const std::string& text, Color fill,
                                               Color text_color, float size) {
  auto panel = std::make_unique<PanelContainer>("Pill");
  auto box = inset_box(999, 10, fill);
  // Replaces the inner 10 given to inset_box at the two sides only; top and bottom keep it.
  box->set_content_margin(SIDE_LEFT, 18);
  box->set_content_margin(SIDE_RIGHT, 18);
  box->shadow_color = SHADOW;
  box->shadow_size = 8;
  box->shadow_offset = Vec2(0, 4);
  panel->add_theme_stylebox_override("panel", box);
  panel->add_child(label(text, size, text_color, true, false));
  return panel;
}

std::unique_ptr<ProgressBar> VelmorUI::progress_bar(double value, double maximum) {
  auto bar = std::make_unique<ProgressBar>();
  bar->set_min(0);
  // Keeps the range from being empty: a maximum of 0 gives a bar from 0 to 1. The range is set
  // before the value, so the value meets the final limits.
  bar->set_max(std::max(1.0, maximum));
  bar->set_value(value);
  bar->set_show_percentage(false);
  bar->set_custom_minimum_size(Vec2(0, 18));
  auto track = std::make_shared<StyleBoxFlat>();
  track->bg_color = PAPER_EDGE.with_alpha(0.55f);
  // Half the minimum height of 18, which makes the ends round.
  track->set_corner_radius_all(9);
  auto fill = std::make_shared<StyleBoxFlat>();
  fill->bg_color = SUN;
  fill->set_corner_radius_all(9);
  bar->add_theme_stylebox_override("background", track);
  bar->add_theme_stylebox_override("fill", fill);
  return bar;
}

// Builds a row of toggles of which the pressed one is the choice; on_choice receives the index
// into options and may be empty.
std::unique_ptr<HBoxContainer> VelmorUI::segmented(const std::vector<std::string>& options,
                                                   int selected,
                                                   std::function<void(int)> on_choice) {
  auto row = std::make_unique<SegmentedRow>();
  row->add_theme_constant_override("separation", S1);
  auto group = std::make_shared<ButtonGroup>();
  auto call = std::make_shared<std::function<void(int)>>(std::move(on_choice));
  for (size_t i = 0; i < options.size(); ++i) {
    // The 17 and 28 must stay equal to NOMINAL_FONT and NOMINAL_MARGIN, which SegmentedRow takes
    // as already applied when it is made.
    auto* option = row->add_child(button(options[i], "soft", 17, 52, 28));
    option->set_toggle_mode(true);
    option->set_button_group(group);
    option->set_h_size_flags(SIZE_EXPAND_FILL);
    option->add_theme_stylebox_override("pressed", button_box(SEA, SEA_DARK, "normal", 22, 28));
    option->add_theme_color_override("font_pressed_color", CREAM);
    option->add_theme_color_override("font_hover_pressed_color", CREAM);
    // Marks the first choice without calling on_choice. An index outside the list, such as -1,
    // leaves every option unpressed.
    if (static_cast<int>(i) == selected) option->set_pressed_no_signal(true);
    const int index = static_cast<int>(i);
    option->pressed.connect_forever([call, index] {
      if (*call) (*call)(index);
    });
  }
  return row;
}

// ---------------------------------------------------------------- HUD icons

const std::vector<std::string>& VelmorUI::hud_icon_keys() {
  // Only these names are loaded from files, so a new key needs its own file: "score" reads
  // assets/ui/hud/score.svg.
  static const std::vector<std::string> keys = {"score", "fuel", "orders", "time", "lives"};
  return keys;
}

// A known key gives its icon, an unknown one a blank texture labelled with the key, and a known
// key whose file fails to load gives null.
TextureRef VelmorUI::hud_icon(const std::string& key) {
  static std::map<std::string, TextureRef, std::less<>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto& keys = hud_icon_keys();
  TextureRef icon;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
    icon = std::make_shared<Texture>(32, 32);  // blank, fully transparent
    icon->source = "hud_icon:" + key;
  } else {
    // The shapes are the vector icons beside the other kit art, rasterised at 32 px by the build.
    icon = load_texture("assets/ui/hud/" + key + ".svg");
    // Returns before the cache is filled, so a failed load is tried again at the next call.
    if (!icon) return nullptr;
  }
  // Blanks are kept as well, so asking twice for an unknown key gives the same texture object.
  cache.emplace(key, icon);
  return icon;
}

}  // namespace velmor

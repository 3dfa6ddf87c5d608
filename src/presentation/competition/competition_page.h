#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/json_util.h"
#include "presentation/competition/competition_screen_api.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

class DeviceQueries;

namespace ui {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace ui

// What the competition screen uses of the world around it. Unset members give the desktop's
// answers: no on-screen keyboard, no safe area, nothing can be opened.
struct CompetitionScreenServices {
  // The device the screen lays itself out for (Android safe area, touch, web).
  const DeviceQueries* device = nullptr;
  // Height of the on-screen keyboard in window pixels, 0 while none shows.
  std::function<int()> keyboard_height;
  // The system's URL opener (legal pages, deletion help); false when nothing could be opened.
  std::function<bool(const std::string& url)> open_url;
  // The build offers the legal pages, the terms checkbox and the terms dialog.
  bool legal_pages_enabled = false;
};

// What every page of the competition screen shares: the snapshot the screen holds, the page body
// of the current build, the notification back to the controller, and the builders of cards,
// labels, buttons, the notice and status lines, board captions and score rows. The frame owns
// one and hands it by reference to each page.
class CompetitionPage {
 public:
  static constexpr float CARD_RADIUS = 15;
  static constexpr float CARD_PADDING = 12;
  static constexpr float CARD_SPACING = 8;
  static constexpr float BUTTON_FONT = 15;
  static constexpr float BUTTON_HEIGHT = 46;
  static constexpr float BUTTON_MARGIN = 8;
  static constexpr Color CONFIRM = Toy::SEA_DARK;
  static constexpr Color ERROR = Toy::BERRY;

  explicit CompetitionPage(const CompetitionScreenServices& services);

  // ---- set by the frame
  std::function<void(const std::string& kind, const Json& payload)> on_action;
  std::function<void(bool reset_scroll)> on_rebuild;
  std::function<void()> on_resize;
  // Scrolls the page so the control shows (at the end of the frame).
  std::function<void(ui::Control*)> on_reveal;
  // Takes a control out of the page now and frees it at the end of the frame (it may be the
  // button whose press is being handled).
  std::function<void(Node*)> on_discard;

  // ---- what is shown
  void hold(const std::string& section, const CompetitionSnapshot& snapshot);
  const std::string& section() const { return _section; }
  const Json& snapshot() const { return _snapshot; }
  const LevelNameProvider& level_names() const { return _level_names; }
  const CompetitionScreenServices& services() const { return _services; }
  const DeviceQueries& device() const;
  // The page body of the current build; pages append to it.
  ui::VBoxContainer* body() const { return _body; }
  void set_body(ui::VBoxContainer* body) { _body = body; }
  // Where dialogs of the pages open (the screen's layer).
  ui::Control* dialog_parent() const { return _dialog_parent; }
  void set_dialog_parent(ui::Control* parent) { _dialog_parent = parent; }

  // ---- snapshot readers (a missing key or a wrong type gives the fallback)
  bool flag(std::string_view key, bool fallback = false) const;
  std::string str(std::string_view key, std::string_view fallback = {}) const;
  int64_t whole(std::string_view key, int64_t fallback = 0) const;
  const Json& record(std::string_view key) const;
  const Json& list(std::string_view key) const;
  bool busy() const { return flag("busy"); }
  bool signed_in_profile() const { return !record("profile").empty(); }

  // ---- builders
  // A card on the page body holding a vertical stack; returns the stack.
  ui::VBoxContainer* card(ui::Control* parent = nullptr, const std::string& name = "");
  // A wrapping kit label showing the translation of `key`.
  ui::Label* label(ui::Control& parent, const std::string& key, float size = 16, bool bold = false,
                   Color colour = Toy::INK) const;
  // The same for a text shown exactly as it is (names, notices already translated).
  ui::Label* plain(ui::Control& parent, const std::string& text, float size = 16, bool bold = false,
                   Color colour = Toy::INK) const;
  // A kit button ("primary", "secondary" or "soft") showing the translation of `key`.
  ui::Button* button(ui::Control& parent, const std::string& key, std::string_view style,
                     std::function<void()> callback, const std::string& name = "",
                     bool expand = false) const;
  void emit(const std::string& kind, const Json& payload = Json::object()) const;
  // The controller's notice line, when there is one.
  ui::Label* notice(ui::Control& parent) const;
  // The notice line, then the busy, not-configured or offline line.
  void status(ui::Control& parent, bool with_notice = true) const;
  std::string board_caption(const std::string& board) const;
  std::string player_card_caption(const std::string& id) const;
  // One scored row: a tinted panel with an optional "#rank", the description (a link when
  // `open_player` is given) and the value.
  void score_row(ui::Control& parent, const std::string& description, const std::string& value,
                 int64_t rank = 0, bool own = false,
                 std::function<void()> open_player = nullptr) const;
  void rebuild(bool reset_scroll = false) const;
  void resize() const;
  void reveal(ui::Control* control) const;
  void discard(Node* node) const;
  // Discards every child of `parent` except `keep`.
  void discard_children(ui::Control& parent, const Node* keep = nullptr) const;

  // ---- rules
  // The notice texts shown in the confirmation colour (compared in the current language).
  static bool is_confirmation(const std::string& text);
  // The key of the status line under the notice, or "" for none.
  static std::string status_key(const Json& snapshot, bool notice_shown);
  // A score row's fill for its standing.
  static Color row_tint(int64_t rank, bool own);

 private:
  const CompetitionScreenServices& _services;
  std::string _section = "profile";
  Json _snapshot = Json::object();
  LevelNameProvider _level_names;
  ui::VBoxContainer* _body = nullptr;
  ui::Control* _dialog_parent = nullptr;
};

}  // namespace velmor

/*
 * Holds one snapshot as JSON and gives the competition screens typed reads of it, shared controls
 * and captions. hold comes first: it sets the section, the snapshot and the level name provider
 * that the readers, status lines and captions use. The builders add controls under the parent they
 * are given and route presses to callbacks. Sending actions, rebuilding, laying out, discarding
 * and scrolling go through on_ hooks; an unset hook does nothing, except that discard then frees
 * the node itself.
 */
#include "presentation/competition/competition_page.h"

#include <array>

#include "engine/core/text_util.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"

namespace velmor {

using namespace velmor::ui;

CompetitionPage::CompetitionPage(const CompetitionScreenServices& services) : _services(services) {}

void CompetitionPage::hold(const std::string& section, const CompetitionSnapshot& snapshot) {
  _section = section;
  // Anything but an object becomes an empty one, so the lookups find no key and flag and str give
  // their fallbacks.
  _snapshot = snapshot.values.is_object() ? snapshot.values : Json::object();
  _level_names = snapshot.level_name_provider;
}

const DeviceQueries& CompetitionPage::device() const {
  return _services.device ? *_services.device : desktop_device_queries();
}

// ------------------------------------------------------------------ snapshot readers

bool CompetitionPage::flag(std::string_view key, bool fallback) const {
  auto it = _snapshot.find(key);
  // A value of the wrong type counts as missing: "busy": 1 is not a boolean and gives the
  // fallback.
  return it != _snapshot.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string CompetitionPage::str(std::string_view key, std::string_view fallback) const {
  auto it = _snapshot.find(key);
  return it != _snapshot.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

int64_t CompetitionPage::whole(std::string_view key, int64_t fallback) const {
  return json::get_int(_snapshot, key, fallback);
}

const Json& CompetitionPage::record(std::string_view key) const {
  return json::get_object(_snapshot, key);
}

const Json& CompetitionPage::list(std::string_view key) const {
  return json::get_array(_snapshot, key);
}

// ------------------------------------------------------------------ builders

VBoxContainer* CompetitionPage::card(Control* parent, const std::string& name) {
  // Without a parent the card goes into _body, which must be set by then.
  Control* into = parent ? parent : _body;
  auto* panel = into->make_child<PanelContainer>(name.empty() ? "CompetitionCard" : name);
  panel->add_theme_stylebox_override("panel", Toy::card_box(CARD_RADIUS, CARD_PADDING));
  panel->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* stack = panel->make_child<VBoxContainer>("CardStack");
  stack->add_theme_constant_override("separation", CARD_SPACING);
  // Returns the inner stack, not the panel: callers add their content to it, and it sets the
  // spacing.
  return stack;
}

Label* CompetitionPage::label(Control& parent, const std::string& key, float size, bool bold,
                              Color colour) const {
  return parent.add_child(Toy::label(key, size, colour, bold, true));
}

Label* CompetitionPage::plain(Control& parent, const std::string& text, float size, bool bold,
                              Color colour) const {
  Label* l = parent.add_child(Toy::label(text, size, colour, bold, true));
  // The text is shown as it stands, such as a player's name or a message already translated; auto
  // translation would look it up as a key.
  l->set_auto_translate(false);
  return l;
}

Button* CompetitionPage::button(Control& parent, const std::string& key, std::string_view style,
                                std::function<void()> callback, const std::string& name,
                                bool expand) const {
  Button* b = parent.add_child(Toy::button(key, style, BUTTON_FONT, BUTTON_HEIGHT, BUTTON_MARGIN));
  if (!name.empty()) b->set_name(name);
  if (expand) b->set_h_size_flags(SIZE_EXPAND_FILL);
  // An empty std::function throws when called, so it is not connected.
  if (callback) b->pressed.connect_forever(std::move(callback));
  return b;
}

void CompetitionPage::emit(const std::string& kind, const Json& payload) const {
  if (on_action) on_action(kind, payload);
}

void CompetitionPage::rebuild(bool reset_scroll) const {
  if (on_rebuild) on_rebuild(reset_scroll);
}

void CompetitionPage::resize() const {
  if (on_resize) on_resize();
}

void CompetitionPage::discard(Node* node) const {
  if (!node) return;
  if (on_discard) {
    on_discard(node);
  } else {
    node->queue_free();
  }
}

void CompetitionPage::discard_children(Control& parent, const Node* keep) const {
  for (Node* child : parent.children()) {
    if (child != keep) discard(child);
  }
}

void CompetitionPage::reveal(Control* control) const {
  if (on_reveal && control) on_reveal(control);
}

// The "error" entry carries good news too. It holds displayed text, not a key, so each key is
// translated before comparing, and a match needs both in the same language.
bool CompetitionPage::is_confirmation(const std::string& text) {
  static constexpr std::array<const char*, 8> KEYS = {
      "COMP_GUEST_SAVED",      "COMP_LOGGED_OUT",     "COMP_SIGNED_IN",   "COMP_EMAIL_VERIFY_SENT",
      "COMP_EMAIL_RESET_SENT", "COMP_PASSWORD_RESET", "COMP_DELETE_DONE", "COMP_SOCIAL_LINK_DONE"};
  for (const char* key : KEYS) {
    if (text == ui::tr(key)) return true;
  }
  return false;
}

Label* CompetitionPage::notice(Control& parent) const {
  std::string message = str("error");
  if (message.empty()) return nullptr;
  Label* l = plain(parent, message, 16, true, is_confirmation(message) ? CONFIRM : ERROR);
  l->set_name("CompetitionNotice");
  return l;
}

// Busy wins over not configured, which wins over offline. When the notice already shows the same
// sentence the key comes back empty, and the check stops there: an unavailable snapshot whose
// notice says so gets no offline line either.
std::string CompetitionPage::status_key(const Json& snapshot, bool notice_shown) {
  std::string notice = json::get_text(snapshot, "error");
  auto already = [&](const char* key) { return notice_shown && notice == ui::tr(key); };
  if (json::get_bool(snapshot, "busy")) return "COMP_BUSY";
  if (!json::get_bool(snapshot, "available")) {
    return already("COMP_NOT_CONFIGURED") ? "" : "COMP_NOT_CONFIGURED";
  }
  if (!json::get_bool(snapshot, "online")) return already("COMP_OFFLINE") ? "" : "COMP_OFFLINE";
  return "";
}

void CompetitionPage::status(Control& parent, bool with_notice) const {
  // notice runs only when with_notice is set and adds its label first, so the status line lands
  // under it; shown is true just when there was a message that the status could repeat.
  bool shown = with_notice && notice(parent) != nullptr;
  std::string key = status_key(_snapshot, shown);
  if (key.empty()) return;
  Label* l = nullptr;
  if (key == "COMP_BUSY") {
    l = label(parent, key, 16, true, CONFIRM);
  } else {
    l = label(parent, key, 16, key == "COMP_OFFLINE", Toy::INK_SOFT);
  }
  l->set_name("CompetitionStatus");
}

// ------------------------------------------------------------------ captions

std::string CompetitionPage::board_caption(const std::string& board) const {
  if (board == "endless") return ui::tr("ENDLESS_TITLE");
  for (const Json& row : list("boards")) {
    if (json::get_text(row, "id") == board) return json::get_text(row, "name");
  }
  // An unknown board comes back as its own id; player_card_caption compares with the id to detect
  // this.
  return board;
}

std::string CompetitionPage::player_card_caption(const std::string& id) const {
  if (id == "endless_continuous") {
    return ui::tr("ENDLESS_TITLE") + " · " + ui::tr("ENDLESS_CONTINUOUS");
  }
  std::string caption = board_caption(id);
  if (caption != id) return caption;
  auto title = [this](const std::string& map) { return _level_names ? _level_names(map) : map; };
  if (id.rfind("map:", 0) == 0) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
      size_t colon = id.find(':', start);
      // For the last piece colon is npos, and the huge count left after subtracting start is cut
      // by substr at the end of the string.
      pieces.push_back(id.substr(start, colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    std::string base = title(pieces.back());
    // "map:oneshot:harbor" splits into three pieces and gives the title of harbor, " · " and the
    // OneShot text; "map:harbor" has two and stays a bare title. A middle piece other than
    // "oneshot" takes the second text.
    if (pieces.size() == 3) {
      base += " · " + ui::tr(pieces[1] == "oneshot" ? "OneShot" : "Janela de Entrega");
    }
    return base;
  }
  return title(id);
}

// ------------------------------------------------------------------ score rows

Color CompetitionPage::row_tint(int64_t rank, bool own) {
  // Own is tested before rank, so the player's own row at rank 1 gets the own colour, not the
  // first-place one.
  if (own) return Color::from_rgb24(0xC9EEEA);
  if (rank == 1) return Color::from_rgb24(0xFFE5A9);
  if (rank == 2) return Color::from_rgb24(0xE0EDED);
  if (rank == 3) return Color::from_rgb24(0xF5D4BC);
  return Color::from_rgb24(0xF4E3BE);
}

void CompetitionPage::score_row(Control& parent, const std::string& description,
                                const std::string& value, int64_t rank, bool own,
                                std::function<void()> open_player) const {
  auto* panel = parent.make_child<PanelContainer>("CompetitionScoreRow");
  panel->add_theme_stylebox_override("panel", Toy::inset_box(12, 8, row_tint(rank, own)));
  panel->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* row = panel->make_child<HBoxContainer>("ScoreRowLine");
  row->add_theme_constant_override("separation", 8);
  // A rank of 0 or less leaves the number out, and the name becomes the first item of the row.
  if (rank > 0) {
    Label* r = plain(*row, "#" + std::to_string(rank), 16, true, own ? CONFIRM : Toy::INK);
    r->set_name("ScoreRowRank");
    r->set_autowrap(AutowrapMode::OFF);
    r->set_custom_minimum_size(Vec2(32, 0));
    r->set_v_size_flags(SIZE_SHRINK_CENTER);
  }
  if (open_player) {
    Button* link =
        row->add_child(Toy::button(description + "  \u203a", "soft", BUTTON_FONT, 39, 7));
    link->set_name("CompetitionOpenPlayer");
    link->set_auto_translate(false);
    link->set_text_alignment(HAlign::LEFT);
    link->set_clip_text(true);
    // The name is not translated, so neither is the tooltip at display time.
    link->set_tooltip_text(ui::tr("COMP_PLAYER_PROFILE"));
    link->set_action_mode(ActionMode::RELEASE);
    link->set_h_size_flags(SIZE_EXPAND_FILL);
    // The name is cut rather than widening the row past the card.
    link->set_custom_minimum_size(Vec2(60, 39));
    link->pressed.connect_forever(std::move(open_player));
  } else {
    Label* d = plain(*row, description, 16, true);
    d->set_name("ScoreRowName");
    d->set_h_size_flags(SIZE_EXPAND_FILL);
    d->set_v_size_flags(SIZE_SHRINK_CENTER);
  }
  // The own row and ranks 1 to 3 show the value at size 19, while rank 4 of another player gets
  // 15. The lower bound keeps an unranked 0 small.
  bool big = own || (rank >= 1 && rank <= 3);
  Label* v = plain(*row, value, big ? 19 : 15, true, CONFIRM);
  v->set_name("ScoreRowValue");
  v->set_autowrap(AutowrapMode::OFF);
  v->set_horizontal_alignment(HAlign::RIGHT);
  v->set_v_size_flags(SIZE_SHRINK_CENTER);
}

}  // namespace velmor

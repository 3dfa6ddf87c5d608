/*
 * Builds the card for one player record and holds the rules that turn its raw fields into text.
 * PlayerCardView::make adds blocks to a single column from top to bottom and stops early for an
 * empty record, or for a restricted one in the public view. Each block takes its numbers through
 * count, which replaces unusable values, so the drawing code need not check JSON types again.
 * Privacy flags are merged by privacy before restricted, public_last_login or the switches look at
 * them. Nothing is kept between calls: the switches compare with the values the card was built
 * from.
 */
#include "presentation/competition/player_card_view.h"

#include <cmath>
#include <limits>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/player_honors_view.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  // Moves day zero from 1970-01-01 to 0000-03-01. With years starting in March, the leap day is
  // the last day of a year and the month arithmetic below needs no leap test.
  z += 719468;
  // An era is 400 years, always 146097 days. Integer division truncates toward zero, so a negative
  // z is lowered first to get the floor and keep doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. For 1970-01-01, z is 719468, era 4 and doe
  // 135080, which gives yoe 369, so y starts as 1969.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Counts months from March as 0. In the same example doy is 306, so mp is 10, d is 1 and m is 1.
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next civil year: 1969
  // becomes 1970 in the example.
  if (m <= 2) ++y;
}

std::string two(int64_t v) { return text::fill("%02d", {v}); }

// Adds a label for finished text. Automatic translation is turned off so that a player's name that
// happens to equal a translation key is still shown as written.
Label* plain(Control& parent, const std::string& text, float size, Color colour, bool bold,
             const std::string& name = "") {
  Label* l = parent.add_child(Toy::label(text, size, colour, bold, true));
  l->set_auto_translate(false);
  if (!name.empty()) l->set_name(name);
  return l;
}

// Counterpart of plain for translation keys: automatic translation is left as the label has it, so
// pass keys here and player text or composed text to plain.
Label* keyed(Control& parent, const std::string& key, float size, Color colour, bool bold,
             const std::string& name = "") {
  Label* l = parent.add_child(Toy::label(key, size, colour, bold, true));
  if (!name.empty()) l->set_name(name);
  return l;
}

// Adds the leaderboard block. A record without a "rankings" array gets no heading at all, while an
// array with no usable row gets the heading and an empty notice.
void placings(VBoxContainer& column, const Json& card,
              const PlayerProfileText::LevelName& level_name) {
  auto it = card.find("rankings");
  if (it == card.end() || !it->is_array()) return;
  keyed(column, "PLAYER_CARD_RANKINGS", Toy::T_BODY, Toy::INK, true, "PlayerCardRankings");
  int rows = 0;
  for (const Json& row : *it) {
    if (!row.is_object()) continue;
    std::string board = json::get_text(row, "board");
    // A row without a board cannot be named, so it is skipped before it is counted; a list of only
    // such rows ends in the empty notice.
    if (board.empty()) continue;
    ++rows;
    int64_t rank = PlayerCardView::count(row, "rank");
    Color tint = rank == 1   ? Color::from_rgb24(0xFFE5A9)
                 : rank == 2 ? Color::from_rgb24(0xE0EDED)
                 : rank == 3 ? Color::from_rgb24(0xF5D4BC)
                             : Toy::CREAM_DEEP;
    auto* panel = column.make_child<PanelContainer>("PlayerCardPlacing");
    panel->add_theme_stylebox_override("panel", Toy::inset_box(12, 8, tint));
    auto* line = panel->make_child<HBoxContainer>("PlacingRow");
    line->add_theme_constant_override("separation", 8);
    auto* words = line->make_child<VBoxContainer>("PlacingText");
    words->add_theme_constant_override("separation", 0);
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    std::string name = text::utf8_prefix(PlayerCardView::board_name(board, level_name),
                                         PlayerCardView::BOARD_NAME_MAX);
    plain(*words, name, Toy::T_LABEL, Toy::INK, true, "PlacingBoard");
    std::string details = ui::tr("COMP_POINTS") + ": " +
                          std::to_string(std::max<int64_t>(0, PlayerCardView::count(row, "score")));
    auto deliveries = row.find("deliveries");
    // Deliveries are shown for the two endless boards only, and only when the field is present and
    // not null, so an absent count is not shown as 0.
    if ((board == "endless" || board == "endless_continuous") && deliveries != row.end() &&
        !deliveries->is_null()) {
      details += " · " + ui::tr("COMP_DELIVERIES") + ": " +
                 std::to_string(std::max<int64_t>(0, PlayerCardView::count(row, "deliveries")));
    }
    plain(*words, details, Toy::T_CAPTION, Toy::INK_SOFT, false, "PlacingDetails");
    // A missing or unusable rank comes back from count as 0, and such a row keeps its name and
    // score but gets no chip.
    if (rank > 0) {
      auto* chip = line->add_child(
          Toy::pill("#" + std::to_string(rank), Toy::CREAM, Toy::INK, Toy::T_LABEL));
      chip->set_name("PlacingRank");
      chip->set_v_size_flags(SIZE_SHRINK_CENTER);
      // The pill is built by the kit, so its label has to be found among its children to keep
      // "#12" untranslated and on one line.
      for (Node* child : chip->children()) {
        if (auto* l = dynamic_cast<Label*>(child)) {
          l->set_auto_translate(false);
          l->set_autowrap(AutowrapMode::OFF);
        }
      }
    }
  }
  if (rows == 0) {
    keyed(column, "PLAYER_CARD_RANKINGS_EMPTY", Toy::T_LABEL, Toy::INK_SOFT, false,
          "PlayerCardRankingsEmpty");
  }
}

// Adds the two sharing switches and their save button. The button is enabled only while a switch
// differs from the record and no save is in progress (busy); its press hands both values to save.
void privacy_block(VBoxContainer& column, const Json& card, PlayerCardView::PrivacySave save,
                   bool busy) {
  Json privacy = PlayerCardView::privacy(card);
  bool public_on = json::get_bool(privacy, "public_profile");
  bool login_on = json::get_bool(privacy, "show_last_login");
  auto* block = column.make_child<VBoxContainer>("PlayerCardPrivacy");
  block->add_theme_constant_override("separation", 6);
  keyed(*block, "PLAYER_CARD_PRIVACY", Toy::T_BODY, Toy::INK, true);
  auto add_switch = [&](const std::string& key, const std::string& name, bool on) {
    auto* row = block->make_child<HBoxContainer>(name + "Row");
    row->add_theme_constant_override("separation", 8);
    Label* caption = keyed(*row, key, Toy::T_LABEL, Toy::INK, false);
    caption->set_h_size_flags(SIZE_EXPAND_FILL);
    caption->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* toggle = row->make_child<ToggleSwitch>("", name);
    Toy::style_toggle(*toggle, 44, 16);
    toggle->set_custom_minimum_size(Vec2(52, 44));
    toggle->set_tooltip_text(key);
    toggle->set_accessibility_name(key);
    // Sets the starting state without emitting toggled, since this is the record's value and not a
    // choice by the player.
    toggle->set_pressed_no_signal(on);
    toggle->set_disabled(busy);
    toggle->set_v_size_flags(SIZE_SHRINK_CENTER);
    return toggle;
  };
  ToggleSwitch* public_switch =
      add_switch("PLAYER_CARD_PUBLIC_PROFILE", "PlayerCardPublicProfile", public_on);
  ToggleSwitch* login_switch =
      add_switch("PLAYER_CARD_SHARE_LAST_LOGIN", "PlayerCardShareLastLogin", login_on);
  keyed(*block, "PLAYER_CARD_PRIVACY_NOTE", Toy::T_CAPTION, Toy::INK_SOFT, false);
  Button* button = block->add_child(Toy::button("SALVAR", "secondary", 15, 44, 12));
  button->set_name("PlayerCardSavePrivacy");
  button->set_disabled(true);
  // Captures by copy because the handlers run after this function has returned; references to its
  // locals would dangle. Moving a switch back to its starting value disables the button again.
  auto follow = [=](bool) {
    bool differs =
        public_switch->button_pressed() != public_on || login_switch->button_pressed() != login_on;
    button->set_disabled(busy || !differs);
  };
  public_switch->toggled.connect_forever(follow);
  login_switch->toggled.connect_forever(follow);
  button->pressed.connect_forever([=] {
    if (button->disabled()) return;
    // Both flags are sent even when one changed, so the receiver gets the complete choice.
    save(Json{{"public_profile", public_switch->button_pressed()},
              {"show_last_login", login_switch->button_pressed()}});
  });
}

}  // namespace

// ------------------------------------------------------------------ rules

int64_t PlayerCardView::count(const Json& record, std::string_view key, int64_t fallback) {
  if (!record.is_object()) return fallback;
  auto it = record.find(key);
  if (it == record.end()) return fallback;
  // Unsigned values are handled first: one above the int64 maximum gives the fallback instead of
  // wrapping to a negative number.
  if (it->is_number_unsigned()) {
    uint64_t v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(v)
                                                                           : fallback;
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_float()) {
    double v = it->get<double>();
    // The limit lies below 2^63 (about 9.22e18), so the cast is always in range. For example, 12.9
    // gives 12 and -2.7 gives -2, while 1e19 gives the fallback.
    if (!std::isfinite(v) || std::fabs(v) > COUNT_LIMIT) return fallback;
    return static_cast<int64_t>(std::trunc(v));
  }
  return fallback;
}

Json PlayerCardView::privacy(const Json& card) {
  Json out = json::get_object(card, "privacy");
  // Only a top-level boolean replaces the nested value; a null or a text leaves it alone. With
  // privacy.public_profile true and a top-level false, the result is false.
  for (const char* key : {"public_profile", "show_last_login"}) {
    auto it = card.find(key);
    if (it != card.end() && it->is_boolean()) out[key] = *it;
  }
  return out;
}

// Either marker flag restricts the card, and so does a merged "public_profile" that is explicitly
// false. An absent flag does not count as false here.
bool PlayerCardView::restricted(const Json& card) {
  if (json::get_bool(card, "restricted") || json::get_bool(card, "private")) return true;
  Json p = privacy(card);
  auto it = p.find("public_profile");
  return it != p.end() && it->is_boolean() && !it->get<bool>();
}

std::string PlayerCardView::display_day(const std::string& day, const std::string& locale) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return "";
  // Checking every digit position here means the std::stoi calls below cannot throw.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (day[i] < '0' || day[i] > '9') return "";
  }
  int year = std::stoi(day.substr(0, 4));
  int month = std::stoi(day.substr(5, 2));
  int date = std::stoi(day.substr(8, 2));
  if (year <= 0 || month < 1 || month > 12 || date < 1 || date > 31) return "";
  // Any locale starting with "en" keeps the ISO order; others get day first, so "2024-03-05"
  // becomes "05/03/2024".
  if (locale.rfind("en", 0) == 0) return day;
  return day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
}

std::string PlayerCardView::utc_text(int64_t seconds) {
  // Rounds down for times before 1970 too, which keeps rest within 0 to 86399. For -1, days is -1
  // and rest 86399, giving 1969-12-31 23:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - days * 86400;
  int64_t y, m, d;
  civil_from_days(days, y, m, d);
  return text::fill("%04d-%02d-%02d", {y, m, d}) + " " + two(rest / 3600) + ":" +
         two((rest % 3600) / 60);
}

std::string PlayerCardView::private_last_login(int64_t seconds, const std::string& locale) {
  // Zero is what count returns for a missing login, so it yields no text. The upper bound keeps
  // the year at four digits, on which the fixed cut positions below depend.
  if (seconds < 1 || seconds > LAST_SECOND) return "";
  std::string stamp = utc_text(seconds);
  return display_day(stamp.substr(0, 10), locale) + " " + stamp.substr(11) + " UTC";
}

std::string PlayerCardView::public_last_login(const Json& card, const std::string& locale) {
  Json p = privacy(card);
  auto shown = p.find("show_last_login");
  // Hides the day only on an explicit false. Other players see the day from "last_login_day",
  // without the time of day that the private view shows.
  if (shown != p.end() && shown->is_boolean() && !shown->get<bool>()) return "";
  return display_day(json::get_text(card, "last_login_day"), locale);
}

std::optional<PlayerCardView::Campaign> PlayerCardView::campaign(const Json& card) {
  const Json* progress = nullptr;
  // The first key present wins even when its value is unusable: a null "progress" hides the block
  // although "campaign" may hold numbers.
  for (const char* key : {"progress", "campaign_progress", "campaign"}) {
    auto it = card.find(key);
    if (it != card.end()) {
      progress = &*it;
      break;
    }
  }
  if (!progress || !progress->is_object() || progress->empty()) return std::nullopt;
  auto available = progress->find("available");
  if (available != progress->end() && available->is_boolean() && !available->get<bool>()) {
    return std::nullopt;
  }
  Campaign out;
  out.total = std::max<int64_t>(0, count(*progress, "total"));
  // The total is made non-negative first because std::clamp needs its lower bound not to exceed
  // the upper one. Completed can then never pass the total.
  out.completed = std::clamp<int64_t>(count(*progress, "completed"), 0, out.total);
  int64_t fallback = 0;
  // Works out a percentage, halves rounded up, for records without a usable "percent": 1 of 8 is
  // 12.5 and becomes 13. A zero total skips the division and leaves 0.
  if (out.total > 0) {
    fallback = static_cast<int64_t>(std::floor(
        static_cast<double>(out.completed) * 100.0 / static_cast<double>(out.total) + 0.5));
  }
  out.percent = std::clamp<int64_t>(count(*progress, "percent", fallback), 0, 100);
  out.stars = std::max<int64_t>(0, count(*progress, "stars"));
  return out;
}

std::string PlayerCardView::campaign_line(const Campaign& numbers) {
  std::string pattern = ui::tr("PLAYER_CARD_CAMPAIGN_PERCENT");
  // Getting the key itself back is taken as having no translation. The built-in pattern then
  // gives, for 7 of 30 at 23 percent, "23% · 7/30".
  if (pattern == "PLAYER_CARD_CAMPAIGN_PERCENT") pattern = "%d%% · %d/%d";
  return text::fill(pattern, {numbers.percent, numbers.completed, numbers.total});
}

// Tries the caller's lookup with the whole board id, then the endless titles, then the "map:"
// forms, and finally returns the id itself.
std::string PlayerCardView::board_name(const std::string& board,
                                       const PlayerProfileText::LevelName& level_name) {
  if (level_name) {
    std::string named = level_name(board);
    // An empty answer or an echo of the id means the lookup does not know the board, so the rules
    // below get their turn.
    if (!named.empty() && named != board) return named;
  }
  if (board == "endless") return ui::tr("ENDLESS_TITLE");
  if (board == "endless_continuous") {
    return ui::tr("ENDLESS_TITLE") + " · " + ui::tr("ENDLESS_MODE_CONTINUOUS");
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t colon = board.find(':', start);
    parts.push_back(board.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() >= 2 && parts[0] == "map") {
    // The map id is the last part. "map:classic:m3" gives the name of m3 followed by the classic
    // title; "map:m3", or a mode not listed here, gives the name alone.
    std::string map = parts.back();
    std::string name = level_name ? level_name(map) : map;
    if (parts.size() == 3) {
      const std::string& mode = parts[1];
      std::string title = mode == "oneshot"                               ? "OneShot"
                          : mode == "delivery_window" || mode == "window" ? "Janela de Entrega"
                          : mode == "classic"                             ? "Clássico"
                                                                          : "";
      if (!title.empty()) return name + " · " + ui::tr(title);
    }
    return name;
  }
  return board;
}

// ------------------------------------------------------------------ the card

std::unique_ptr<PanelContainer> PlayerCardView::make(const Json& profile, bool private_view,
                                                     const PlayerProfileText::LevelName& level_name,
                                                     PrivacySave on_privacy_save, bool busy) {
  auto card = std::make_unique<PanelContainer>(private_view ? "CompetitionDistinctions"
                                                            : "PlayerCardPublic");
  card->add_theme_stylebox_override("panel", Toy::card_box(15, 12));
  card->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* column = card->make_child<VBoxContainer>("PlayerCardColumn");
  column->add_theme_constant_override("separation", 8);
  // Returns the frame with its empty column, so the caller still receives a valid control.
  if (!profile.is_object() || profile.empty()) return card;

  std::string locale = Localization::current();
  // The presence of "display_name" decides, not its content: an empty one is not replaced by the
  // nickname.
  std::string name = profile.contains("display_name") ? json::get_text(profile, "display_name")
                                                      : json::get_text(profile, "nickname");
  plain(*column, text::utf8_prefix(name, TITLE_MAX), Toy::T_HEADING, Toy::INK, true,
        "PlayerCardAlias");
  // Must come before the blocks below, since this return is what keeps them off another player's
  // restricted card. The private view skips the test, so owners see their whole card.
  if (!private_view && restricted(profile)) {
    keyed(*column, "PLAYER_CARD_PRIVATE_NOTICE", Toy::T_LABEL, Toy::INK_SOFT, false,
          "PlayerCardPrivateNotice");
    return card;
  }
  auto type = profile.find("account_type");
  plain(*column, PlayerProfileText::account_type(type == profile.end() ? Json("common") : *type),
        Toy::T_LABEL, Toy::SEA_DARK, true, "PlayerCardAccountType");
  // The views read different fields: "last_login" in seconds for the private one, "last_login_day"
  // as a date text for the public one.
  std::string last = private_view ? private_last_login(count(profile, "last_login"), locale)
                                  : public_last_login(profile, locale);
  if (!last.empty()) {
    plain(*column, ui::tr("PLAYER_CARD_LAST_LOGIN") + ": " + last, Toy::T_CAPTION, Toy::INK_SOFT,
          false, "PlayerCardLastLogin");
  }
  if (std::optional<Campaign> numbers = campaign(profile)) {
    auto* block = column->make_child<VBoxContainer>("PlayerCardCampaign");
    block->add_theme_constant_override("separation", 4);
    keyed(*block, "COMP_CAMPAIGN_SAVE", Toy::T_BODY, Toy::INK, true);
    plain(*block, campaign_line(*numbers), Toy::T_LABEL, Toy::INK, false, "PlayerCardProgress");
    block->add_child(Toy::progress_bar(static_cast<double>(numbers->percent), 100.0));
    plain(*block, ui::tr("COMP_STARS") + ": " + std::to_string(numbers->stars), Toy::T_LABEL,
          Toy::INK, false, "PlayerCardStars");
  }
  // The empty fallback means that honours come from this record only.
  PlayerHonorsView::append(*column, profile, Json::object(), level_name);
  placings(*column, profile, level_name);
  // The switches need both the private view and a callback to receive the choice.
  if (private_view && on_privacy_save) privacy_block(*column, profile, on_privacy_save, busy);
  return card;
}

}  // namespace velmor

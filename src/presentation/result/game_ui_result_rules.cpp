#include "presentation/result/game_ui_result_rules.h"

#include <algorithm>
#include <array>

#include "presentation/ui/localization.h"

namespace velmor {

namespace result_rules {

float extra_order_dialog_width(float viewport_width) {
  return std::clamp(viewport_width - 40.0f, 250.0f, 410.0f);
}

PauseCard pause_card(ui::Vec2 viewport) {
  PauseCard card;
  card.width = std::max(0.0f, std::min(420.0f, viewport.x - 28));
  card.compact = viewport.y < 460;
  if (card.compact) {
    card.radius = 24;
    card.padding = 16;
    card.spacing = 6;
    card.primary_height = 48;
    card.button_height = 44;
    card.primary_font = 18;
    card.button_font = 15;
    card.note = false;
  }
  return card;
}

std::string keep_parts_whole(std::string_view line) {
  constexpr std::string_view JOIN = " \u00B7 ";
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = line.find(JOIN, start);
    std::string_view part =
        line.substr(start, end == std::string_view::npos ? line.npos : end - start);
    // A lead-in sentence before the first figure ("Merit points in the score: items +67") may
    // wrap between its words; held whole, it is wider than a phone's card and breaks mid-number.
    if (size_t lead = part.rfind(": "); lead != std::string_view::npos) {
      // French sets a space before the colon: it stays with the word it follows.
      bool spaced = lead > 0 && part[lead - 1] == ' ';
      out += part.substr(0, spaced ? lead - 1 : lead);
      out += spaced ? "\u00A0: " : ": ";
      part.remove_prefix(lead + 2);
    }
    for (char c : part) {
      if (c == ' ')
        out += "\u00A0";
      else
        out += c;
    }
    if (end == std::string_view::npos) break;
    out += JOIN;
    start = end + JOIN.size();
  }
  return out;
}

bool result_short_wide(ui::Vec2 viewport, bool short_touch_landscape) {
  return (viewport.x >= 570 && viewport.y < 520) || short_touch_landscape;
}

}  // namespace result_rules

namespace {

// Every status the main controller and the competition controller put on the result card
// that is one whole sentence of the tables.
constexpr std::array<std::string_view, 9> STATUS_KEYS = {
    ResultRankStatus::SENDING, ResultRankStatus::SENT,    "COMP_SCORE_PENDING",
    "COMP_RUN_INVALID",        "COMP_VERIFY_UNAVAILABLE", "COMP_NETWORK_ERROR",
    "COMP_LOCAL_UNAVAILABLE",  "COMP_LOCAL_LOGIN",        "COMP_SCORE_LOCAL"};

}  // namespace

void ResultRankStatus::set(const std::string& message) {
  _message = message;
  _key.clear();
  if (message.empty()) return;
  for (std::string_view key : STATUS_KEYS) {
    std::string k(key);
    if (message == k || message == Localization::text(k)) {
      _key = std::move(k);
      return;
    }
  }
}

void ResultRankStatus::clear() {
  _message.clear();
  _key.clear();
}

std::string ResultRankStatus::text() const {
  return _key.empty() ? _message : Localization::text(_key);
}

}  // namespace velmor

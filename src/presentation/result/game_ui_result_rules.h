#pragma once
#include <string>
#include <string_view>

#include "engine/ui/rect2.h"

namespace velmor {

// The sizing rules of the screens around an attempt (the extra-order dialog, the pause card
// and the result screen), and the leaderboard status the result card shows. Pure, so the
// screens' rules are checked without a window.
namespace result_rules {

// The extra-order dialog: 40 px narrower than the screen, between 250 and 410 px.
float extra_order_dialog_width(float viewport_width);

// The pause card for a layout size: compact on a screen lower than 460 px (smaller margins
// and spacing, lower buttons, no note).
struct PauseCard {
  float width = 420;
  bool compact = false;
  float radius = 32;
  float padding = 26;
  float spacing = 12;
  float primary_height = 56;
  float button_height = 52;
  float primary_font = 20;
  float button_font = 17;
  bool note = true;
};
PauseCard pause_card(ui::Vec2 viewport);

// The result screen's short landscape: at least 570 wide and lower than 520, or the short
// touch landscape of the layout rules.
bool result_short_wide(ui::Vec2 viewport, bool short_touch_landscape);

// A wrapped line of figures ("Itens 2/3 · Vidas 3/3 · …") breaks only between its " · " parts,
// never between a label and its number: the spaces inside each part become no-break spaces
// (a lead-in ending in ": " keeps its own spaces).
std::string keep_parts_whole(std::string_view line);

}  // namespace result_rules

// The leaderboard line of the result card: the text the main controller hands over and the
// state it stands for. The controller's texts arrive translated; when one is a known status
// the key is kept, so the line reads right after a change of language and whether the score
// was confirmed does not depend on comparing translated texts.
class ResultRankStatus {
 public:
  // The status texts the controller sends, as translation keys.
  static constexpr std::string_view SENDING = "COMP_SCORE_SENDING";
  static constexpr std::string_view SENT = "COMP_SCORE_SENT";

  // A text as shown (or a key); the known statuses are recognised in the language in use.
  void set(const std::string& message);
  void clear();
  bool empty() const { return _message.empty(); }
  // The known status's key, or "" for any other text.
  const std::string& key() const { return _key; }
  // The text to show now: a known status in the current language, else the text as given.
  std::string text() const;
  // The controller confirmed the score (its "sent and verified" answer).
  bool confirmed() const { return _key == SENT; }

 private:
  std::string _message;
  std::string _key;
};

}  // namespace velmor

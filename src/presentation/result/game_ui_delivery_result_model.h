#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/ui/rect2.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

class VelmorSession;

// What the delivery result card reads of a finished attempt, taken once from the session so
// the card's rules can be checked without one.
struct DeliveryResultFacts {
  struct Criterion {
    std::string label;  // a session sentence (translated when shown)
    bool met = false;
    std::string detail;
  };

  bool won = false;
  std::string reason;  // the session's finishing sentence
  int stars = 0;
  std::vector<Criterion> criteria;
  int64_t official_score = 0;
  Json merit = Json::object();  // the merit breakdown; empty unless won in a map mode
  std::string pickup_before_impact;
  int64_t litres_left = 0;
  int64_t seconds_left = 0;  // rounded up
  int64_t items_found = 0;
  int64_t items_total = 0;
  int64_t lives = 0;
  int64_t max_lives = 3;
  int64_t orders_left = 0;
  bool delivery_window = false;  // the attempt was played in the delivery-window mode
  bool final_challenge = false;  // the level record's "challenge_is_final"

  static DeliveryResultFacts read(bool won, const std::string& reason,
                                  const VelmorSession& session);
};

// What each button of the card asks for.
enum class DeliveryResultAction { NEXT, RETRY, MAP, SHARE, REPLAY };

// Everything the card shows, decided from the facts and the screen: texts with their type,
// the buttons with their sizes, and the arrangement. Pure data; DeliveryResult draws it.
struct DeliveryResultModel {
  struct Line {
    std::string name;  // the label's node name
    // A whole translation key the label translates itself (and again after a change of
    // language), or a text already translated and filled.
    std::string text;
    bool key = false;
    float size = 14;  // as asked; the kit draws nothing below 14
    Color color = Toy::INK;
    bool bold = false;
    std::string tooltip;  // translated; empty for none
  };
  struct CriterionRow {
    Line mark;    // "★" when met, else "☆"; drawn before the label, two spaces apart
    Line label;   // the criterion, translated
    Line detail;  // right-aligned
    bool met = false;
  };
  struct Button {
    std::string name;
    std::string caption;  // a translation key
    std::string kind;     // kit button kind
    float font_size = 17;
    float min_height = 48;
    float side_margin = 28;
    DeliveryResultAction action = DeliveryResultAction::RETRY;
  };

  // Layout class: compact on a short-wide screen, or narrower than 390 or lower than 650.
  bool compact = false;
  // Short-wide screens put the criteria, statistics and status beside the main column.
  bool two_columns = false;
  float min_width = 560;

  Line title;
  std::optional<Line> reason;
  std::optional<Line> pickup_note;
  std::string score_caption = "RESULT_SHARE_SCORE";
  std::string score_value;
  float score_font_size = 0;  // 0 keeps the score band's own size
  Line star_line;
  Line criteria_heading;
  std::vector<CriterionRow> criteria;
  Line statistics;
  std::optional<Line> merit;
  Line status;  // the style of the rank status line; its text comes later

  Button primary;
  std::vector<Button> secondary;  // under the primary button
  bool secondary_side_by_side = false;
  std::vector<Button> actions;  // the last row: share and review

  // The criterion whose detail the card writes in litres and seconds.
  static constexpr const char* SPARE_CRITERION = "Sobra de recursos";
  // The merit line's numbers are points of the score, not counts (items +0 beside Items 3/3).
  static constexpr const char* MERIT_TOOLTIP =
      "Pontos de mérito que cada parte da entrega somou à pontuação (não são contagens).";
  // The criterion whose detail the card writes with the item word agreeing with the count, in
  // Portuguese too (the session's own sentence always says "itens").
  static constexpr const char* ITEMS_CRITERION = "Todos os itens";
  static constexpr const char* ITEMS_DETAIL = "RESULT_ITEMS_DETAIL";
  // The reason a win does not repeat.
  static constexpr const char* PLAIN_WIN_REASON = "Entrega concluída!";

  static DeliveryResultModel make(const DeliveryResultFacts& facts, ui::Vec2 viewport,
                                  bool short_wide, bool replay_available, bool headless);
  static bool compact_for(ui::Vec2 viewport, bool short_wide);
  // "★" per star, then "☆" up to five.
  static std::string star_text(int stars);

  // Every button in screen order.
  std::vector<const Button*> buttons() const;
  const Button* button_for(DeliveryResultAction action) const;
};

}  // namespace velmor

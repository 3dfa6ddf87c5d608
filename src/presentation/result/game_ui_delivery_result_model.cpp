/*
 * Decides what the result card says and offers, without touching a control. `read` copies an
 * attempt out of the session into plain facts, and `make` turns those facts and the screen's
 * measures into lines, criteria rows and sized buttons. Texts translated here stay in the language
 * of the moment, while lines marked as keys can follow a later change. Labels and reasons are
 * compared with fixed Portuguese sentences, so those comparisons use the text before translation.
 */
#include "presentation/result/game_ui_delivery_result_model.h"

#include <algorithm>
#include <cmath>

#include "domain/fuel_presentation.h"
#include "domain/game_session.h"
#include "engine/core/text_util.h"
#include "presentation/result/game_ui_result_rules.h"
#include "presentation/ui/localization.h"

namespace velmor {

namespace {

using Model = DeliveryResultModel;

// The win's title green: the kit's leaf, darkened so it reads on the cream card.
constexpr Color WIN_GREEN{0.30f, 0.47f, 0.17f, 1.0f};
// The star of a met criterion: the kit's sun, deep enough to read on cream.
constexpr Color MARK_GOLD{0.80f, 0.52f, 0.05f, 1.0f};
// Met criteria and the pickup note.
constexpr Color MET_GREEN{0.24f, 0.45f, 0.16f, 1.0f};

constexpr std::string_view JOIN = " \u00B7 ";

Model::Line text_line(std::string name, std::string text, bool key, float size, Color color,
                      bool bold) {
  Model::Line l;
  l.name = std::move(name);
  l.text = std::move(text);
  l.key = key;
  l.size = size;
  l.color = color;
  l.bold = bold;
  return l;
}

Model::Button action_button(std::string name, std::string caption, std::string kind, float font,
                            float height, float margin, DeliveryResultAction action) {
  Model::Button b;
  b.name = std::move(name);
  b.caption = std::move(caption);
  b.kind = std::move(kind);
  b.font_size = font;
  b.min_height = height;
  b.side_margin = margin;
  b.action = action;
  return b;
}

std::string filled(const std::string& key, const std::vector<text::FillArg>& args) {
  return text::fill(Localization::text(key), args);
}

}  // namespace

// ---------------------------------------------------------------- facts

DeliveryResultFacts DeliveryResultFacts::read(bool won, const std::string& reason,
                                              const VelmorSession& session) {
  DeliveryResultFacts f;
  f.won = won;
  f.reason = reason;
  Json evaluation = VelmorSession::evaluate_stars(&session);
  // Clamped while still 64 bits wide, so the cast to int cannot overflow; a missing entry counts
  // as no stars.
  f.stars = static_cast<int>(std::clamp<int64_t>(json::get_int(evaluation, "stars", 0), 0, 5));
  for (const Json& c : json::get_array(evaluation, "criteria")) {
    if (!c.is_object()) continue;
    f.criteria.push_back(
        {json::get_text(c, "label"), json::get_bool(c, "met"), json::get_text(c, "detail")});
  }
  f.official_score = session.official_score();
  Json merit = session.score_summary();
  // Anything but an object becomes an empty one, which is how `make` knows to leave out the merit
  // line.
  f.merit = merit.is_object() ? std::move(merit) : Json::object();
  f.pickup_before_impact = session.pickup_before_impact();
  f.litres_left = FuelUI::litres(session.fuel(), session.fuel_steps_used());
  // Rounded up after negatives are cut to zero: 12.3 shows as 13, and -0.5 as 0.
  f.seconds_left = static_cast<int64_t>(std::ceil(std::max(0.0, session.seconds_left())));
  f.items_found = session.collectibles_found();
  f.items_total = session.collectible_total();
  f.lives = session.lives();
  f.max_lives = VelmorSession::MAX_LIVES;
  f.orders_left = session.orders_left();
  f.delivery_window = session.game_mode() == GameMode::DELIVERY_WINDOW;
  f.final_challenge = json::get_bool(session.level(), "challenge_is_final");
  return f;
}

// ---------------------------------------------------------------- the model

bool DeliveryResultModel::compact_for(ui::Vec2 viewport, bool short_wide) {
  // The limits themselves still count as regular: 390 by 650 is not compact, 389 by 650 is.
  return short_wide || viewport.x < 390 || viewport.y < 650;
}

// Clamped, so the text has five stars for any input: 3 gives three full and two hollow, 7 gives
// five full. Each star takes several bytes in UTF-8, so the string's size is not five.
std::string DeliveryResultModel::star_text(int stars) {
  int full = std::clamp(stars, 0, 5);
  std::string out;
  for (int i = 0; i < 5; ++i) out += i < full ? "\u2605" : "\u2606";
  return out;
}

DeliveryResultModel DeliveryResultModel::make(const DeliveryResultFacts& f, ui::Vec2 viewport,
                                              bool short_wide, bool replay_available,
                                              bool headless) {
  Model m;
  const bool compact = compact_for(viewport, short_wide);
  m.compact = compact;
  // Follows the short-wide flag, not `compact`: a narrow upright screen is compact and still gets
  // one column.
  m.two_columns = short_wide;
  // Leaves 28 units of the screen's width free, up to the cap: 360 gives 332, a wide screen
  // without the flag 560. A viewport under 28 gives 0 rather than a negative width.
  m.min_width = std::max(0.0f, std::min(short_wide ? 720.0f : 560.0f, viewport.x - 28));
  auto pick = [compact](float regular, float small) { return compact ? small : regular; };

  // ---- title, reason, pickup note
  m.title = text_line("ResultTitle", f.won ? "Entregue!" : "Não chegou desta vez", true,
                      pick(34, 28), f.won ? WIN_GREEN : Toy::TERRACOTTA_DARK, true);
  // On a win the title already says what the plain sentence would; a win with another reason still
  // shows it.
  if (!f.reason.empty() && !(f.won && f.reason == PLAIN_WIN_REASON))
    m.reason = text_line("ResultReason", Localization::message(f.reason), false, pick(16, 14),
                         Toy::INK, false);
  if (!f.won && !f.pickup_before_impact.empty())
    m.pickup_note = text_line("ResultPickupNote", Localization::message(f.pickup_before_impact),
                              false, pick(15, 13), MET_GREEN, true);

  // ---- score and stars
  m.score_value = std::to_string(f.official_score);
  // Counts characters: 99999 keeps the band's own size, 100000 is drawn at 32, or 25 when compact.
  if (m.score_value.size() > 5) m.score_font_size = pick(32, 25);
  // A loss shows five hollow stars whatever the evaluation gave, though single criteria below can
  // still be marked as met.
  m.star_line =
      text_line("ResultStars", star_text(f.won ? f.stars : 0), false, pick(23, 19), Toy::SUN, true);

  // ---- criteria
  m.criteria_heading =
      text_line("ResultCriteriaHeading", "CRITÉRIOS DE ESTRELAS", true, 12, Toy::INK_SOFT, true);
  const float row_size = pick(14, 13);
  for (const DeliveryResultFacts::Criterion& c : f.criteria) {
    CriterionRow row;
    // Fuel and time left over count only on arrival: a van that crashed with a full tank has
    // nothing to spare.
    row.met = c.met && (f.won || c.label != SPARE_CRITERION);
    std::string detail;
    // The labels are matched by their exact Portuguese wording. One that matches neither constant
    // falls through to the session's own detail text.
    if (c.label == SPARE_CRITERION) {
      detail = text::fill(Localization::text("%d L · %d s"), {f.litres_left, f.seconds_left});
    } else if (c.label == ITEMS_CRITERION) {
      // The total picks the plural form, and both numbers go in afterwards: 1 of 3 uses the form
      // for 3.
      detail = text::fill(Localization::plural(ITEMS_DETAIL, f.items_total),
                          {f.items_found, f.items_total});
    } else {
      detail = Localization::message(c.detail);
    }
    row.mark = text_line("CriterionMark", row.met ? "\u2605" : "\u2606", false, row_size,
                         row.met ? MARK_GOLD : Toy::INK_SOFT, true);
    row.label = text_line("CriterionLabel", Localization::message(c.label), false, row_size,
                          row.met ? Toy::INK : Toy::INK_SOFT, row.met);
    row.detail = text_line("CriterionDetail", std::move(detail), false, row_size,
                           row.met ? MET_GREEN : Toy::INK_SOFT, row.met);
    m.criteria.push_back(std::move(row));
  }

  // ---- statistics and merit
  m.statistics =
      text_line("ResultStatistics",
                result_rules::keep_parts_whole(
                    filled("RESULT_DELIVERY_STATS", {f.items_found, f.items_total, f.lives,
                                                     f.max_lives, f.litres_left, f.orders_left})),
                false, row_size, Toy::INK, false);
  if (!f.merit.empty()) {
    // A factor missing from the breakdown reads as 0, so the pattern below still gets its five
    // values.
    auto part = [&](const char* key) { return json::get_int(f.merit, key, 0); };
    std::string merit =
        filled("COMP_PERFORMANCE_FACTORS",
               {part("items"), part("safety"), part("orders"), part("route"), part("decision")});
    // Pace first, then the window's timing points.
    if (f.merit.contains("pace"))
      merit += std::string(JOIN) + filled("COMP_SCORE_PACE", {part("pace")});
    if (f.delivery_window)
      merit += std::string(JOIN) + filled("COMP_SCORE_WINDOW_BONUS", {part("timing")});
    m.merit = text_line("ResultMerit", result_rules::keep_parts_whole(merit), false, pick(13, 12),
                        Toy::INK_SOFT, false);
    m.merit->tooltip = Localization::text(MERIT_TOOLTIP);
  }
  m.status = text_line("RankedMapStatus", "", false, pick(15, 13), Toy::SEA_DARK, true);

  // ---- buttons
  const float primary_font = pick(19, 16), primary_height = pick(54, 48);
  const float primary_margin = pick(28, 14);
  float second_font = pick(17, 15), second_height = pick(48, 44), second_margin = pick(28, 14);
  // Two secondary buttons then share half a card: of a 338-wide column, the gap of 8 leaves 165
  // each, hence the smaller type and margins. A loss has one secondary button and keeps the larger
  // ones.
  if (f.won && short_wide) {
    second_font = 13;
    second_margin = 8;
  }
  if (f.won) {
    // The last challenge changes the caption alone; the action stays NEXT, so whoever handles it
    // has to tell the two apart.
    m.primary = action_button(
        "ResultNext", f.final_challenge ? "VOLTAR AOS DESAFIOS" : "PRÓXIMA ENTREGA", "primary",
        primary_font, primary_height, primary_margin, DeliveryResultAction::NEXT);
    m.secondary.push_back(action_button("ResultRetry", "TENTAR NOVAMENTE", "soft", second_font,
                                        second_height, second_margin, DeliveryResultAction::RETRY));
    m.secondary.push_back(action_button("ResultMap", "ESCOLHER MAPA", "soft", second_font,
                                        second_height, second_margin, DeliveryResultAction::MAP));
    m.secondary_side_by_side = short_wide;
  } else {
    // After a loss the retry moves up to the primary place under the same node name, and NEXT is
    // not offered at all.
    m.primary = action_button("ResultRetry", "TENTAR NOVAMENTE", "primary", primary_font,
                              primary_height, primary_margin, DeliveryResultAction::RETRY);
    m.secondary.push_back(action_button("ResultMap", "ESCOLHER MAPA", "soft", second_font,
                                        second_height, second_margin, DeliveryResultAction::MAP));
  }
  const float action_font = pick(16, 13), action_height = pick(48, 44);
  const float action_margin = pick(20, 10);
  // Sharing needs a win and a run that is not headless; the review below depends on its flag
  // alone, so it can follow a loss too.
  if (f.won && !headless)
    m.actions.push_back(action_button("ShareDeliveryResult", "RESULT_SHARE", "soft", action_font,
                                      action_height, action_margin, DeliveryResultAction::SHARE));
  if (replay_available)
    m.actions.push_back(action_button("ReviewCollisionResult", "REVER TENTATIVA", "soft",
                                      action_font, action_height, action_margin,
                                      DeliveryResultAction::REPLAY));
  return m;
}

// The pointers lead into this model, so they hold just as long as it lives and its button lists do
// not change.
std::vector<const DeliveryResultModel::Button*> DeliveryResultModel::buttons() const {
  std::vector<const Button*> out{&primary};
  for (const Button& b : secondary) out.push_back(&b);
  for (const Button& b : actions) out.push_back(&b);
  return out;
}

// The returned pointer outlives the temporary list because it points at the model's own button;
// null means the card does not offer the action.
const DeliveryResultModel::Button* DeliveryResultModel::button_for(
    DeliveryResultAction action) const {
  for (const Button* b : buttons())
    if (b->action == action) return b;
  return nullptr;
}

}  // namespace velmor

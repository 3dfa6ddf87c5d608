/*
 * Turns the state of a VelmorSession into display-ready texts, colours, warning flags and bar
 * values, reading the session through const references and keeping no state between calls. The
 * session's sentences arrive as Portuguese source text, so tests on their wording run on that raw
 * form, before Localization translates them. OrderPreview supplies the planned steps behind both
 * the queue line and the planning hints, and FuelUI turns stored fuel and steps into litres.
 * Title, feedback and window texts follow the number of stops reached. There is no clock here: the
 * caller says through event_fresh whether an event is still new.
 */
#include "presentation/play/game_ui_gameplay_hud.h"

#include <algorithm>
#include <cmath>

#include "domain/fuel_presentation.h"
#include "domain/game_session.h"
#include "domain/order_preview.h"
#include "domain/session_values.h"
#include "domain/stop_letters.h"
#include "engine/core/text_util.h"
#include "engine/ui/text_layout.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::play_hud {

namespace {

using text::fill;

// A translated text, its template filled with the values (the translation checker reads the
// keys given here).
std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  // Without arguments the text skips fill, so its placeholders survive. title_parts needs this to
  // find "%s" in the translated OneShot template.
  return args.empty() ? Localization::text(key) : fill(Localization::text(key), args);
}

// A countdown shows 5 for 4.2 seconds left and reaches 0 only when the time is up. The small
// subtraction absorbs floating-point noise, so 7.0000000001 gives 7 and not 8.
int64_t rounded_up(double seconds) { return static_cast<int64_t>(std::ceil(seconds - 1e-9)); }

bool has_checkpoints(const VelmorSession& s) {
  const Json& stops = json::get_array(s.level(), "checkpoints");
  return stops.is_array() && !stops.empty();
}

// The clock's full length for the time bar and the red warning.
double clock_length(const VelmorSession& s) {
  // A level without "seconds" falls back to 35. In TIME_ATTACK that becomes 35 × 0.65 = 22.75, so
  // time_metric turns red at 22.75 × 0.2 = 4.55 seconds.
  double seconds = session_values::real_field(s.level(), "seconds", 35.0);
  if (s.game_mode() == GameMode::TIME_ATTACK) seconds *= 0.65;
  // The result becomes bar_max in time_metric, so it must stay above zero even for a level that
  // gives zero or negative seconds.
  return std::max(1.0, seconds);
}

// Builds the part the metrics share. The bar stays hidden and the tooltip empty unless the caller
// fills them in afterwards.
Metric plain(std::string text, bool warning, Color warn, Color normal) {
  Metric m;
  m.text = std::move(text);
  m.warning = warning;
  m.color = warning ? warn : normal;
  return m;
}

Metric score_metric(const VelmorSession& s) {
  int64_t score = s.official_score();
  Metric m = plain(std::to_string(score), score <= 250, Color::from_rgb24(0xFF8A7A),
                   Color::from_rgb24(0xFF8AC2));
  m.tooltip = tr("COMP_SCORE_IN_PROGRESS");
  return m;
}

Metric fuel_metric(const VelmorSession& s) {
  int64_t litres = FuelUI::litres(s.fuel(), s.fuel_steps_used());
  // The text counts litres, but the warning tests the stored fuel units, so its threshold does not
  // move with the steps already driven.
  Metric m = plain(tr("%d L", {litres}), s.fuel() <= 1, Color::from_rgb24(0xFF8A7A),
                   Color::from_rgb24(0xFFAE57));
  m.bar_shown = true;
  m.bar_value = static_cast<double>(litres);
  // The full bar is the level's initial litres, raised to the current amount when pickups have
  // taken the tank above it: 40 at the start and 52 now gives a maximum of 52. The floor of 1
  // keeps the range from being empty.
  m.bar_max = static_cast<double>(
      std::max(std::max<int64_t>(1, FuelUI::initial_litres(s.level())), litres));
  m.bar_fill = FUEL_BAR;
  return m;
}

Metric orders_metric(const VelmorSession& s, bool mobile_layout) {
  // A negative count is shown as none left, and both the text and the warning use the clamped
  // value.
  int left = std::max(0, s.orders_left());
  std::string text;
  if (mobile_layout) {
    text = "×" + std::to_string(left);
  } else {
    // Hollow dots fill up to the mode's cap, so with a cap of 3 and 2 orders left the text is
    // "●●○". If more orders are left than the cap, the second loop adds nothing and all the full
    // dots still show.
    int most = s.game_mode() == GameMode::ONESHOT ? 1 : VelmorSession::MAX_ORDERS;
    for (int i = 0; i < left; ++i) text += "●";
    for (int i = left; i < most; ++i) text += "○";
  }
  return plain(text, left <= 1, Color::from_rgb24(0xB99BFF), Color::from_rgb24(0x7DE8DE));
}

Metric time_metric(const VelmorSession& s) {
  const Color warn = Color::from_rgb24(0xFF736B), normal = Color::from_rgb24(0xD4F47A);
  // ECONOMY returns before the bar fields are set, so this chip has no mini bar and never warns.
  if (s.game_mode() == GameMode::ECONOMY) return plain("∞", false, warn, normal);
  double length = clock_length(s);
  bool low = s.seconds_left() <= length * LOW_TIME_SHARE;
  Metric m = plain(fill("%02ds", {rounded_up(std::max(0.0, s.seconds_left()))}), low, warn, normal);
  m.bar_shown = true;
  m.bar_value = std::max(0.0, s.seconds_left());
  m.bar_max = length;
  m.bar_fill = low ? TIME_BAR_LOW : TIME_BAR;
  return m;
}

Metric lives_metric(const VelmorSession& s) {
  return plain(std::to_string(s.lives()) + "/" + std::to_string(VelmorSession::MAX_LIVES),
               s.lives() <= 1, Color::from_rgb24(0xFF736B), Color::from_rgb24(0xFFD7DD));
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A sentence of the session that tells of a loss or a penalty.
bool warning_sentence(const std::string& raw) {
  // These are fragments of the Portuguese source sentences, so pass the raw text and not a
  // translation. The first mark is the typographic minus sign; an ASCII hyphen does not match it.
  for (std::string_view mark : {"−", "acabou", "bloqueou", "Armadilha!", "Colisão"})
    if (contains(raw, mark)) return true;
  return false;
}

// Judges the event by its type and kind rather than its wording, which works even when the line
// shows a shortened text. A hazard or trap warns whatever its kind.
bool warning_event(const VelmorSession& s) {
  const std::string& type = s.last_event_type();
  const std::string& kind = s.last_event_kind();
  return type == "collision" || type == "trap" || type == "hazard" || kind == "score_penalty" ||
         kind == "fuel_drain" || kind == "time_penalty";
}

// The gallons a fuel pickup's sentence names after " · +", when a positive whole number.
int64_t refill_gallons(const std::string& message) {
  // The sentence is searched as bytes, and the separator's length is taken in bytes too because
  // its dot takes more than one. "… · +3 gal" leaves "3" up to the next space; with no space after
  // it, the rest of the sentence is taken.
  size_t at = message.find(" · +");
  if (at == std::string::npos) return 0;
  size_t begin = at + std::string_view(" · +").size();
  size_t end = message.find(' ', begin);
  std::string number = message.substr(begin, end == std::string::npos ? end : end - begin);
  // At most nine digits are accepted, so stoll can neither throw nor overflow. Anything else gives
  // 0, which web_compact_event takes as "no amount found".
  if (number.empty() || number.size() > 9 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoll(number);
}

}  // namespace

Metric metric(const VelmorSession& session, std::string_view key, bool mobile_layout) {
  if (key == "score") return score_metric(session);
  if (key == "fuel") return fuel_metric(session);
  if (key == "orders") return orders_metric(session, mobile_layout);
  if (key == "time") return time_metric(session);
  // Any key other than the four above ends here, so a misspelt key shows the lives.
  return lives_metric(session);
}

std::string arrow_symbol(GridCell move) { return GameUiContext::_arrow_symbol(move); }

std::vector<std::string> queue_chips(const std::vector<GridCell>& queue) {
  std::vector<std::string> chips;
  for (size_t i = 0; i < queue.size();) {
    // Measures the run of equal moves starting at i. The end is always at least i + 1, so the
    // outer loop advances. Four → followed by two ↑ give "→×4", "↑", "↑".
    size_t end = i;
    while (end < queue.size() && queue[end] == queue[i]) ++end;
    size_t run = end - i;
    std::string arrow = arrow_symbol(queue[i]);
    if (run >= 3) {
      chips.push_back(arrow + "×" + std::to_string(run));
    } else {
      for (size_t k = 0; k < run; ++k) chips.push_back(arrow);
    }
    i = end;
  }
  return chips;
}

// The session's sentence on reaching a stop, which names the first one.
constexpr const char* REACHED_STOP_SENTENCE =
    "Ponto B alcançado. A próxima etapa vai de B a C. Prepare a nova ordem.";

std::string active_chip(GridCell move) { return "▶ " + arrow_symbol(move); }

// OneShot returns before the stops are looked at, so its title never carries a leg even on a map
// with checkpoints.
TitleParts title_parts(const VelmorSession& s) {
  TitleParts parts;
  parts.name = json::get_text(s.level(), "name");
  if (parts.name.empty()) parts.name = tr("Entrega");
  if (s.game_mode() == GameMode::ONESHOT) {
    // "%s · OneShot" as the table words it, the name where its placeholder stands.
    const std::string shaped = tr("%s · OneShot");
    // Text before the placeholder joins the name and text after it becomes the tail. A template
    // "OneShot: %s" with the name "Porto" gives the name "OneShot: Porto" and an empty tail.
    const size_t at = shaped.find("%s");
    // A translation that lost its placeholder still shows the name, with a fixed tail.
    if (at == std::string::npos) return {parts.name, " · OneShot"};
    parts.tail = shaped.substr(at + 2);
    parts.name = shaped.substr(0, at) + parts.name;
    return parts;
  }
  if (has_checkpoints(s)) {
    parts.tail = " · " + StopLetters::leg(s.reached_checkpoints().size(),
                                          json::get_array(s.level(), "checkpoints").size());
  }
  return parts;
}

std::string title(const VelmorSession& s) {
  TitleParts parts = title_parts(s);
  return parts.name + parts.tail;
}

std::string fitted_title(const ui::Font& font, float size, float width, const TitleParts& parts) {
  const std::string whole = parts.name + parts.tail;
  if (width <= 0 || font.string_width(whole, size) <= width) return whole;
  // Drop whole characters from the name's end until the cut name and the leg fit.
  std::vector<size_t> starts;
  // Collects the byte offset where each character starts, so that a cut never splits a UTF-8
  // sequence.
  text::for_each_code_point(parts.name, [&](char32_t, size_t at, size_t) { starts.push_back(at); });
  // Tries the longest cut first: "Porto" becomes "Port…", then "Por…", down to "…" alone, each
  // with the tail added. Trimming keeps a space from standing before the ellipsis.
  for (size_t keep = starts.size(); keep-- > 0;) {
    std::string cut = text::trim(parts.name.substr(0, starts[keep])) + "…" + parts.tail;
    if (font.string_width(cut, size) <= width) return cut;
  }
  // Not even one letter of the name: the leg on its own.
  const std::string dot = " · ";
  // The separator makes no sense without a name before it, so " · A → B" becomes "A → B". This
  // last resort is returned even if it is wider than the width.
  std::string leg = parts.tail.rfind(dot, 0) == 0 ? parts.tail.substr(dot.size()) : parts.tail;
  return leg.empty() ? "…" : leg;
}

Line queue_line(const VelmorSession& s) {
  Line line;
  line.color = QUEUE_LINE;
  if (s.phase() == SessionPhase::DRIVING) {
    line.text = tr("Em movimento");
  } else if (!s.queue().empty()) {
    // The count comes from the preview's steps, not from the queue's size. Adding it to the steps
    // already used gives the litres left after the order.
    int64_t planned = json::get_int(OrderPreview::inspect(s), "steps");
    int64_t litres = FuelUI::litres(s.fuel(), s.fuel_steps_used() + planned);
    // "1 move", "2 moves": the count chooses the table's form.
    line.text = fill(Localization::plural("FUEL_QUEUE", planned), {planned, planned, litres});
    line.tooltip = tr("FUEL_QUEUE_TOOLTIP", {planned, litres});
  } else {
    line.text = tr("0 mov");
  }
  return line;
}

// Spaces inside a piece become no-break while those of the separators stay ordinary, so a line can
// wrap only around the dots.
std::string pieces_held_whole(std::string_view line) {
  static constexpr std::string_view SEPARATOR = " · ";
  static constexpr std::string_view NO_BREAK = "\u00A0";
  std::string out;
  size_t from = 0;
  // The loop leaves through the break once no separator is found. The "<=" lets an empty line or
  // one ending in a separator pass through with a last empty piece.
  while (from <= line.size()) {
    size_t at = line.find(SEPARATOR, from);
    std::string_view piece = line.substr(from, at == std::string_view::npos ? at : at - from);
    // Going byte by byte is sound here, since a space byte never occurs inside a multi-byte UTF-8
    // character.
    for (char c : piece) {
      if (c == ' ')
        out.append(NO_BREAK);
      else
        out.push_back(c);
    }
    if (at == std::string_view::npos) break;
    out.append(SEPARATOR);
    from = at + SEPARATOR.size();
  }
  return out;
}

std::string delivery_window_caption(const Json& status) {
  std::string state = json::get_text(status, "state");
  int64_t remaining = rounded_up(json::get_real(status, "remaining_seconds"));
  if (state == "open") return tr("B aberto · fecha em %ds", {remaining});
  if (state == "closed") return tr("B fechado · abre em %ds", {remaining});
  if (state == "delivered") return tr("B confirmou a entrega");
  if (state == "missed") return tr("B fechou");
  return "";
}

// The items piece is always added, so the line is never empty. An empty window caption is left
// out, or it would leave a stray separator.
std::string status_line(const VelmorSession& s, const Json& window_status) {
  std::vector<std::string> pieces;
  if (window_status.is_object() && !window_status.empty()) {
    std::string caption = delivery_window_caption(window_status);
    if (!caption.empty()) pieces.push_back(caption);
  }
  pieces.push_back(
      tr("Itens %d/%d", {int64_t{s.collectibles_found()}, int64_t{s.collectible_total()}}));
  if (s.shield_charges() > 0) pieces.push_back(tr("Escudo ×%d", {int64_t{s.shield_charges()}}));
  if (s.obstacle_pass_charges() > 0)
    pieces.push_back(tr("Passe ×%d", {int64_t{s.obstacle_pass_charges()}}));
  if (s.multiplier_seconds() > 0)
    pieces.push_back(tr("Pontos ×2 · %ds", {rounded_up(s.multiplier_seconds())}));
  // Zero counts as a real limit and is shown; a negative value means there is none.
  if (s.next_order_limit() >= 0) pieces.push_back(tr("Limite: %d setas", {s.next_order_limit()}));
  std::string out;
  for (const std::string& piece : pieces) out += (out.empty() ? "" : "  ·  ") + piece;
  return out;
}

// Works in two channels: raw holds a sentence still to be translated, shown a finished text that
// wins over raw at the end. Waiting for delivery comes first, then the planning hints; with
// neither, the session's own feedback stands.
Line feedback_line(const VelmorSession& s, const Json& window_status, bool web_portrait,
                   bool event_fresh) {
  std::string raw = s.feedback();
  bool clipped = false;
  // The stop the order runs to: B on the first leg, then C, D, ... on a map with more stops. The
  // sentences name it as its badge does; the first leg keeps the session's own sentences.
  const size_t reached = s.reached_checkpoints().size();
  const std::string next_stop = StopLetters::letter(reached + 1);
  const bool first_leg = reached == 0;
  // Texts shown as they are, already translated and filled.
  std::string shown;
  // The session's sentence names B and C, which fits the first stop only. With two stops reached
  // it is reworded to say C was reached and the next leg runs from C to D.
  if (raw == REACHED_STOP_SENTENCE && reached > 1) {
    shown = tr("Ponto %s alcançado. A próxima etapa vai de %s a %s. Prepare a nova ordem.",
               {StopLetters::letter(reached), StopLetters::letter(reached), next_stop});
  }
  if (s.awaiting_delivery()) {
    raw = json::get_bool(s.level(), "delivery_window_at_goal")
              ? "Chegou antes da abertura. Aguarde no destino."
              : "Aguarde em B. Dá para preparar o próximo IR.";
  } else if (s.phase() == SessionPhase::PLANNING && has_checkpoints(s)) {
    // The branches below run from most to least pressing: the OneShot hint, arrows that would be
    // dropped, the window forecast, then the general hint. The first that applies wins.
    Json preview = OrderPreview::inspect(s);
    int64_t ignored = json::get_int(preview, "ignored");
    bool has_window = window_status.is_object() && !window_status.empty();
    if (s.game_mode() == GameMode::ONESHOT && s.queue().empty() && s.orders_left() > 0) {
      raw = "Planeje até o destino: B não encerra a ordem.";
    } else if (ignored > 0) {
      // The sentences about dropped arrows contain none of the marks warning_sentence looks for,
      // so this flag is what colours the line as a warning.
      clipped = true;
      if (first_leg) {
        raw = ignored == 1 ? "B encerra o IR. Uma seta será descartada."
                           : tr("B encerra o IR. %d setas serão descartadas.", {ignored});
      } else {
        shown = ignored == 1
                    ? tr("%s encerra o IR. Uma seta será descartada.", {next_stop})
                    : tr("%s encerra o IR. %d setas serão descartadas.", {next_stop, ignored});
      }
    } else if (has_window && json::get_bool(preview, "reaches_checkpoint")) {
      // Asks for the window's state at the tick of arrival instead of now. At tick 100, with 4
      // steps of 10 ticks each, that is tick 140. A state not handled below leaves raw as it was.
      int64_t arrival = s.sim_tick() + json::get_int(preview, "steps") * VelmorSession::STEP_TICKS;
      std::string state = json::get_text(s.delivery_window_status(arrival), "state");
      if (state == "open") {
        raw = "Saindo agora: previsão de chegar com B aberto.";
      } else if (state == "closed") {
        raw = "Saindo agora: previsão de esperar em B.";
      } else if (state == "missed") {
        clipped = true;
        raw = "Saindo agora: previsão de perder a última janela.";
      }
    } else if (json::get_bool(preview, "stop_at_b") && s.queue().empty() &&
               s.collision_count() == 0) {
      if (first_leg)
        raw = "B encerra o IR. Planeje a próxima ordem ao chegar.";
      else
        shown = tr("%s encerra o IR. Planeje a próxima ordem ao chegar.", {next_stop});
    }
  }

  Line line;
  const std::string& event = s.last_event_message();
  // By now a planning hint may have replaced raw. A fresh event still shows over it, while an
  // older one shows only as long as raw is the event's own sentence.
  if (web_portrait && !event.empty() && (event_fresh || raw == event)) {
    line.text = web_compact_event(s);
    std::string pickup = s.pickup_before_impact();
    // The visible text may be shortened, so the tooltip carries the full sentences, with the
    // pickup before the impact on a line of its own.
    line.tooltip = pickup.empty() ? "" : Localization::message(pickup) + "\n";
    line.tooltip += Localization::message(event);
    line.warning = warning_event(s);
  } else {
    line.text = shown.empty() ? Localization::message(raw) : shown;
    line.tooltip = line.text;
    // Tests raw and not the displayed text, because the marks are Portuguese and a translation
    // need not contain them.
    line.warning = clipped || warning_sentence(raw);
  }
  line.color = line.warning ? FEEDBACK_WARNING : VelmorUI::SUN;
  return line;
}

// Collisions are reduced to the lives left and fuel pickups to the amount gained; other events
// keep their full translated sentence.
std::string web_compact_event(const VelmorSession& s) {
  const std::string& message = s.last_event_message();
  if (s.last_event_type() == "collision") {
    return fill(Localization::plural("WEB_HUD_COLLISION", s.lives()),
                {int64_t{s.lives()}, int64_t{VelmorSession::MAX_LIVES}});
  }
  if (s.last_event_type() == "pickup" && s.last_event_kind() == "fuel") {
    // The sentence gives stored units and the HUD shows litres, hence the factor. When no amount
    // can be read, the full sentence is shown instead.
    if (int64_t gallons = refill_gallons(message); gallons > 0)
      return tr("WEB_HUD_FUEL", {gallons * FuelUI::PER_STORED_UNIT});
  }
  return Localization::message(message);
}

Toast event_toast(const VelmorSession& s) {
  Toast toast;
  toast.event_line = Localization::message(s.last_event_message());
  std::string pickup = s.pickup_before_impact();
  if (!pickup.empty()) toast.pickup_line = Localization::message(pickup);
  const std::string& type = s.last_event_type();
  // A barricade hazard shares the collision's colour and hold time, so this must be tested before
  // the general hazard branch below.
  bool collision = type == "collision" || (type == "hazard" && s.last_event_kind() == "barricade");
  if (type == "shield_block") {
    toast.color = TOAST_SHIELD;
  } else if (collision) {
    toast.color = TOAST_COLLISION;
  } else if (type == "trap" || type == "hazard") {
    toast.color = TOAST_HAZARD;
  } else {
    toast.color = TOAST_GOOD;
  }
  // A pickup line outranks the collision, since there are two lines to read: a collision with a
  // pickup keeps its collision colour but holds 2.45 seconds, not 1.65.
  toast.hold_seconds = !toast.pickup_line.empty() ? TOAST_HOLD_WITH_PICKUP
                       : collision                ? TOAST_HOLD_COLLISION
                                                  : TOAST_HOLD;
  return toast;
}

GoButton go_button(const VelmorSession& s, bool portrait) {
  GoButton go;
  // Disabling is decided apart from the caption. With an empty queue in planning the button still
  // reads as IR but cannot be pressed.
  go.disabled = s.awaiting_delivery() || s.phase() != SessionPhase::PLANNING || s.queue().empty() ||
                s.orders_left() <= 0;
  std::string caption = tr("IR  ▶"), short_form = caption;
  // Waiting is tested before driving and before the order count, so a waiting session with no
  // orders left still says it is waiting.
  if (s.awaiting_delivery()) {
    caption = tr("AGUARDE B");
    short_form = "B …";
  } else if (s.phase() == SessionPhase::DRIVING) {
    caption = tr("EM MOVIMENTO");
    short_form = "▶";
  } else if (s.orders_left() <= 0) {
    caption = tr("SEM IR");
    short_form = "0 IR";
  }
  go.caption = portrait ? short_form : caption;
  if (portrait) go.accessible_name = caption;
  return go;
}

LineFit fit_line(const ui::Font& font, std::string_view text, float width, float size, float floor,
                 int lines) {
  lines = std::max(1, lines);
  auto lines_at = [&](float at) {
    // A single line needs only its width measured. The 2 stands for "does not fit", not for a real
    // line count.
    if (lines == 1) return font.string_width(text, at) <= width ? 1 : 2;
    ui::TextLayoutParams p;
    p.font = &font;
    p.size = at;
    p.width = width;
    p.wrap = ui::AutowrapMode::WORD_SMART;
    ui::TextLayout layout;
    layout.build(p, text);
    return layout.line_count();
  };
  // No width yet (before the first layout): the full size, as built.
  if (width <= 0 || text.empty()) return {size, lines > 1};
  // With size 14 and floor 11 this tries 14, 13, 12 and 11 and takes the first that fits.
  for (float at = size; at >= floor; at -= 1)
    if (lines_at(at) <= lines) return {at, lines > 1};
  // Nothing fitted, so wrapping is turned on even for a one-line request, and the text may take
  // more lines than asked.
  return {floor, true};
}

}  // namespace velmor::play_hud

/*
 * Turns the state of a replay into the strings and the slider position its overlay shows. The
 * functions keep no state: what they return depends on their arguments alone and, for the caption,
 * on the translate callback. The caption picks its label by phase, lets an impact replace that
 * label, and adds the queue as arrows only while planning or driving.
 */
#include "presentation/review/attempt_replay_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text_util.h"
#include "presentation/ui/game_ui_context.h"

namespace velmor::replay_text {
namespace {

// Absorbs rounding in sums of frame times: 2.9995 s reads "0:03", and a position within a
// millisecond of the end counts as the end.
constexpr double MARGIN = 0.001;
constexpr size_t SHOWN_ARROWS = 8;
constexpr const char* SEPARATOR = "  ·  ";

std::string arrow(GridCell d) { return GameUiContext::_arrow_symbol(d); }

}  // namespace

std::string clock(double seconds) {
  // Negative times read as "0:00"; 75.4 gives 75 whole seconds, so "1:15".
  const long whole = long(std::floor(std::max(0.0, seconds) + MARGIN));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
  return buffer;
}

std::string clock_pair(double elapsed, double duration) {
  return clock(elapsed) + " / " + clock(duration);
}

std::string speed(double value) {
  if (value < 1.0) return "\u00BD\u00D7";
  return std::to_string(int(value)) + "\u00D7";
}

std::string play(double elapsed, double duration, bool paused) {
  // Tested before the pause, so a replay paused at its end offers the restart. An empty duration
  // counts as ended too.
  if (elapsed >= duration - MARGIN) return "REVER";
  return paused ? "CONTINUAR" : "PAUSAR";
}

double progress(double elapsed, double duration) {
  return duration > 0.0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0.0;
}

Caption caption(const ReplaySample& sample,
                const std::function<std::string(const std::string&)>& translate) {
  const SessionPhase phase = sample.left.phase;
  std::string label;
  switch (phase) {
    case SessionPhase::PLANNING:
      label = translate("Planejamento");
      break;
    case SessionPhase::DRIVING:
      label = text::fill(translate("IR %d"), {int64_t(sample.order)});
      break;
    case SessionPhase::WON:
      label = translate("Entregue!");
      break;
    case SessionPhase::LOST:
      label = translate("Fim da tentativa");
      break;
    default:
      label = translate(std::string(phase_name(phase)));
      break;
  }
  Caption out;
  out.impact = sample.impact.has_value();
  out.text = translate("Replay  ·  ") +
             (out.impact ? translate("Impacto: ") + translate(sample.impact->kind) : label);
  // Phases other than these two, and impacts, end here with no arrows.
  if (out.impact || (phase != SessionPhase::PLANNING && phase != SessionPhase::DRIVING)) {
    return out;
  }
  std::string arrows;
  const auto add = [&](const std::string& piece) {
    if (!arrows.empty()) arrows += " ";
    arrows += piece;
  };
  if (!sample.left.active.is_zero()) add(arrow(sample.left.active));
  const auto& queue = sample.left.queue;
  for (size_t i = 0; i < std::min(queue.size(), SHOWN_ARROWS); ++i) add(arrow(queue[i]));
  // With 11 queued arrows, eight are drawn and "+3" follows; the active arrow is not part of that
  // count.
  if (queue.size() > SHOWN_ARROWS) add("+" + std::to_string(queue.size() - SHOWN_ARROWS));
  if (!arrows.empty()) out.text += SEPARATOR + arrows;
  return out;
}

}  // namespace velmor::replay_text

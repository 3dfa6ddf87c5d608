/*
 * Turns the state of an endless run into the strings of its HUD, through static functions that
 * read the run and change nothing in it. Displayed text is looked up by key in the current
 * language and then filled with numbers; some keys are the Portuguese wording itself. The loss and
 * reinforcement functions return keys instead, which the caller has to translate. caption() words
 * a single event, and summary() collects the captions of a whole step.
 */
#include "presentation/endless/endless_texts.h"

#include <algorithm>
#include <cmath>

#include "domain/endless/endless_modifiers.h"
#include "engine/core/text_util.h"
#include "presentation/endless/endless_frames.h"
#include "presentation/ui/localization.h"

namespace velmor {

namespace {

std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

bool has_event(const EndlessRun& run, const std::string& event) {
  return std::find(run.step_events.begin(), run.step_events.end(), event) != run.step_events.end();
}

struct ModifierKeys {
  // A reference, not a copy: the bound string has to live as long as the static table in
  // modifier_title().
  const std::string& id;
  const char* title;
};

}  // namespace

std::string EndlessTexts::status(int64_t score, int deliveries) {
  // The wording is also the lookup key, so changing it here means changing the translations' key
  // too.
  return tr("%d pts · Entregas %d", {score, int64_t{deliveries}});
}

std::string EndlessTexts::seed(int64_t seed) { return tr("Semente %d", {seed}); }

std::string EndlessTexts::fuel(const EndlessRun& run) {
  return tr("Combustível %d/%d · Van %d/%d · Carga %d",
            {int64_t{run.fuel}, int64_t{run.fuel_capacity()}, int64_t{run.integrity},
             int64_t{EndlessRun::MAX_INTEGRITY}, int64_t{run.cargo}});
}

bool EndlessTexts::fuel_warning(const EndlessRun& run) {
  // Low fuel is an absolute amount, whatever the tank's capacity; the last point of integrity
  // tints the line even with a full tank.
  return run.fuel <= FUEL_WARNING || run.integrity == 1;
}

int EndlessTexts::timer_seconds(double decision_left) {
  // Rounding up keeps 0 for time that has run out: 0.1 left shows 1, and -0.3 is held at 0.
  return static_cast<int>(std::max(0.0, std::ceil(decision_left)));
}

std::string EndlessTexts::timer(const EndlessRun& run) {
  const int64_t seconds = timer_seconds(run.decision_left);
  if (!run.continuous) return tr("Tempo %d s", {seconds});
  // Only a continuous run replaces the number while driving; a classic run keeps showing its
  // seconds.
  if (run.driving) return tr("ENDLESS_RESERVE_PAUSED");
  return tr("ENDLESS_CONTINUOUS_TIMER", {seconds});
}

bool EndlessTexts::timer_warning(const EndlessRun& run) {
  if (run.driving) return false;
  const int limit = run.continuous ? CONTINUOUS_TIMER_WARNING : CLASSIC_TIMER_WARNING;
  // Compares the rounded seconds, so the tint changes together with the number shown: in a classic
  // run 5.0 warns, while 5.1 shows 6 and does not.
  return timer_seconds(run.decision_left) <= limit;
}

std::string EndlessTexts::distance(int cells) {
  if (cells < 0) return "—";
  // The count is used twice, first to pick the singular or plural form and then to fill it; 0 is a
  // real distance and gets a number.
  return text::fill(Localization::plural("%d casas", cells), {int64_t{cells}});
}

std::string EndlessTexts::radar(const EndlessRun::Radar& radar) {
  return tr("ENDLESS_RADAR_TARGETS",
            {distance(radar.delivery), distance(radar.fuel), distance(radar.item)});
}

// Screen y grows downwards, so a step of -1 in y points up. Only exact unit steps match: (2, 0)
// gives "".
std::string EndlessTexts::arrow(const glm::ivec2& s) {
  if (s == glm::ivec2(-1, 0)) return "←";
  if (s == glm::ivec2(1, 0)) return "→";
  if (s == glm::ivec2(0, -1)) return "↑";
  if (s == glm::ivec2(0, 1)) return "↓";
  return "";
}

std::string EndlessTexts::queue(const std::vector<EndlessCell>& commands, bool horizontal) {
  if (commands.empty()) return "·";
  std::string out;
  for (const EndlessCell& move : commands) {
    if (!out.empty()) out += "  ";
    // Queued moves are stored in canonical directions and turned to the map's axis here, so that
    // the arrows match what the player sees.
    out += arrow(EndlessFrames::from_canonical(move, horizontal));
  }
  return out;
}

std::string EndlessTexts::default_hint(const EndlessRun& run) {
  // A used shield no longer counts as an active reinforcement, so the hint falls back to the
  // driving or planning text.
  const bool spent_shield = run.modifier == EndlessModifiers::SHIELD && !run.shield_available;
  if (!run.modifier.empty() && !spent_shield)
    return tr("ENDLESS_MOD_ACTIVE", {Localization::text(modifier_title(run.modifier))});
  if (run.continuous)
    return tr(run.driving ? "ENDLESS_CONTINUOUS_DRIVE" : "ENDLESS_CONTINUOUS_WAIT");
  return tr(run.driving ? "ENDLESS_DRIVE_HINT" : "ENDLESS_PLAN_HINT");
}

// Amounts come from the run as it stands now, so the caption has to be made before a later step
// changes the award or the fuel.
std::string EndlessTexts::caption(const std::string& event, const EndlessRun& run) {
  if (event == "delivery") {
    // Under fuel pressure a delivery may only top the tank up: say how full it is then.
    if (!run.last_delivery_full)
      return tr("ENDLESS_DELIVERY_TOPPED_UP",
                {run.last_award, int64_t{run.fuel}, int64_t{run.fuel_capacity()}});
    return tr("Entrega +%d · tanque cheio", {run.last_award});
  }
  if (event == "parcel") return tr("ENDLESS_PARCEL_NOTICE");
  if (event == "pothole")
    return tr("Buraco · −%d de combustível extra", {int64_t{run.pothole_cost()}});
  if (event == "barricade") return tr("ENDLESS_BARRICADE_NOTICE");
  if (event == "traffic") return tr("ENDLESS_TRAFFIC_HIT");
  if (event == "shield") return tr("ENDLESS_MOD_SHIELD_USED");
  if (event == "fuel") return tr("ENDLESS_FUEL_NOTICE");
  if (event == "time")
    return tr(run.continuous ? "ENDLESS_CONTINUOUS_TIME_NOTICE" : "ENDLESS_TIME_NOTICE");
  return "";
}

std::string EndlessTexts::sounding_event(const EndlessRun& run) {
  // The list order is the priority: a step with both "shield" and "traffic" sounds as traffic.
  for (const char* hit : {"traffic", "barricade", "shield"})
    if (has_event(run, hit)) return hit;
  return run.last_event;
}

std::string EndlessTexts::summary(const EndlessRun& run) {
  std::vector<std::string> events = run.step_events;
  // With no step events recorded, the run's last event stands in, so its caption still appears.
  if (events.empty() && !run.last_event.empty()) events.push_back(run.last_event);
  std::vector<std::string> lines;
  for (const std::string& event : events) {
    std::string line = caption(event, run);
    // Duplicates are found by finished text, not by event name, so two potholes in one step give
    // one line; events without a caption are skipped.
    if (line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end()) continue;
    lines.push_back(std::move(line));
  }
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

double EndlessTexts::summary_hold(const EndlessRun& run) {
  // Counts raw events, before the summary drops repeats: two potholes show one line but still get
  // the longer hold.
  return run.step_events.size() > 1 ? LONG_SUMMARY_HOLD : SUMMARY_HOLD;
}

std::string EndlessTexts::loss_title(const std::string& reason) {
  if (reason == "damage") return "ENDLESS_LOST_DAMAGE";
  if (reason == "time") return "ENDLESS_LOST_TIME";
  // Any reason other than damage or time, an unknown one included, ends up here.
  return "ENDLESS_LOST_FUEL";
}

std::string EndlessTexts::modifier_title(const std::string& id) {
  static const ModifierKeys keys[] = {{EndlessModifiers::TANK, "ENDLESS_MOD_TANK"},
                                      {EndlessModifiers::BUFFER, "ENDLESS_MOD_BUFFER"},
                                      {EndlessModifiers::SHIELD, "ENDLESS_MOD_SHIELD"},
                                      {EndlessModifiers::TIRES, "ENDLESS_MOD_TIRES"},
                                      {EndlessModifiers::REPAIR, "ENDLESS_MOD_REPAIR"}};
  for (const ModifierKeys& k : keys)
    if (k.id == id) return k.title;
  return "";
}

std::string EndlessTexts::modifier_description(const std::string& id, bool continuous) {
  const std::string title = modifier_title(id);
  // Stops an unknown id from producing the bare key "_DESC".
  if (title.empty()) return "";
  std::string key = title + "_DESC";
  // The suffix goes after "_DESC", giving "ENDLESS_MOD_BUFFER_DESC_CONTINUOUS"; the other
  // reinforcements use one description in both variants.
  if (continuous && id == EndlessModifiers::BUFFER) key += "_CONTINUOUS";
  return key;
}

}  // namespace velmor

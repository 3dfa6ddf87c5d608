#pragma once
// Every text the endless screen's HUD writes from a run: the status, fuel, timer, radar, queue
// and hint lines, the captions of the run's events and their summary, the loss titles and the
// names of the reinforcements. Translated and filled in the current language; pure otherwise.

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "domain/endless/endless_block.h"
#include "domain/endless/endless_run.h"

namespace velmor {

class EndlessTexts {
 public:
  EndlessTexts() = delete;

  static constexpr double SUMMARY_HOLD = 2.1;
  static constexpr double LONG_SUMMARY_HOLD = 2.6;
  static constexpr int FUEL_WARNING = 4;
  static constexpr int CLASSIC_TIMER_WARNING = 5;
  static constexpr int CONTINUOUS_TIMER_WARNING = 2;

  // "%d pts · Entregas %d" and the chooser's "Semente %d".
  static std::string status(int64_t score, int deliveries);
  static std::string seed(int64_t seed);

  static std::string fuel(const EndlessRun& run);
  static bool fuel_warning(const EndlessRun& run);

  // The decision time shown: taken up to the next whole second, never below 0.
  static int timer_seconds(double decision_left);
  static std::string timer(const EndlessRun& run);
  static bool timer_warning(const EndlessRun& run);

  // "%d casas", or "—" for none (a negative distance).
  static std::string distance(int cells);
  static std::string radar(const EndlessRun::Radar& radar);

  // The screen arrow of a screen step ("←", "↑", "↓", "→"; "" for anything else).
  static std::string arrow(const glm::ivec2& screen_step);
  // The queued moves as screen arrows two spaces apart; "·" when nothing is queued.
  static std::string queue(const std::vector<EndlessCell>& commands, bool horizontal);

  // The hint line while playing without a transient message.
  static std::string default_hint(const EndlessRun& run);

  // The caption of one event of the run ("" when it has none).
  static std::string caption(const std::string& event, const EndlessRun& run);
  // The event whose sound plays for the run's last step: a hit or a shield before anything else.
  static std::string sounding_event(const EndlessRun& run);
  // The step's events as captions, each once, one per line.
  static std::string summary(const EndlessRun& run);
  static double summary_hold(const EndlessRun& run);

  // The result card's title key for a loss reason.
  static std::string loss_title(const std::string& reason);

  // The title key of a reinforcement ("" for an unknown id) and its description key (the
  // non-stop text of the time buffer in a non-stop run).
  static std::string modifier_title(const std::string& id);
  static std::string modifier_description(const std::string& id, bool continuous);
};

}  // namespace velmor

#pragma once
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "presentation/result/game_ui_delivery_result.h"
#include "presentation/review/replay_frame.h"

namespace velmor {

// What the replay screen hosts over the hidden result screen: a full-screen layer that takes
// every pointer event over it and reports the player's replay controls. The attempt review's
// overlay (AttemptReplayView) implements it and draws the controls; tests hand in their own.
class AttemptReplayLayer : public ui::Control {
 public:
  static constexpr const char* NAME = "CollisionReplayOverlay";

  explicit AttemptReplayLayer(std::string name = NAME);

  // Builds the controls once: `has_order` offers the jump to the last order, `allow_follow`
  // the follow-van camera (outside the web presentation).
  virtual void build(bool has_order, const DeliveryResult::ButtonFactory& button_factory,
                     bool allow_follow) = 0;
  virtual void set_following_car(bool active) = 0;
  // The instant of playback shown, with the playback position and duration (seconds of
  // playback), the speed and whether playback is paused.
  virtual void update_frame(const ReplaySample& sample, double elapsed, double duration,
                            double speed, bool paused) = 0;

  Signal<> closed;
  Signal<double> seeked;  // progress fraction, 0 to 1
  Signal<> pause_requested;
  Signal<> speed_requested;
  Signal<> last_order_requested;
  Signal<> camera_requested;
};

}  // namespace velmor

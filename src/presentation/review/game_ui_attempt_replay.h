#pragma once
// The attempt replay overlay over the hidden result screen: a top bar with a caption of what the
// replay shows, the follow-van camera button and the back button, and a bottom bar with the
// timeline, the clock and the play, speed and last-order buttons. It reports each control and
// shows whatever the attempt review sends it; it keeps no playback state of its own.

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "presentation/result/game_ui_result_replay_layer.h"

namespace velmor {

class AttemptReplayView : public AttemptReplayLayer {
 public:
  static constexpr const char* TIMELINE_NAME = "AttemptTimeline";
  static constexpr const char* CLOCK_NAME = "ReplayTime";
  static constexpr const char* CAMERA_NAME = "ReplayCamera";
  static constexpr const char* CLOSE_NAME = "CloseCollisionReplay";
  static constexpr const char* CAPTION_NAME = "ReplayCaption";
  static constexpr const char* PLAY_NAME = "ReplayPlay";
  static constexpr const char* SPEED_NAME = "ReplaySpeed";
  static constexpr const char* LAST_ORDER_NAME = "ReplayLastOrder";
  static constexpr const char* NO_ORDERS_NAME = "ReplayNoOrders";
  static constexpr Color IMPACT_COLOR = Color::from_rgb24(0xFFAD91);

  AttemptReplayView() = default;

  void build(bool has_order, const DeliveryResult::ButtonFactory& button_factory,
             bool allow_follow) override;
  void set_following_car(bool active) override;
  void update_frame(const ReplaySample& sample, double elapsed, double duration, double speed,
                    bool paused) override;

 private:
  NodeRef<ui::Label> _caption;
  NodeRef<ui::Slider> _timeline;
  NodeRef<ui::Label> _clock;
  NodeRef<ui::Button> _play;
  NodeRef<ui::Button> _speed;
  NodeRef<ui::Button> _camera;
  NodeRef<ui::Control> _timeline_row;
  NodeRef<ui::Control> _button_row;
  NodeRef<ui::Label> _no_orders;
  bool _has_order = false;
  bool _built = false;
};

}  // namespace velmor

/*
 * Adapts the attempt review and the map gesture reader to the interfaces the controller speaks.
 * Both adapters pass calls straight through and hold only a reference, so the adapted object must
 * outlive its port and keeps all the state.
 */
#pragma once
// The attempt review and the map gesture reader as the main controller's services.

#include <utility>

#include "main_core_ports.h"
#include "presentation/attempt_review_controller.h"
#include "presentation/map_navigation_input.h"

namespace velmor {

class AttemptReviewPort : public ShellReview {
 public:
  explicit AttemptReviewPort(AttemptReview& review) : _review(review) {}

  bool playing() const override { return _review.is_active(); }
  void tick(double delta) override { _review.tick(delta); }
  void sample_live(VelmorSession& session) override { _review.sample_live(session); }
  void capture_state(VelmorSession& session) override { _review.capture_state(session); }
  void before_order(VelmorSession& session) override { _review.before_order(session); }
  void open() override { _review.open(); }
  void close() override { _review.close(); }
  void seek(double progress_fraction) override { _review.seek(progress_fraction); }
  void last_order() override { _review.last_order(); }
  void pause() override { _review.pause(); }
  void cycle_speed() override { _review.cycle_speed(); }
  void toggle_camera() override { _review.toggle_camera(); }

 private:
  AttemptReview& _review;
};

class MapNavigationPort : public ShellGestures {
 public:
  explicit MapNavigationPort(MapNavigation& navigation) : _navigation(navigation) {}

  // The callbacks are handed over by position, not by name, so their order here must match what
  // _navigation.configure() expects. Two callbacks of the same signature could be swapped without
  // a compile error. They are moved, which leaves the argument spent.
  void configure(ShellGestureCallbacks callbacks) override {
    _navigation.configure({std::move(callbacks.can_gesture), std::move(callbacks.available_at),
                           std::move(callbacks.move_map), std::move(callbacks.tap_vehicle)});
  }
  bool handle(const InputEvent& event) override { return _navigation.handle(event); }
  bool gesture_active() const override { return _navigation.has_active_gesture(); }
  void cancel() override { _navigation.cancel(); }

 private:
  MapNavigation& _navigation;
};

}  // namespace velmor

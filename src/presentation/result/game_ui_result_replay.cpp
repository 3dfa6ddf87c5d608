// The replay screen: the attempt review's overlay over the hidden result screen.
#include <cmath>
#include <memory>

#include "presentation/result/game_ui_result.h"
#include "presentation/review/game_ui_attempt_replay.h"
#include "presentation/ui/game_ui_context.h"

namespace velmor {

using namespace velmor::ui;

// ---------------------------------------------------------------- the layer

AttemptReplayLayer::AttemptReplayLayer(std::string name) : Control(std::move(name)) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
}

// ---------------------------------------------------------------- the screen

void GameUiResult::show_collision_replay(bool has_order) {
  // A second call while the replay shows stops here; otherwise it would record the already hidden
  // controls as hidden, and closing would bring none of them back.
  if (_ctx.screen != "result" || !_ctx.root) return;
  _ctx._play_audio_cue("replay_mark");
  // Kept for close_collision_replay: relayout() declines while the screen is "collision_replay",
  // so a size change in between is settled there.
  _collision_replay_origin_size = _ctx._layout_viewport_size();
  _ctx.screen = "collision_replay";

  // Each control's own visibility is noted before it is hidden, so one that was already hidden
  // stays hidden after the replay. The loop runs before the overlay joins the root, or it would
  // hide the overlay too.
  _collision_replay_visibility.clear();
  for (Node* child : _ctx.root->children()) {
    auto* c = dynamic_cast<Control*>(child);
    if (!c) continue;
    _collision_replay_visibility.emplace_back(NodeRef<Control>(c), c->is_visible());
    c->hide();
  }

  // An unset maker and a maker that returns null both end in the standard overlay.
  std::unique_ptr<AttemptReplayLayer> made = replay_layer_maker ? replay_layer_maker() : nullptr;
  if (!made) made = std::make_unique<AttemptReplayView>();
  made->set_name(AttemptReplayLayer::NAME);
  AttemptReplayLayer* layer = _ctx.root->add_child(std::move(made));
  _collision_replay_layer = layer;
  // The overlay only reports; closing, seeking and the rest go out as context notifications, and
  // whoever handles them calls back into the methods below.
  layer->closed.connect_forever([this] { _ctx.collision_replay_closed.emit(); });
  layer->seeked.connect_forever([this](double at) { _ctx.collision_replay_seeked.emit(at); });
  layer->pause_requested.connect_forever([this] { _ctx.collision_replay_pause_requested.emit(); });
  layer->speed_requested.connect_forever([this] { _ctx.collision_replay_speed_requested.emit(); });
  layer->last_order_requested.connect_forever(
      [this] { _ctx.collision_replay_last_order_requested.emit(); });
  layer->camera_requested.connect_forever(
      [this] { _ctx.collision_replay_camera_requested.emit(); });
  layer->build(has_order, _toy_button_factory(), !_ctx.web_presentation);
}

void GameUiResult::update_collision_replay(const ReplaySample& sample, double elapsed,
                                           double duration, double speed, bool paused) {
  // Without an overlay the frame is dropped, so a late update after closing does no harm.
  if (AttemptReplayLayer* layer = _collision_replay_layer.get())
    layer->update_frame(sample, elapsed, duration, speed, paused);
}

void GameUiResult::set_collision_replay_following_car(bool active) {
  if (AttemptReplayLayer* layer = _collision_replay_layer.get()) layer->set_following_car(active);
}

void GameUiResult::close_collision_replay() {
  if (_ctx.screen != "collision_replay") return;
  // Set before the size check at the end, because relayout() rebuilds the result only while the
  // screen is "result".
  _ctx.screen = "result";
  if (AttemptReplayLayer* layer = _collision_replay_layer.get()) {
    // The close may come from the overlay's own back button: it goes at the end of the frame.
    if (Node* parent = layer->parent()) {
      std::shared_ptr<Node> gone(parent->remove_child(layer).release());
      _ctx.layer().call_deferred([gone] {});
    }
  }
  _collision_replay_layer = nullptr;
  // The references come back null for controls freed during the replay, and those are skipped.
  for (auto& [node, visible] : _collision_replay_visibility)
    if (Control* c = node.get()) c->set_visible(visible);
  _collision_replay_visibility.clear();

  // Turned while the replay showed: the result screen is built again for the new size.
  const Vec2 now = _ctx._layout_viewport_size();
  // Either axis counts: turning from 390x844 to 844x390 rebuilds, while rounding noise up to 0.01
  // does not.
  if (std::fabs(now.x - _collision_replay_origin_size.x) > 0.01f ||
      std::fabs(now.y - _collision_replay_origin_size.y) > 0.01f)
    _ctx._on_layout_size_changed();
}

}  // namespace velmor

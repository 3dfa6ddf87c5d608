/*
 * Holds the board's view and a tap area above it, and brings two pointer routes together in
 * feed(): touches come through input(), mouse buttons through the tap area's signal. Both pass the
 * accepting callback before EndlessControls sees them, and a finished tap leaves through the
 * tapped signal.
 */
#include "presentation/endless/endless_map_area.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/world_view.h"
#include "presentation/endless/endless_board.h"

namespace velmor {

using namespace velmor::ui;

EndlessMapArea::EndlessMapArea() : Control(std::string(NODE_NAME)) {
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::IGNORE);
  _view = make_child<WorldView>(std::string(VIEW_NODE));
  _view->set_anchors_preset(LayoutPreset::FULL_RECT);
  _view->placeholder = EndlessBoard::BACKGROUND;
  _board = _view->make_child<EndlessBoard>();
  _view->set_world(_board, nullptr);
  _tap_area = make_child<Control>(std::string(TAP_NODE));
  _tap_area->set_anchors_preset(LayoutPreset::FULL_RECT);
  _tap_area->set_mouse_filter(MouseFilter::STOP);
  _tap_area->gui_input_signal.connect_forever([this](const InputEvent& event) {
    // Other event types are dropped here because touches already reach feed() through input();
    // taking them twice would disturb the tracking.
    if (event.type == InputEventType::MOUSE_BUTTON) feed(event, event.position);
  });
}

EndlessMapArea::~EndlessMapArea() = default;

// The board picks cells in view pixels, so its viewport must match this area's size.
void EndlessMapArea::resized_hook() { _board->view().set_viewport_size({size().x, size().y}); }

void EndlessMapArea::input(const InputEvent& event) {
  if (event.type != InputEventType::TOUCH && event.type != InputEventType::TOUCH_DRAG) return;
  UiRoot* root = ui_root();
  if (!root || !is_visible_in_tree()) return;
  const Vec2 canvas = root->to_canvas(event.position);
  const Vec2 local = canvas - global_position();
  const bool inside = global_rect().contains(canvas);
  // A finger that landed on the map is followed wherever it goes.
  if (!inside && !_taps.tracking()) return;
  // With no callback set nothing is taken, and the touch is left unhandled for others.
  if (!accepting || !accepting()) return;
  feed(event, {local.x, local.y});
  if (SceneTree* t = tree()) t->set_input_as_handled();
}

void EndlessMapArea::feed(const InputEvent& event, const glm::vec2& local) {
  // The mouse route has no earlier check, so the test is repeated here.
  if (!accepting || !accepting()) return;
  EndlessControls::Tap tap = _taps.feed(event, local);
  if (tap.picked) tapped.emit(*tap.picked);
}

}  // namespace velmor

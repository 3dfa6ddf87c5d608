#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"

namespace velmor {

class TouchScroll;

namespace ui {
class Button;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
class ProgressBar;
}  // namespace ui

// The controls of the play HUD that the play screen keeps current, and the HUD's controls on
// the UI root. The screen switch forgets them all, unless the HUD stays suspended under the
// pause or the options.
struct PlayHudControls {
  std::map<std::string, ui::Label*> header_labels;  // "level" (the title) and the metrics
  ui::Label* queue_label = nullptr;
  TouchScroll* queue_scroll = nullptr;
  ui::HBoxContainer* queue_chips_row = nullptr;
  ui::ProgressBar* fuel_bar = nullptr;
  ui::ProgressBar* time_bar = nullptr;
  ui::Button* traffic_routes_toggle = nullptr;
  ui::Label* active_status_label = nullptr;
  ui::Label* feedback_label = nullptr;
  ui::Button* go_button = nullptr;
  ui::PanelContainer* event_toast_panel = nullptr;
  ui::Label* event_toast_label = nullptr;
  ui::Label* event_toast_pickup_label = nullptr;
  // Every control the HUD put on the root, and those the pause or the options hid, each with
  // whether it was visible.
  std::vector<NodeRef<ui::Control>> root_nodes;
  std::vector<std::pair<NodeRef<ui::Control>, bool>> suspended;
};

}  // namespace velmor

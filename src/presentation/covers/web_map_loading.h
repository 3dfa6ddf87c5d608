#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace velmor {

namespace ui {
class Label;
class PanelContainer;
}  // namespace ui

// The web touch page's cover while a map is built: a drawn road over a faint grid, and a panel
// with a status line and one of four tips.
class WebMapLoading : public ui::Control {
 public:
  static constexpr const char* NODE_NAME = "WebMapLoading";
  static constexpr std::array<const char*, 4> TIPS = {
      "WEB_LOADING_TIP_TRAFFIC", "WEB_LOADING_TIP_IR", "WEB_LOADING_TIP_EXPLORE",
      "WEB_LOADING_TIP_ROUTE"};
  static constexpr Color BACKGROUND = Color::from_rgb24(0x132c30);
  static constexpr float PANEL_MIN = 140;
  static constexpr float PANEL_MAX = 422;

  WebMapLoading();

  // Set before the cover is added.
  int tip_index = 0;

  // The tip shown for an index (any integer, wrapped into the four).
  static const char* tip_for(int index);
  // The panel's minimum width for a visible viewport width.
  static float panel_width(float viewport_width);

  // The road backdrop of a w x h area, in its own pixels.
  struct Backdrop {
    float spacing = 0;
    std::vector<float> columns;  // x of each vertical grid line
    std::vector<float> rows;     // y of each horizontal grid line
    std::vector<ui::Vec2> road;
    ui::Vec2 start, goal;
  };
  static Backdrop backdrop(float width, float height);

  ui::PanelContainer* panel() const { return _panel; }
  ui::Label* tip_label() const { return _tip; }

 protected:
  void enter_tree() override;
  void resized_hook() override;

 private:
  void build();

  bool _built = false;
  ui::PanelContainer* _panel = nullptr;
  ui::Label* _tip = nullptr;
};

}  // namespace velmor

#pragma once
// The endless screen's map area: the endless board's live 3D view filling it (it takes no
// pointer input) and a transparent tap area over it that turns touches and left clicks into
// picked points in the area's own coordinates.

#include <functional>
#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "presentation/endless/endless_controls.h"

namespace velmor {

class EndlessBoard;
namespace ui {
class WorldView;
}

class EndlessMapArea : public ui::Control {
 public:
  static constexpr std::string_view NODE_NAME = "EndlessMapArea";
  static constexpr std::string_view VIEW_NODE = "EndlessMapView";
  static constexpr std::string_view TAP_NODE = "EndlessTapArea";

  EndlessMapArea();
  ~EndlessMapArea() override;

  EndlessBoard& board() { return *_board; }
  ui::WorldView& view() { return *_view; }
  ui::Control& tap_area() { return *_tap_area; }

  // Whether taps are taken now; the screen answers true only while a run is played.
  std::function<bool()> accepting;
  // A tap or click ended on the map at this point of the area.
  Signal<glm::vec2> tapped;
  // Forgets a touch or click under way.
  void reset_taps() { _taps.reset(); }
  const EndlessControls& taps() const { return _taps; }

  std::string theme_type() const override { return "EndlessMapArea"; }
  void resized_hook() override;

 protected:
  // Touches arrive here, before the UI's own routing makes mouse copies of them.
  void input(const InputEvent& event) override;

 private:
  void feed(const InputEvent& event, const glm::vec2& local);

  ui::WorldView* _view = nullptr;
  EndlessBoard* _board = nullptr;
  ui::Control* _tap_area = nullptr;
  EndlessControls _taps;
};

}  // namespace velmor

#pragma once
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace velmor {

// A full-screen layer of the UI that stands above the game UI in a fixed order: the endless
// screen (12), the competition screen (24), the feedback dialog (42), the loading covers (90).
// Layers of a higher order draw over and take the pointer before those of a lower one, whenever
// each was opened.
class OverlayLayer : public ui::Control {
 public:
  static constexpr int ENDLESS = 12;
  static constexpr int COMPETITION = 24;
  static constexpr int FEEDBACK = 42;
  static constexpr int COVERS = 90;
  // Controls of the host in this group count as layers of the covers' order (the start-up and
  // loading covers, which the shell adds as they are).
  static constexpr const char* COVER_GROUP = "overlay_covers";

  OverlayLayer(int order, std::string name);

  int order() const { return _order; }

  // Adds the layer to `host` (the UI layer) just below the first layer there of a higher order,
  // or last when there is none. Returns the layer, now owned by the host.
  static OverlayLayer* place(ui::Control& host, std::unique_ptr<OverlayLayer> layer);

 private:
  int _order;
};

}  // namespace velmor

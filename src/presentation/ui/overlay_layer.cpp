#include "presentation/ui/overlay_layer.h"

namespace velmor {

OverlayLayer::OverlayLayer(int order, std::string name)
    : ui::Control(std::move(name)), _order(order) {
  set_anchors_preset(ui::LayoutPreset::FULL_RECT);
  // The layer itself lets the pointer through; its own backdrop decides what it takes.
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

OverlayLayer* OverlayLayer::place(ui::Control& host, std::unique_ptr<OverlayLayer> layer) {
  int order = layer->order();
  OverlayLayer* placed = host.add_child(std::move(layer));
  for (size_t i = 0; i + 1 < host.child_count(); ++i) {
    Node* child = host.child(i);
    auto* other = dynamic_cast<OverlayLayer*>(child);
    int other_order = other ? other->order() : child->is_in_group(COVER_GROUP) ? COVERS : -1;
    if (other_order > order) {
      host.move_child(placed, i);
      break;
    }
  }
  return placed;
}

}  // namespace velmor

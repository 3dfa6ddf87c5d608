#pragma once
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/node3d.h"

namespace velmor {

// The procedural stand-in for a pickup whose model is missing: a pedestal under a floating,
// slowly turning object shaped by the pickup's kind (a can, coins, a clock, a gem or a warning
// sign).
class VelmorPickupToken : public Node3D {
 public:
  static constexpr std::string_view FLOATING_NODE = "FloatingObject";
  static constexpr float FLOAT_Y = 0.54f;

  // It bobs and turns every frame.
  explicit VelmorPickupToken(std::string name = "PickupToken") : Node3D(std::move(name)) {
    set_motion_hint(MotionHint::MOVING);
  }

  // Builds the token of a kind; the value is accepted for callers that pass it and changes
  // nothing. The current children are freed at the end of the frame.
  void configure(const std::string& kind, double value = 0.0);

  // The token colour of a kind.
  static Color palette(std::string_view kind);
  // The floating part, or null before the first configuration.
  Node3D* spin() const { return _spin.get(); }

 protected:
  void enter_tree() override;
  void process(double delta) override;

 private:
  NodeRef<Node3D> _spin;
};

}  // namespace velmor

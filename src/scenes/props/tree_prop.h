#pragma once
#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/render/node3d.h"

namespace velmor {

// A procedural tree: a tapered trunk, three branches and a canopy of clumps whose greens come
// from one of three palettes.
class VelmorTreeProp : public Node3D {
 public:
  explicit VelmorTreeProp(std::string name = "TreeProp") : Node3D(std::move(name)) {}

  // Stores the variant and builds the tree; the current children are freed at the end of the
  // frame.
  void build(int tree_variant = 0);
  int variant() const { return _variant; }

  static Color trunk_color(int variant);
  // The four leaf colours of a variant's palette (variant mod 3).
  static std::array<Color, 4> leaf_palette(int variant);

 protected:
  void enter_tree() override;

 private:
  int _variant = 0;
};

}  // namespace velmor

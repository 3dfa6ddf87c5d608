#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/node3d.h"

namespace velmor {

// The procedural stand-in for a wall cell whose model is missing: crates, rocks, a hedge, a
// water basin, or a small house for any other style.
class VelmorWallObstacle : public Node3D {
 public:
  explicit VelmorWallObstacle(std::string name = "WallObstacle") : Node3D(std::move(name)) {}

  // Builds the shape of a style; the current children are freed at the end of the frame.
  void configure(const std::string& style);

  // The house variant (0 to 3) of a piece standing at (x, z).
  static int house_variant(float x, float z);
  const std::map<std::string, std::shared_ptr<StandardMaterial>>& materials() const {
    return _materials;
  }

 protected:
  void enter_tree() override;

 private:
  void build_crates();
  void build_rocks();
  void build_hedge();
  void build_water();
  void build_house();

  std::map<std::string, std::shared_ptr<StandardMaterial>> _materials;
};

}  // namespace velmor

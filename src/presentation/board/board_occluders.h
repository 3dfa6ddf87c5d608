#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "engine/render/aabb.h"
#include "engine/render/node3d.h"

namespace velmor {

struct BoardState;

// Keeps the chase camera's view of the van clear: a building, a wide obstacle, a prop or a tree
// standing between the camera and the van is cut away (hidden) while it stands there, and comes
// back when the van has moved on or the overview returns. The overview looks down steeply and
// the pickups' and stops' marks read through the scenery, so only the chase view needs this.
class BoardOccluders {
 public:
  explicit BoardOccluders(BoardState& state) : _state(state) {}

  // Once a frame, after the camera has moved.
  void update();
  // Shows every piece that was cut away (a new board, the replay view, the overview).
  void restore();
  // The pieces cut away now.
  std::vector<Node3D*> cut_away() const;

  // Whether a direct child of the board root is scenery that may stand in the camera's way.
  static bool is_scenery(std::string_view name);

 private:
  struct Piece {
    NodeRef<Node3D> node;
    Aabb box;  // in the board root's space
    bool hidden = false;
  };
  void collect();

  BoardState& _state;
  NodeRef<Node3D> _root;  // the board the pieces belong to
  std::vector<Piece> _pieces;
};

}  // namespace velmor

#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node3d.h"

namespace velmor {

class MeshInstance3D;

// Merges the still geometry of a built board into a few meshes, so a whole map draws in a
// handful of calls: once the build is done, every shown mesh piece that stands still (no moving
// ancestor, not a node whose visibility the game later changes) is copied into one mesh per
// 32 x 32 area of the board, material and shadow mode, and hidden. Nothing else of the board
// changes: the pieces stay in the tree, and the merged surfaces keep the pieces' very materials,
// so a material recoloured later (a signal lens) shows the change. Transparent surfaces stay
// apart (they are sorted by depth one by one). The copying goes piece by piece, so an
// incremental build can spread it over frames.
class BoardStaticBatch {
 public:
  // Wider than the largest packaged map (15 x 15 cells, 30 units): a board is one area unless
  // it is very large. Areas are centred on the board's middle.
  static constexpr double CHUNK_SIZE = 32.0;
  static constexpr std::string_view BATCH_NODE = "StaticBatch";
  // Vertices of one merged mesh at the most: the last step of a merge (making the mesh) stays
  // short.
  static constexpr size_t MAX_BATCH_VERTICES = 131072;

  // Finds the pieces under `board`, leaving the subtrees in `apart` alone.
  BoardStaticBatch(Node3D& board, const std::set<const Node*>& apart);
  BoardStaticBatch(const BoardStaticBatch&) = delete;
  BoardStaticBatch& operator=(const BoardStaticBatch&) = delete;

  // True once every piece is copied and every batch made.
  bool done() const { return _next >= _work.size() && _next_group >= _groups.size(); }
  // One unit of work: copies the next piece's surface into its batch, or, once all are copied,
  // adds the next batch to the board.
  void step();
  // Does what is left and hides the merged pieces; the number of pieces merged.
  int finish();

  // All of it at once.
  static int merge(Node3D& board, const std::set<const Node*>& apart);

  struct Piece {
    MeshInstance3D* node;
    size_t surface;
    Transform3D to_board;
    size_t group;
  };
  struct Group {
    std::shared_ptr<Material> material;
    bool casts_shadow = true;
    MeshArrays arrays;
  };

 private:
  Node3D& _board;
  std::vector<Group> _groups;
  std::vector<Piece> _work;  // the surfaces of the pieces merged, in tree order
  std::vector<MeshInstance3D*> _merged;
  size_t _next = 0;
  size_t _next_group = 0;
};

}  // namespace velmor

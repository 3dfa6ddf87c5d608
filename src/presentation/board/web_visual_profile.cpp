/*
 * Merges repeated road meshes into multi-instance nodes, and decides whether the page calls for
 * it. Tiles are sorted into square chunks, their drawable pieces are grouped by key, and a group
 * of two or more becomes one batch under the board. The pieces it stands for are then hidden.
 * Collecting ends before the first batch is added, so the board's child list does not change while
 * it is being walked.
 */
#include "presentation/board/web_visual_profile.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {

namespace {

// The game's own desktop (and Android) builds run in no page.
class NoPage : public WebPage {
 public:
  bool web_build() const override { return false; }
  bool has_global(std::string_view /*name*/) const override { return false; }
};

// Pieces with equal keys, which one batch can therefore draw with the first piece's mesh, material
// and shadow mode.
struct Group {
  std::string key;
  std::vector<MeshInstance3D*> pieces;
};

// The map holds indices into `groups`, which stay valid as the vector grows. Groups keep the order
// in which they were first met, not the order of keys made from addresses.
void collect_pieces(Node* node, int chunk_x, int chunk_z, std::vector<Group>& groups,
                    std::map<std::string, size_t>& by_key) {
  for (size_t i = 0; i < node->child_count(); ++i) {
    Node* child = node->child(i);
    // A piece without an override is left alone, because the batch takes its material from there.
    // Pieces hidden by an earlier pass are not collected again.
    if (auto* mi = dynamic_cast<MeshInstance3D*>(child);
        mi && mi->mesh() && mi->material_override && mi->is_visible_in_tree()) {
      std::string key = WebVisualProfile::batch_key(chunk_x, chunk_z, mi->mesh().get(),
                                                    mi->material_override.get(), mi->cast_shadow);
      auto [it, added] = by_key.emplace(key, groups.size());
      if (added) groups.push_back({key, {}});
      groups[it->second].pieces.push_back(mi);
    }
    collect_pieces(child, chunk_x, chunk_z, groups, by_key);
  }
}

}  // namespace

std::shared_ptr<const WebPage> WebPage::platform() {
  static const std::shared_ptr<const WebPage> page = std::make_shared<NoPage>();
  return page;
}

bool WebVisualProfile::should_batch_roads(const WebPage& page) {
  // The global is asked for only once the page is known to be a web build.
  return page.web_build() && page.has_global(WebPage::TOUCH_VIEWPORT_GLOBAL);
}

// Mesh and material count by address, not content: two equal meshes in separate objects give two
// groups. Keys mean something only while those objects live. The longest text is 67 characters,
// within the buffer.
std::string WebVisualProfile::batch_key(int chunk_x, int chunk_z, const void* mesh,
                                        const void* material, bool casts_shadow) {
  char text[96];
  std::snprintf(text, sizeof text, "%d:%d:%llu:%llu:%d", chunk_x, chunk_z,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(mesh)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(material)),
                casts_shadow ? 1 : 0);
  return text;
}

void WebVisualProfile::batch_static_roads(Node3D& board) {
  std::vector<Group> groups;
  std::map<std::string, size_t> by_key;
  for (size_t i = 0; i < board.child_count(); ++i) {
    auto* tile = dynamic_cast<VelmorRoadTile*>(board.child(i));
    // A tile a road feature replaced is hidden; a worn tile keeps its own overlay.
    if (!tile || !tile->visible() || tile->finish() == "worn") continue;
    const glm::vec3 at = tile->position();
    // Rounding down keeps chunks equal across zero: x = -3 falls in chunk -1 and x = 3 in chunk 0,
    // where truncation would put both in 0.
    const int chunk_x = int(std::floor(at.x / ROAD_CHUNK_SIZE));
    const int chunk_z = int(std::floor(at.z / ROAD_CHUNK_SIZE));
    collect_pieces(tile, chunk_x, chunk_z, groups, by_key);
  }
  // Batches are children of the board, so the pieces' world transforms are brought into its space.
  const Transform3D to_board = board.global_transform().affine_inverse();
  for (const Group& group : groups) {
    // A lone piece would gain nothing from a batch and stays visible as it is.
    if (group.pieces.size() < 2) continue;
    MeshInstance3D* first = group.pieces.front();
    auto multimesh = std::make_shared<MultiMesh>();
    multimesh->mesh = first->mesh();
    for (MeshInstance3D* piece : group.pieces) {
      multimesh->transforms.push_back(to_board * piece->global_transform());
      piece->hide();
    }
    auto* batch = board.make_child<MultiMeshInstance3D>(std::string(BATCH_NODE));
    batch->multimesh = multimesh;
    batch->material_override = first->material_override;
    batch->cast_shadow = first->cast_shadow;
  }
}

}  // namespace velmor

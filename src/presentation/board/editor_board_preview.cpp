/*
 * Turns the BOARD table into child nodes of the preview. A tile name becomes a packaged path, the
 * path a scene instance, and the instance takes a position and the shared city material before the
 * tree owns it. The van and two lettered discs are placed over the finished grid. A rebuild frees
 * the old children first, so it can be repeated without leaving doubles.
 */
#include "presentation/board/editor_board_preview.h"

#include <memory>
#include <string>

#include "domain/city_kit.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/model_scene.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/resource_cache.h"
#include "engine/ui/label_3d.h"
#include "presentation/ui/velmor_ui.h"
#include "scenes/kit_materials.h"

namespace velmor {
namespace {

// Walks the whole subtree, since a model may hold its meshes at any depth below its root. One
// material object is shared by the pieces, not copied.
void override_meshes(Node& node, const std::shared_ptr<Material>& material) {
  if (auto* mesh = dynamic_cast<MeshInstance3D*>(&node)) mesh->material_override = material;
  for (size_t i = 0; i < node.child_count(); ++i) override_meshes(*node.child(i), material);
}

// Null covers both a path that does not exist and a scene that fails to load, so callers need a
// single test.
std::unique_ptr<Node3D> load(const std::string& path) {
  auto& cache = ResourceCache::shared();
  if (!cache.exists(path)) return nullptr;
  std::shared_ptr<ModelScene> scene = cache.load_scene(path);
  return scene ? scene->instantiate("Piece") : nullptr;
}

void add_marker(Node3D& parent, const char* letter, glm::vec3 at, Color color) {
  auto mesh = std::make_shared<Mesh>();
  auto material = StandardMaterial::make(color);
  material->emission = color;
  mesh->add_surface(primitives::cylinder(0.31f, 0.31f, 0.08f), material);
  auto* disc = parent.make_child<MeshInstance3D>(std::string("PreviewEndpoint") + letter, mesh);
  disc->set_position(at);
  auto* label = disc->make_child<ui::Label3D>(std::string("PreviewLabel") + letter);
  // The letter is a name, not a word, so it must stay the same in any language.
  label->set_auto_translate(false);
  label->set_text(letter);
  label->set_font(VelmorUI::font_bold());
  label->set_font_size(32);
  label->set_pixel_size(0.011f);
  label->billboard = ui::BillboardMode::ENABLED;
  // Measured from the disc, the label's parent: with the disc at y 0.39 the letter stands at y
  // 0.67.
  label->set_position(glm::vec3(0, 0.28f, 0));
}

}  // namespace

EditorBoardPreview::EditorBoardPreview(bool design_time)
    : Node3D(std::string(NAME)), _design_time(design_time) {}

void EditorBoardPreview::enter_tree() {
  Node3D::enter_tree();
  if (!_design_time) hide();
}

std::string EditorBoardPreview::model_path(std::string_view cell) {
  std::string pack(CityKit::PACK);
  // Must come before the prefix test, which this name also passes and which would send it to the
  // road pack.
  if (cell == "road-empty.glb") return pack + "01_Estradas/Base_neutra/" + std::string(cell);
  if (cell.rfind("road-", 0) == 0) return std::string(CityKit::CITY_ROAD_PACK) + std::string(cell);
  return pack + std::string(cell);
}

int EditorBoardPreview::_build_preview() {
  free_children();
  auto material = KitMaterials::city_vertex_colors();
  int placed = 0;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      std::unique_ptr<Node3D> piece =
          load(model_path(BOARD[static_cast<size_t>(row)][static_cast<size_t>(col)]));
      if (!piece) continue;
      // Cells are 2 units apart with the middle one at the origin: column 0 of row 4 lands at x
      // -4, z 4.
      piece->set_position(glm::vec3((col - 2) * 2.0f, TILE_Y, (row - 2) * 2.0f));
      override_meshes(*piece, material);
      add_child(std::move(piece));
      ++placed;
    }
  }
  if (std::unique_ptr<Node3D> van = load(std::string(CityKit::PACK) + std::string(VAN))) {
    van->set_name("PreviewDeliveryCar");
    // The bottom row's middle cell, a vertical road; marker A shares its x and z.
    van->set_position(glm::vec3(0, 0.3625f, 4.0f));
    override_meshes(*van, material);
    add_child(std::move(van));
    ++placed;
  }
  add_marker(*this, "A", glm::vec3(0, 0.39f, 4.0f), Color::from_rgb24(0x38CDB9));
  // Column 3 of the top row. Markers are not counted, so a complete sample returns 26: 25 tiles
  // and the van.
  add_marker(*this, "B", glm::vec3(2.0f, 0.39f, -4.0f), Color::from_rgb24(0xF28F67));
  show();
  return placed;
}

}  // namespace velmor

/*
 * Builds the pieces that stand on the board, and hands each to the caller as a newly owned node.
 * model() instantiates a cached scene and can lay the shared city material over it; marker() and
 * patrol_car() put such a model under a plain holder node and add a badge or beacon beside it. A
 * table maps feature kinds to their looks. Pieces are built around their own origin, so the caller
 * sets the position. Failed loads give null, which callers have to handle.
 */
#include "presentation/endless/endless_board_models.h"

#include <cctype>
#include <set>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/model_scene.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/resource_cache.h"
#include "engine/ui/label_3d.h"
#include "presentation/endless/endless_frames.h"
#include "presentation/ui/velmor_ui.h"
#include "scenes/kit_materials.h"

namespace velmor {

namespace {

// An empty model or text selects the fallback named beside it, so a row with empty text needs an
// icon. The scale applies to the model alone; badge_height is measured from the marker's origin
// and is not scaled.
struct MarkerLook {
  std::string_view kind;
  std::string_view model;  // empty: the parcel
  double scale;
  std::string_view text;  // empty: the kit's HUD icon of `icon`
  std::string_view icon;
  double badge_height;
  Color tint;
};

constexpr MarkerLook MARKERS[] = {
    {"barricade", EndlessBoardPieces::BARRICADE_MODEL, 1.18, "×", "", 0.9,
     Color::from_rgb24(0xFFBC81)},
    {"pothole", EndlessBoardPieces::POTHOLE_MODEL, 1.72, "!", "", 0.66,
     Color::from_rgb24(0xFFBC81)},
    {"parcel", "", 1.0, "+", "", 0.66, Color::from_rgb24(0xB3F5DA)},
    {"fuel", EndlessBoardPieces::FUEL_MODEL, 0.94, "", "fuel", 0.86, Color::from_rgb24(0xFFDA86)},
    {"time", EndlessBoardPieces::CLOCK_MODEL, 0.94, "", "time", 0.86, Color::from_rgb24(0xB8EBFF)},
};

// The result points into the constant table, so it stays valid for the whole run; an unknown kind
// gives null.
const MarkerLook* look_of(const std::string& kind) {
  for (const MarkerLook& m : MARKERS)
    if (m.kind == kind) return &m;
  return nullptr;
}

// Shared by the marker badges and the checkpoint pin. It names the node BADGE_NODE, so a caller
// with another role has to rename it. Translation is off because the texts are symbols and block
// numbers, not words.
std::unique_ptr<ui::Label3D> text_badge(const std::string& text, int font_size, int outline,
                                        float pixel_size, Color color, Color outline_color) {
  auto label = std::make_unique<ui::Label3D>(std::string(EndlessBoardPieces::BADGE_NODE));
  label->set_auto_translate(false);
  label->set_text(text);
  label->set_font(VelmorUI::font_bold());
  label->set_font_size(font_size);
  label->set_outline_size(outline);
  label->set_pixel_size(pixel_size);
  label->modulate = color;
  label->outline_modulate = outline_color;
  label->billboard = ui::BillboardMode::ENABLED;
  return label;
}

// Moves the vertices instead of the node, so the parcel's parts all keep their node at the
// parcel's origin.
std::shared_ptr<Mesh> parcel_box(const glm::vec3& size, const glm::vec3& centre, Color colour) {
  MeshArrays arrays = primitives::box(size);
  primitives::translate(arrays, centre);
  auto material = StandardMaterial::make(colour);
  material->roughness = 0.95f;
  return primitives::make_mesh(std::move(arrays), material);
}

}  // namespace

std::unique_ptr<Node3D> EndlessBoardPieces::model(std::string_view path, const std::string& name,
                                                  bool city_colours) {
  std::string why;
  // The scene comes from the shared cache, while instantiate makes a separate node tree for each
  // call, which the caller may scale and rename freely.
  std::shared_ptr<ModelScene> scene = ResourceCache::shared().load_scene(path, &why);
  if (!scene) {
    // Once per path: a missing model would otherwise fill the log every block.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(path)).second)
      log::warning("Endless board: " + std::string(path) + ": " + why);
    return nullptr;
  }
  std::unique_ptr<Node3D> node = scene->instantiate(name);
  if (city_colours) apply_city_colours(*node);
  return node;
}

// Walks the tree with an explicit stack, so nested meshes are reached too. The material is set as
// an override on the instance, not on the mesh, which other instances of the same model may share.
// Surfaces without vertex colours keep their own material.
void EndlessBoardPieces::apply_city_colours(Node3D& model) {
  const std::shared_ptr<Material> material = KitMaterials::city_vertex_colors();
  std::vector<Node*> stack{&model};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (auto* mi = dynamic_cast<MeshInstance3D*>(node); mi && mi->mesh()) {
      const Mesh& mesh = *mi->mesh();
      for (size_t i = 0; i < mesh.surface_count(); ++i)
        if (!mesh.surface(i).arrays.colors.empty()) mi->set_surface_override_material(i, material);
    }
    for (Node* child : node->children()) stack.push_back(child);
  }
}

std::string EndlessBoardPieces::marker_name(const std::string& kind) {
  std::string name = kind;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  // "fuel" becomes "Fuel", and an empty kind stays empty.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::unique_ptr<Node3D> EndlessBoardPieces::marker(const std::string& kind, int turned_mask) {
  const MarkerLook* look = look_of(kind);
  if (!look) return nullptr;
  auto marker = std::make_unique<Node3D>(marker_name(kind));
  std::unique_ptr<Node3D> piece =
      look->model.empty() ? parcel_model() : model(look->model, std::string(MODEL_NODE), true);
  // A model that fails to load leaves a marker with its badge alone, so the feature still shows on
  // the road.
  if (piece) {
    // parcel_model names its node "Parcel"; renaming lets other code find the model under the same
    // name for all kinds.
    piece->set_name(std::string(MODEL_NODE));
    piece->set_scale(glm::vec3(static_cast<float>(look->scale)));
    if (kind == "barricade" && EndlessFrames::barricade_turned(turned_mask))
      piece->set_rotation_degrees({0.0f, 90.0f, 0.0f});
    marker->add_child(std::move(piece));
  }
  std::unique_ptr<ui::Overlay3D> badge;
  if (!look->text.empty()) {
    badge = text_badge(std::string(look->text), 44, 10, 0.0115f, look->tint, BADGE_OUTLINE);
  } else {
    auto sprite = std::make_unique<ui::Sprite3D>(std::string(BADGE_NODE));
    sprite->set_texture(VelmorUI::hud_icon(std::string(look->icon)));
    sprite->set_pixel_size(0.015f);
    sprite->modulate = look->tint;
    sprite->billboard = ui::BillboardMode::ENABLED;
    badge = std::move(sprite);
  }
  badge->set_position({0.0f, static_cast<float>(look->badge_height), 0.0f});
  marker->add_child(std::move(badge));
  return marker;
}

// The box spans heights 0.04 to 0.38. The top tape starts at 0.38 and lies on it; the front tape
// reaches z 0.229, just past the box front at 0.22, so neither is hidden inside the box.
std::unique_ptr<Node3D> EndlessBoardPieces::parcel_model() {
  auto parcel = std::make_unique<Node3D>("Parcel");
  const Color tape = Color::from_rgb24(0xFFF0B7);
  parcel->make_child<MeshInstance3D>(
      "Box", parcel_box({0.47f, 0.34f, 0.44f}, {0, 0.21f, 0}, Color::from_rgb24(0xD89C54)));
  parcel->make_child<MeshInstance3D>("TapeTop",
                                     parcel_box({0.12f, 0.014f, 0.444f}, {0, 0.387f, 0}, tape));
  parcel->make_child<MeshInstance3D>("TapeFront",
                                     parcel_box({0.12f, 0.29f, 0.014f}, {0, 0.235f, 0.222f}, tape));
  return parcel;
}

std::unique_ptr<Node3D> EndlessBoardPieces::checkpoint_pin(int64_t block_index) {
  auto pin = text_badge(pin_text(block_index), 48, 12, 0.011f, PIN_COLOR, Color(0, 0, 0, 1));
  pin->set_name(std::string(PIN_NODE));
  return pin;
}

std::string EndlessBoardPieces::pin_text(int64_t block_index) {
  return "B" + std::to_string(block_index + 1);
}

std::unique_ptr<Node3D> EndlessBoardPieces::patrol_car() {
  std::unique_ptr<Node3D> car = model(PATROL_MODEL, std::string(PATROL_NODE), true);
  if (!car) return nullptr;
  // The holder stays unscaled, so VEHICLE_SCALE shrinks or grows the car without changing the
  // beacon's size or its height BEACON_Y.
  auto holder = std::make_unique<Node3D>(std::string(PATROL_NODE));
  car->set_name(std::string(MODEL_NODE));
  car->set_scale(glm::vec3(static_cast<float>(VEHICLE_SCALE)));
  holder->add_child(std::move(car));
  auto material = StandardMaterial::make(BEACON_COLOR);
  // Unshaded, so the beacon shows its full colour whatever the sun and ambient light do.
  material->unshaded = true;
  auto* beacon = holder->make_child<MeshInstance3D>(
      std::string(BEACON_NODE),
      primitives::make_mesh(primitives::box({0.21f, 0.07f, 0.16f}), material));
  beacon->cast_shadow = false;
  beacon->set_position({0.0f, static_cast<float>(BEACON_Y), 0.0f});
  return holder;
}

bool EndlessBoardPieces::beacon_lit(double elapsed, bool parked) {
  if (parked) return false;
  // fmod keeps the sign of elapsed, so a negative remainder is moved up by one period. At 1.0 the
  // phase is 0.35 and the beacon is lit; at -0.1 it becomes 0.55, past 0.46, and the beacon is
  // dark.
  double phase = std::fmod(elapsed, BEACON_PERIOD);
  if (phase < 0) phase += BEACON_PERIOD;
  return phase < BEACON_LIT;
}

}  // namespace velmor

/*
 * Creates the board's camera, sky and lights, restyles them for each map's theme, lighting and
 * biome, and plants street lamps on night roads. The lights and the environment are found again by
 * node name under the view, and a light that is absent is skipped. apply_theme has to run before
 * apply_biome_environment, which copies the environment and adjusts the sun as the theme left
 * them. The biome step also leaves a tinted road material in the shared BoardState. Lamps are
 * placed tile by tile, by a fixed rule on the cell and its road mask.
 */
#include "presentation/board/board_stage.h"

#include <cstdio>
#include <glm/geometric.hpp>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/render/camera3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "scenes/kit_materials.h"

namespace velmor {

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }
Color hex_or(std::string_view text, Color fallback) {
  return Color::from_hex(text).value_or(fallback);
}
// Alpha is left alone, so a darkened colour stays as opaque as it was.
Color channels_times(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// The row comes before the column: cell row 3, column 5 gives "NightStreetlamp_3_5". snprintf cuts
// a name that would not fit the buffer.
std::string cell_name(const char* prefix, GridCell cell) {
  char text[64];
  std::snprintf(text, sizeof text, "%s_%d_%d", prefix, cell.row, cell.col);
  return text;
}

}  // namespace

BoardStage::BoardStage(Node3D& view, BoardState& state, BoardModelCache& models,
                       board::RenderProfile profile)
    : _view(view), _state(state), _models(models), _profile(profile) {}

BoardStage::ThemeColors BoardStage::theme_palette(std::string_view theme) {
  if (theme == "park") return {rgb(0x507B56), rgb(0x7FB3C8), rgb(0xEAE4C8)};
  if (theme == "city") return {rgb(0x5B7060), rgb(0x8FB0C4), rgb(0xEDE3C8)};
  if (theme == "coast") return {rgb(0x537E72), rgb(0x76B5CE), rgb(0xF1E7CB)};
  if (theme == "island") return {rgb(0x48776D), rgb(0x74B2C7), rgb(0xE6ECCB)};
  if (theme == "night") return {rgb(0x223638), rgb(0x0D1826), rgb(0x1B2D3E)};
  return {rgb(0x557F59), rgb(0x7DB2C9), rgb(0xEFE6CA)};  // "village" and any other
}

// Looked up on each call and not stored, so a stage node that was replaced or removed leaves no
// stale pointer here. The two light lookups below work the same way.
WorldEnvironment* BoardStage::environment_node() const {
  return dynamic_cast<WorldEnvironment*>(_view.find_child(ENVIRONMENT_NODE));
}
DirectionalLight3D* BoardStage::sun() const {
  return dynamic_cast<DirectionalLight3D*>(_view.find_child(SUN_NODE));
}
DirectionalLight3D* BoardStage::fill_light() const {
  return dynamic_cast<DirectionalLight3D*>(_view.find_child(FILL_NODE));
}

void BoardStage::build_stage() {
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::SKY;
  env->sky_top = rgb(0x79a9bc);
  env->sky_horizon = rgb(0xe1ddbd);
  env->ground_bottom = rgb(0x5f876d);
  env->ground_horizon = rgb(0xa7c69d);
  env->ambient_color = rgb(0xdce9cf);
  env->ambient_energy = 0.11f;
  _view.make_child<WorldEnvironment>(std::string(ENVIRONMENT_NODE))->environment = env;

  auto* sun = _view.make_child<DirectionalLight3D>(std::string(SUN_NODE));
  sun->set_rotation_degrees({-48.0f, -28.0f, 0.0f});
  sun->color = rgb(0xfff0d4);
  sun->energy = 0.25f;
  sun->shadow_enabled = true;

  auto* camera = _view.make_child<Camera3D>(std::string(CAMERA_NODE));
  camera->set_orthogonal(16.0f, 0.05f, 4000.0f);
  // The eye is about 19.1 units from the origin (the root of 12.5 squared plus 14.5 squared),
  // which is the distance BoardState starts with in overview_camera_distance. The 16 above
  // likewise matches its overview_camera_size.
  camera->look_at_from_position({0.0f, 12.5f, 14.5f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  camera->make_current();

  auto* fill = _view.make_child<DirectionalLight3D>(std::string(FILL_NODE));
  fill->set_rotation_degrees({-25.0f, 150.0f, 0.0f});
  fill->color = rgb(0xb8d8ef);
  fill->energy = 0.04f;
  fill->shadow_enabled = false;

  // No method of this class changes this light afterwards, so it keeps these values whatever the
  // theme.
  auto* diorama = _view.make_child<OmniLight3D>("DioramaFill");
  diorama->set_position({-2.5f, 7.0f, 1.0f});
  diorama->color = rgb(0xe5f6d2);
  diorama->energy = 0.035f;
  diorama->range = 14.0f;
  diorama->shadow_enabled = false;
}

void BoardStage::apply_theme() {
  configure_environment();
  apply_stage_lighting();
}

void BoardStage::configure_environment() {
  WorldEnvironment* node = environment_node();
  if (!node) node = _view.make_child<WorldEnvironment>(std::string(ENVIRONMENT_NODE));
  // A copy, so whatever this step does not name stays as the scene or the last map left it.
  auto env = std::make_shared<Environment>(node->environment ? *node->environment : Environment());
  const std::string& theme = _state.current_theme;
  // night here is the theme of that name, not the hour. A city map after dark has theme "city" and
  // lighting "night", so city is true, night is false, and is_city_night() picks it out further
  // down.
  const bool city = theme == "city", night = theme == "night";
  const ThemeColors palette = theme_colors();

  if (city) {
    env->background = BackgroundMode::COLOR;
    env->background_color = is_city_night() ? rgb(0x202E4A) : rgb(0x829590);
  } else {
    env->background = BackgroundMode::SKY;
    env->sky_top = palette.sky;
    env->sky_horizon = palette.horizon;
    // By day the ground colours are darker shades of the theme's own ground and horizon; the night
    // theme has fixed ones.
    env->ground_bottom = night ? rgb(0x0C1419) : channels_times(palette.ground, 0.82f);
    env->ground_horizon = night ? rgb(0x182834) : channels_times(palette.horizon, 0.86f);
  }
  env->ambient_color = city ? rgb(0xB1CBF0) : (night ? rgb(0x9FB6D4) : rgb(0xDCEAF6));
  env->ambient_energy = city ? 0.31f : (night ? 0.22f : 0.36f);
  env->exposure = city ? 0.96f : (night ? 0.92f : 0.94f);
  env->tonemap = city ? ToneMapper::ACES : ToneMapper::FILMIC;
  env->ssao_radius = city ? 1.1f : 2.0f;
  env->ssao_intensity = 1.65f;
  env->ssao_power = city ? 1.6f : 1.35f;
  env->ssao_light_affect = city ? 0.3f : 0.55f;
  // Ambient occlusion is dropped on lightweight and mobile profiles. Glow depends on the
  // lightweight flag alone and needs the night theme.
  env->ssao_enabled = !_profile.lightweight && !_profile.mobile_renderer;
  env->glow_enabled = night && !_profile.lightweight;
  if (env->glow_enabled) {
    env->glow_intensity = 0.14f;
    env->glow_bloom = 0.08f;
  }
  // Has to follow the general values, since it overwrites four of them. The city's flat
  // background, ACES tone mapping and occlusion radius stay in force at night.
  if (is_city_night()) {
    env->ambient_color = rgb(0xB6C7F4);
    env->ambient_energy = 0.43f;
    env->exposure = 0.98f;
    env->ssao_intensity = 1.15f;
  }
  // Assigned only when complete, so the node goes from the old look to the new one in one step and
  // the old environment object is left unchanged.
  node->environment = env;
}

void BoardStage::apply_stage_lighting() {
  const std::string& theme = _state.current_theme;
  const bool city = theme == "city", night = theme == "night";
  if (DirectionalLight3D* sun = this->sun()) {
    // The && binds first: a lightweight profile gets two splits on every theme, while a mobile
    // renderer that is not lightweight gets two in the city and four elsewhere.
    const int splits = _profile.lightweight || (city && _profile.mobile_renderer) ? 2 : 4;
    sun->shadow_enabled = true;
    sun->shadow_splits = splits;
    if (city) {
      sun->set_rotation_degrees({-37.0f, -50.0f, 0.0f});
      sun->energy = 1.14f;
      sun->color = rgb(0xFFDCAC);
      sun->shadow_max_distance = 38.0f;
      sun->shadow_bias = 0.2f;
      // With two splits each shadow map covers more ground, so its texels are coarser and need a
      // larger normal offset to keep surfaces from shadowing themselves.
      sun->shadow_normal_bias =
          _profile.compatibility_renderer ? 2.65f : (splits == 2 ? 1.32f : 1.0f);
      sun->shadow_blur = 0.35f;
    } else {
      sun->set_rotation_degrees({-48.0f, -28.0f, 0.0f});
      sun->energy = night ? 0.42f : 1.05f;
      sun->color = night ? rgb(0xB7C9EC) : rgb(0xFFE2B0);
      sun->shadow_max_distance = _profile.lightweight ? 24.0f : 38.0f;
      sun->shadow_bias = 0.1f;
      sun->shadow_normal_bias = 1.0f;
      sun->shadow_blur = _profile.lightweight ? 0.65f : 0.6f;
    }
    // Replaces only the angle, energy, colour and blur; the shadow distance and biases set for the
    // city above still hold.
    if (is_city_night()) {
      sun->set_rotation_degrees({-49.0f, -37.0f, 0.0f});
      sun->energy = 0.56f;
      sun->color = rgb(0xBCCFFF);
      sun->shadow_blur = 0.8f;
    }
  }
  if (DirectionalLight3D* fill = fill_light()) {
    fill->energy = city ? 0.085f : (night ? 0.12f : 0.18f);
    fill->color = night ? rgb(0x7DA7C9) : rgb(0xBFD8FF);
    fill->shadow_enabled = false;
    fill->set_visible(true);
    if (is_city_night()) {
      fill->energy = 0.18f;
      fill->color = rgb(0xF9C4A3);
    }
  }
}

void BoardStage::apply_biome_environment() {
  // Cleared before any return, so a map without a biome cannot keep the road material of the last
  // one.
  _state.biome_road_material = nullptr;
  WorldEnvironment* node = environment_node();
  if (!node || !node->environment) return;
  auto env = std::make_shared<Environment>(*node->environment);
  // configure_environment copies the previous environment and never touches the fog, so mist from
  // the last map would linger if it were not switched off here.
  env->fog_enabled = false;
  DirectionalLight3D* sun = this->sun();
  const BiomeProfiles::Palette* palette = BiomeProfiles::palette(_state.current_biome);
  if (palette) {
    const bool snow = _state.current_biome == "neve";
    env->background = BackgroundMode::COLOR;
    // A palette colour that does not parse keeps the one already there; the sun's colour below
    // follows the same rule.
    env->background_color = hex_or(palette->sky, env->background_color);
    env->glow_enabled = false;
    env->ambient_energy = snow ? 0.36f : 0.3f;
    env->ambient_color = snow ? rgb(0xCEDFF7) : rgb(0xE9E9D5);
    if (sun) {
      sun->color = hex_or(palette->sun, sun->color);
      sun->energy = snow ? 0.92f : 1.03f;
    }
    // The biome gives the place its colours, not its hour: a night map stays night (its
    // briefing says so) under a moon-blue sky, lit by its lamps.
    if (_state.current_lighting == "night") {
      // Must come after the daytime biome values, which it overwrites. The lerp of 0.82 leaves 18
      // percent of the biome's own sky in the night colour.
      env->background_color = env->background_color.lerp(rgb(0x121C33), 0.82f);
      env->ambient_color = rgb(0xAFC0EC);
      env->ambient_energy = 0.36f;
      env->exposure = 0.98f;
      env->glow_enabled = !_profile.lightweight;
      if (sun) {
        sun->set_rotation_degrees({-49.0f, -37.0f, 0.0f});
        sun->color = rgb(0xBCCFFF);
        sun->energy = 0.52f;
        sun->shadow_blur = 0.8f;
      }
      if (DirectionalLight3D* fill = fill_light()) {
        fill->energy = 0.18f;
        fill->color = rgb(0xF9C4A3);
      }
    }
  }
  // A mist map has mist, on every board: clear near the eye, thickening over the far rows, the
  // sun dimmed behind it.
  if (_state.current_lighting == "mist") {
    env->fog_enabled = true;
    env->fog_color = rgb(0xBDC7C3);
    env->fog_mode = FogMode::EXPONENTIAL_SQUARED;
    env->fog_density = MIST_DENSITY;
    // The fog begins MIST_CLEAR_AHEAD short of the overview distance: 19.1 gives 13.1. A distance
    // under 6 would turn negative, so it is held at 0.
    env->fog_start = float(std::max(0.0, _state.overview_camera_distance - MIST_CLEAR_AHEAD));
    // Scales whatever energy the theme or biome just set, for example 1.05 to 0.777 on a village
    // map. Without a biome, running this again without apply_theme in between would dim the sun a
    // second time.
    if (sun) sun->energy *= 0.74f;
  }
  // Stored before the palette check below, because a map without a biome can still have mist and
  // needs the fog kept.
  node->environment = env;
  if (!palette) return;
  // A copy of the shared street material, so tinting it leaves the city's streets as they are.
  std::shared_ptr<Material> road = KitMaterials::city_street()->duplicate();
  if (auto* shader = dynamic_cast<ShaderMaterial*>(road.get())) {
    shader->set_param("asphalt_tint", hex_or(palette->asphalt, Color(1, 1, 1)));
    shader->set_param("paint_tint", hex_or(palette->paint, Color(1, 1, 1)));
  }
  _state.biome_road_material = road;
}

// The result depends only on the cell and the mask, so rebuilding a map puts its lamps back in the
// same places. The weighted sum p scatters them: a straight tile gets one when p % 5 is 1 or 3.
// Row 0, column 1 gives p = 11 and a lamp; row 1, column 0 gives p = 7 and none.
std::optional<BoardStage::LampSpot> BoardStage::streetlamp_spot(GridCell cell, int mask) {
  using namespace board;
  const int p = 7 * cell.row + 11 * cell.col;
  if ((mask == (NORTH | SOUTH) || mask == (EAST | WEST)) && (p % 5 == 1 || p % 5 == 3)) {
    // The side alternates like a chessboard with row plus column. The shoulder points across the
    // road and the setback shifts the lamp along it.
    const float s = (cell.row + cell.col) % 2 == 0 ? 1.0f : -1.0f;
    if (mask == (NORTH | SOUTH)) return LampSpot{{s, 0.0f, 0.0f}, {0.0f, 0.0f, 0.33f}};
    return LampSpot{{0.0f, 0.0f, s}, {0.33f, 0.0f, 0.0f}};
  }
  // Bends and T-junctions get lamps more rarely, and full crossings (mask 15) none. Row 3, column
  // 0 gives p = 21, which passes the first test but is divisible by 3, so it stays dark.
  if (mask != 15 && p % 5 == 1 && p % 3 != 0) {
    struct Corner {
      int bits;
      glm::vec3 shoulder;
    };
    static constexpr Corner corners[] = {{NORTH | EAST, {1.0f, 0.0f, -1.0f}},
                                         {EAST | SOUTH, {1.0f, 0.0f, 1.0f}},
                                         {SOUTH | WEST, {-1.0f, 0.0f, 1.0f}},
                                         {WEST | NORTH, {-1.0f, 0.0f, -1.0f}}};
    // The lamp goes in the corner between two arms that are both open, and the first match wins: a
    // junction open to north, east and south takes the north-east corner. A dead end matches no
    // pair and gets no lamp.
    for (const Corner& c : corners) {
      if ((mask & c.bits) == c.bits) return LampSpot{c.shoulder, {0.0f, 0.0f, 0.0f}};
    }
  }
  return std::nullopt;
}

void BoardStage::build_city_night_streetlamp(GridCell cell, glm::vec3 center, int mask,
                                             const std::string& finish) {
  if (!is_night_lit() || finish == "without_sidewalk") return;
  Node3D* root = _state.board_root.get();
  if (!root) return;
  std::optional<LampSpot> spot = streetlamp_spot(cell, mask);
  if (!spot) return;
  std::unique_ptr<Node3D> lamp =
      _models.instantiate_model(std::string(CityKit::PACK) + std::string(CityKit::NIGHT_STREETLAMP),
                                cell_name("NightStreetlamp", cell));
  if (!lamp) return;
  _models.apply_city_vehicle_material(lamp.get(), KitMaterials::night_lantern());
  // A straight north-south tile with s = 1 puts the lamp 0.82 to the side and 0.33 along the road.
  // The height is then set from the road surface, so center.y has no effect.
  glm::vec3 at = center + spot->shoulder * 0.82f + spot->setback;
  at.y = float(board::ROAD_SURFACE_Y + 0.02);
  lamp->set_position(at);
  lamp->set_scale(glm::vec3(0.79f));
  // The root takes ownership and lamp is empty from here on, so the pool of light is positioned
  // from at and not from the lamp.
  root->add_child(std::move(lamp));

  // Made for the first lamp and then shared by every later pool.
  if (!_lamp_pool_mesh) {
    _lamp_pool_mesh = primitives::make_mesh(primitives::plane({0.9f, 0.9f}));
  }
  auto* pool = root->make_child<MeshInstance3D>(cell_name("NightLampPool", cell), _lamp_pool_mesh);
  pool->material_override = KitMaterials::night_lamp_pool();
  pool->cast_shadow = false;
  // Pulls the pool 0.17 back from the lamp towards the tile's centre. A corner shoulder is longer
  // than 1, and without normalize its pool would move about 0.24.
  glm::vec3 pool_at = at - glm::normalize(spot->shoulder) * 0.17f;
  // Lifted slightly so the flat pool does not flicker against the surface beneath it.
  pool_at.y += 0.015f;
  pool->set_position(pool_at);
}

}  // namespace velmor

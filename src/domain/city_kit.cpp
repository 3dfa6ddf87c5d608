/*
 * Holds the closed list of city kit models and turns styles, road masks and kinds into model
 * paths. collect_models gathers the tables into one list without duplicates, models() keeps it for
 * the life of the program, and packaged() and is_kit_model() accept a path only if it is in that
 * list. Paths inside the kit are relative; PACK is put in front only when a packaged path is
 * handed out. A model that should resolve must therefore be in one of the tables collect_models
 * reads.
 */
#include "domain/city_kit.h"

#include <algorithm>
#include <set>

#include "domain/biome_profiles.h"

namespace velmor {
namespace {

// The slashes on both sides make the search match a whole folder name, not part of a longer one.
constexpr std::string_view COM_CALCADA = "/Com_calcada/";
constexpr std::string_view SEM_CALCADA = "/Sem_calcada/";
constexpr std::string_view GLB = ".glb";
constexpr std::string_view SEM_GLB = "-sem-calcada.glb";

// Serves the tables whose rows have a style and a model. The first matching row wins, and an
// unknown key gives an empty view, which the caller has to test for.
template <typename Table>
std::string_view look_up(const Table& table, std::string_view key) {
  for (const auto& row : table) {
    if (row.style == key) return row.model;
  }
  return {};
}

// Keeps the order in which the tables are added. This runs while models() is initialising its
// static list, so nothing called from here may call models(), packaged() or is_kit_model():
// entering that initialisation again is undefined behaviour.
std::vector<std::string_view> collect_models() {
  std::vector<std::string_view> out;
  std::set<std::string_view> seen;
  // The set compares text, not addresses, so a model named in several tables is listed once, at
  // its first place. Empty paths are dropped, which covers an empty result from
  // without_sidewalk_scene.
  auto add = [&](std::string_view path) {
    if (!path.empty() && seen.insert(path).second) out.push_back(path);
  };
  // The sidewalk-free variants are spelled out once, so their strings outlive this call.
  static const std::vector<std::string> without_sidewalk = [] {
    std::vector<std::string> v;
    for (int mask : CityKit::WITHOUT_SIDEWALK_MASKS)
      v.push_back(CityKit::without_sidewalk_scene(mask));
    return v;
  }();
  // The list stores views, so these joined paths need a lasting owner too. Views are taken only
  // once the vector is complete, since growing it could move the strings and leave earlier views
  // dangling.
  static const std::vector<std::string> roads = [] {
    std::vector<std::string> v;
    for (std::string_view scene : CityKit::ROAD_SCENES) {
      v.push_back(std::string(CityKit::ROAD_FOLDER) + std::string(scene));
    }
    // Wear overlays, like the road scenes, are stored relative to ROAD_FOLDER. The crosswalk and
    // signal models below are added without that prefix.
    for (const auto& w : CityKit::WEAR_OVERLAYS) {
      v.push_back(std::string(CityKit::ROAD_FOLDER) + std::string(w.model));
    }
    return v;
  }();
  for (const std::string& r : roads) add(r);
  for (const std::string& r : without_sidewalk) add(r);
  add(CityKit::ROAD_CROSSWALK);
  add(CityKit::ROAD_SIGNAL);
  for (const auto& row : CityKit::OBSTACLE_ASSETS) {
    // Only the first count entries of a row are candidates, so the loop stops there.
    for (int i = 0; i < row.count; ++i) add(row.models[i]);
  }
  for (const auto& row : CityKit::SPECIAL_OBSTACLE_ASSETS) add(row.model);
  for (std::string_view tree : CityKit::DECOR_TREES) add(tree);
  add(CityKit::GROUND_TILE);
  add(CityKit::NIGHT_STREETLAMP);
  for (const auto& row : CityKit::VEHICLE_ASSETS) add(row.model);
  for (const auto& row : CityKit::ITEM_ASSETS) add(row.model);
  for (const auto& row : CityKit::MARKER_ASSETS) add(row.model);
  for (const auto& row : CityKit::LANDMARK_ASSETS) add(row.model);
  for (std::string_view path : CityKit::CITY_PLACEABLE_ASSETS) add(path);
  add(CityKit::ENDLESS_HOUSE_PROP);
  return out;
}

}  // namespace

// Position matters: entry i is also icon i in CATALOG_ICONS, from the bicycle rack at 0 to the
// pond at 59. Inserting or reordering rows renumbers the icons after them. Being listed here is
// also enough for a path to enter models().
const std::array<std::string_view, 60> CityKit::CITY_PLACEABLE_ASSETS = {
    "09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_caixa_correio.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_cone.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_hidrante.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_jardineira.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_lixeira.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_painel_horario.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_parquimetro.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_poste_curvo.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_poste_lanterna.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_sinal_alerta.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_sinal_pare.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_sinal_velocidade.glb",
    "09_Complementos_Cidade_P0/Props/prop_city_vaso.glb",
    "09_Complementos_Cidade_P0/Especiais/bld_garagem.glb",
    "09_Complementos_Cidade_P0/Especiais/bld_padaria.glb",
    "09_Complementos_Cidade_P0/Especiais/bld_oficina.glb",
    "09_Complementos_Cidade_P0/Especiais/bld_posto.glb",
    "09_Complementos_Cidade_P0/Especiais/bld_correios.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_caixotes.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_caminhao_parado.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_cerca.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_conteiner.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_estatua.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_hatch_parado.glb",
    "09_Complementos_Cidade_P0/Obstaculos/obs_city_muro.glb",
    "03_Paisagem/Props/nat_city_arvore_copa_a.glb",
    "03_Paisagem/Props/nat_city_oliveira_a.glb",
    "03_Paisagem/Props/nat_city_cipreste_a.glb",
    "03_Paisagem/Props/nat_city_rochas_a.glb",
    "03_Paisagem/Props/prp_city_banco_a.glb",
    "03_Paisagem/Props/prp_city_sebe_a.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_medio_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_construcao_baixa_a_1x1.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_sobrado_a_1x1.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_patio_a_1x1.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casas_geminadas_a_1x1.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_quatro_aguas_a_1x1.glb",
    "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_varanda_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_loja_esquina_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_varandas_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_azulejo_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_recuo_a_1x1.glb",
    "02_Edificios/Predios/Tiles_1x1/tile_obst_city_torre_relogio_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_galpao_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_mercado_aberto_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_quiosque_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_edificio_utilitario_a_1x1.glb",
    "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_armazem_arcos_a_1x1.glb",
    "03_Paisagem/Tiles_1x1/tr_city_ground_a.glb",
    "03_Paisagem/Tiles_1x1/tr_city_ground_b.glb",
    "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb",
    "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb",
    "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb",
    "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb",
    "03_Paisagem/Agua/tr_city_water_center_a.glb",
    "03_Paisagem/Agua/tr_city_water_bank_a.glb",
    "03_Paisagem/Agua/tr_city_water_corner_a.glb",
    "03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
};

// Icons 0-59 follow CITY_PLACEABLE_ASSETS; the rest are the editor's own tools. Biome pieces run
// by biome (campo, neve, vila) and role (bosque, casa, marco, obstaculo, terreno).
const std::array<std::string_view, 100> CityKit::CATALOG_ICONS = [] {
  // Filled by code at start-up, after CITY_PLACEABLE_ASSETS, which is defined above it.
  // Initialisers of globals in other source files cannot count on it being ready.
  std::array<std::string_view, 100> icons{};
  // Owns the joined texts that the first 60 icons view. It has to be static, because a local array
  // would be gone when the lambda returns.
  static std::array<std::string, 60> city;
  for (size_t i = 0; i < 60; ++i) {
    // This is the prefix resolve_city_style strips, and each of these paths is in models(), so
    // these 60 texts all resolve to a packaged path.
    city[i] = std::string(STYLE_PREFIX) + std::string(CITY_PLACEABLE_ASSETS[i]);
    icons[i] = city[i];
  }
  // Tool i becomes icon 60 + i, so "road" is 60, "biome:campo/bosque.glb" is 79 and "pickup:trap"
  // is 99. An entry added before the end shifts the later numbers. With fewer than 40 texts the
  // array would still compile and end in empty icons.
  constexpr std::array<std::string_view, 40> tools = {
      "road",
      "road:crosswalk",
      "road:signal",
      "road:without_sidewalk",
      "road:worn",
      "start",
      "goal",
      "pickup:hole",
      "pickup:oil",
      "pickup:barricade",
      "pickup:fuel",
      "pickup:collectible",
      "pickup:extra_run",
      "pickup:shield",
      "pickup:clock",
      "pickup:multiplier",
      "pickup:obstacle_pass",
      "checkpoint",
      "erase",
      "biome:campo/bosque.glb",
      "biome:campo/casa.glb",
      "biome:campo/marco.glb",
      "biome:campo/obstaculo.glb",
      "biome:campo/terreno.glb",
      "biome:neve/bosque.glb",
      "biome:neve/casa.glb",
      "biome:neve/marco.glb",
      "biome:neve/obstaculo.glb",
      "biome:neve/terreno.glb",
      "biome:vila/bosque.glb",
      "biome:vila/casa.glb",
      "biome:vila/marco.glb",
      "biome:vila/obstaculo.glb",
      "biome:vila/terreno.glb",
      "landmark:station",
      "landmark:bakery",
      "landmark:gazebo",
      "landmark:bus_stop",
      "landmark:fountain",
      "pickup:trap",
  };
  // The 60 here, the size of city and the loop above must change together with the length of
  // CITY_PLACEABLE_ASSETS, and the total of 100 with them.
  for (size_t i = 0; i < tools.size(); ++i) icons[60 + i] = tools[i];
  return icons;
}();

// Built on the first call and then shared. The views stay valid because the joined strings behind
// them are static as well.
const std::vector<std::string_view>& CityKit::models() {
  static const std::vector<std::string_view> all = collect_models();
  return all;
}

std::vector<std::string> CityKit::packaged_models() {
  std::vector<std::string> out;
  for (std::string_view m : models()) out.push_back(std::string(PACK) + std::string(m));
  // Every biome is paired with every role, 3 times 5 giving 15 paths of the form
  // BiomeProfiles::asset_path returns. They and the base tile are added without PACK, as they are
  // not part of the kit's list.
  for (std::string_view biome : BiomeProfiles::BIOMES) {
    for (std::string_view role : BiomeProfiles::ROLES) {
      out.push_back(std::string(BiomeProfiles::ROOT) + std::string(biome) + "/" +
                    std::string(role) + std::string(BiomeProfiles::MODEL_ENDING));
    }
  }
  out.push_back(std::string(BASE_TILE_MODEL));
  return out;
}

// Searches only the kit's own list, so being in packaged_models() is not enough: the biome pieces
// and the base tile added there are not looked up here.
bool CityKit::is_kit_model(std::string_view packaged_path) {
  if (packaged_path.substr(0, PACK.size()) != PACK) return false;
  std::string_view relative = packaged_path.substr(PACK.size());
  const auto& all = models();
  return std::find(all.begin(), all.end(), relative) != all.end();
}

// Takes the path without PACK, the opposite of is_kit_model. A path outside the list gives
// nullopt, even if such a file exists.
std::optional<std::string> CityKit::packaged(std::string_view relative) {
  const auto& all = models();
  if (std::find(all.begin(), all.end(), relative) == all.end()) return std::nullopt;
  return std::string(PACK) + std::string(relative);
}

std::optional<std::string> CityKit::resolve_city_style(std::string_view style) {
  // substr shortens to what is there, so a style shorter than the prefix just fails the
  // comparison. Once it matches, the cut below starts within the text.
  if (style.substr(0, STYLE_PREFIX.size()) != STYLE_PREFIX) return std::nullopt;
  // An exact match against the tables: no spelling of "..", a root, a backslash or a NUL byte
  // can name a table row, so nothing outside the kit is ever reached.
  return packaged(style.substr(STYLE_PREFIX.size()));
}

// Keeping the low four bits holds the index within 0 to 15 for any int: 18 picks scene 2 and -1
// picks scene 15.
std::string CityKit::road_scene(int mask) {
  return std::string(ROAD_FOLDER) + std::string(ROAD_SCENES[mask & 15]);
}

// Compares the mask as given, without the & 15 of road_scene. A caller whose value may have higher
// bits must strip them first for the two to agree.
bool CityKit::has_without_sidewalk(int mask) {
  return std::find(WITHOUT_SIDEWALK_MASKS.begin(), WITHOUT_SIDEWALK_MASKS.end(), mask) !=
         WITHOUT_SIDEWALK_MASKS.end();
}

// A scene "x/Com_calcada/y.glb" becomes "x/Sem_calcada/y-sem-calcada.glb". The result is empty
// when the mask has no such variant or its scene lies outside that folder.
std::string CityKit::without_sidewalk_scene(int mask) {
  if (!has_without_sidewalk(mask)) return {};
  std::string path = road_scene(mask);
  size_t folder = path.find(COM_CALCADA);
  if (folder == std::string::npos) return {};
  path.replace(folder, COM_CALCADA.size(), SEM_CALCADA);
  // Replaces the last four characters without looking at them, so the ROAD_SCENES names used here
  // must end in ".glb".
  path.replace(path.size() - GLB.size(), GLB.size(), SEM_GLB);
  return path;
}

// As in the three lookups below, the path is relative to the kit and empty for an unknown key;
// packaged() turns it into the full path.
std::string_view CityKit::vehicle_model(std::string_view type) {
  return look_up(VEHICLE_ASSETS, type);
}

std::string_view CityKit::item_model(std::string_view kind) { return look_up(ITEM_ASSETS, kind); }

std::string_view CityKit::marker_model(std::string_view kind) {
  return look_up(MARKER_ASSETS, kind);
}

std::string_view CityKit::special_obstacle_model(std::string_view style) {
  return look_up(SPECIAL_OBSTACLE_ASSETS, style);
}

// Returns the whole row so that the caller can choose among its models, reading no further than
// count. The row belongs to the static table and must not be freed.
const CityKit::StyleCandidates* CityKit::obstacle_candidates(std::string_view style) {
  for (const auto& row : OBSTACLE_ASSETS) {
    if (row.style == style) return &row;
  }
  return nullptr;
}

// These rows are keyed by kind instead of style, so look_up does not fit. The caller gets the full
// row, or nullptr for an unknown kind.
const CityKit::LandmarkModel* CityKit::landmark_model(std::string_view kind) {
  for (const auto& row : LANDMARK_ASSETS) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace velmor

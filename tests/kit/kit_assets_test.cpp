// Every packaged file the board, the menus and the cards name is present after the build and
// loads with its loader (sounds aside). A failure names the missing path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/city_kit.h"
#include "engine/core/files.h"
#include "engine/core/json_util.h"
#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/ui/font.h"

namespace velmor {
namespace {

std::optional<std::filesystem::path> file_of(const std::string& packaged) {
  return find_packaged_file(packaged);
}

TEST(KitAssets, EveryModelIsPresentAndLoads) {
  std::vector<std::string> models = CityKit::packaged_models();
  // A few the Parts spell out in full, so a slip in the tables cannot hide them.
  for (const char* named : {
           "assets/tandel_cidade/01_Estradas/Com_calcada/road-cross.glb",
           "assets/tandel_cidade/01_Estradas/Sem_calcada/road-t-down-sem-calcada.glb",
           "assets/tandel_cidade/01_Estradas/Complementos_P0/road-wear-tee-b.glb",
           "assets/tandel_cidade/03_Paisagem/Tiles_1x1/tr_city_ground_a.glb",
           "assets/tandel_cidade/09_Complementos_Cidade_P0/Props/prop_city_poste_lanterna.glb",
           "assets/tandel_cidade/08_Itens_Marcadores_P0/mrk_destino.glb",
           "assets/tandel_cidade/02_Edificios/Casas/Avulsos/bld_city_casa_baixa_a_1x1.glb",
           "assets/tandel_biomas/neve/bosque.glb",
           "assets/tandel_biomas/campo/terreno.glb",
       }) {
    models.push_back(named);
  }
  EXPECT_GE(models.size(), 130u);
  for (const std::string& path : models) {
    auto file = file_of(path);
    ASSERT_TRUE(file) << "missing: " << path;
    std::string error;
    auto model = load_gltf_file(*file, &error);
    ASSERT_TRUE(model) << path << ": " << error;
    EXPECT_FALSE(model->meshes.empty()) << "no mesh in " << path;
    EXPECT_TRUE(model->merged_bounds().valid) << path;
  }
}

TEST(KitAssets, BoardShadersAndTheKitMaterialArePresent) {
  for (const char* path :
       {"materials/city_diorama_floor.glsl", "materials/city_night_lamp_pool.glsl",
        "materials/city_night_lantern.glsl", "materials/city_street.glsl",
        "materials/city_water.glsl", "materials/grass_surface.glsl",
        "assets/tandel_cidade/04_Materiais/cidade_vertex_colors.glsl"}) {
    auto file = file_of(path);
    ASSERT_TRUE(file) << "missing: " << path;
    auto text = files::read_text(*file, 1 << 20);
    ASSERT_TRUE(text) << path;
    EXPECT_NE(text->find("void surface(inout SurfaceData s)"), std::string::npos) << path;
  }
  // The kit material's packaged name is the shader file without its ending.
  EXPECT_TRUE(file_of(std::string(CityKit::VERTEX_COLOR_MATERIAL) +
                      std::string(CityKit::MATERIAL_SHADER_ENDING)));
}

TEST(KitAssets, IconsAndArtLoadAtTheirSizes) {
  struct Picture {
    std::string path;
    int min_width, min_height;
  };
  std::vector<Picture> pictures = {
      {"assets/brand/velmor_icon.svg", 63, 63},
      {"assets/brand/velmor_coastal_menu.png", 1280, 800},
      {"assets/brand/quillmarsh_intro_poster.png", 1280, 800},
      {"assets/brand/atelier_catalog.webp", 1152, 864},
      {"assets/ui/check_on.svg", 8, 8},
      {"assets/ui/check_off.svg", 8, 8},
      {"assets/ui/switch_on.svg", 8, 8},
      {"assets/ui/switch_off.svg", 8, 8},
      {"assets/ui/switch_on_compact.svg", 8, 8},
      {"assets/ui/switch_off_compact.svg", 8, 8},
      {"assets/ui/phase_info.svg", 8, 8},
      {"assets/ui/languages/br.svg", 8, 8},
      {"assets/ui/languages/es.svg", 8, 8},
      {"assets/ui/languages/fr.svg", 8, 8},
      {"assets/ui/languages/global.svg", 8, 8},
      {"assets/ui/mode_community_lock.svg", 8, 8},
      {"assets/ui/endless_ranking_card.svg", 8, 8},
      {"assets/ui/endless_archive_card.svg", 8, 8},
  };
  // One card per packaged campaign map, at the atlas's 600 x 320 proportion.
  auto catalogue_file = file_of("data/levels.json");
  ASSERT_TRUE(catalogue_file);
  auto catalogue = json::parse(*files::read_text(*catalogue_file, 32u << 20), {32u << 20, 64});
  ASSERT_TRUE(catalogue);
  size_t maps = 0;
  for (const Json& level : json::get_array(*catalogue, "levels")) {
    pictures.push_back(
        {"assets/brand/campaign_cards/" + json::get_text(level, "id") + ".webp", 600, 320});
    ++maps;
  }
  EXPECT_EQ(maps, 18u);
  for (const Picture& p : pictures) {
    // An ".svg" path loads the picture rasterised from it at build time.
    std::string file_path = p.path;
    if (file_path.size() > 4 && file_path.compare(file_path.size() - 4, 4, ".svg") == 0) {
      file_path.replace(file_path.size() - 4, 4, ".png");
    }
    auto file = file_of(file_path);
    ASSERT_TRUE(file) << "missing: " << p.path;
    Image img;
    std::string error;
    ASSERT_TRUE(Image::load_file(*file, img, &error)) << p.path << ": " << error;
    EXPECT_GE(img.width(), p.min_width) << p.path;
    EXPECT_GE(img.height(), p.min_height) << p.path;
  }
}

TEST(KitAssets, FontsLoadOrFallBackToTheKitChain) {
  for (const char* path : {"assets/fonts/Poppins-Bold.ttf", "assets/fonts/Poppins-Medium.ttf",
                           "assets/fonts/DejaVuSans.ttf"}) {
    auto file = file_of(path);
    ASSERT_TRUE(file) << "missing: " << path;
    std::string error;
    EXPECT_TRUE(ui::Font::load(file->string(), &error)) << path << ": " << error;
  }
  // The legacy display face is not packaged: its text falls back to the kit's chain
  // (Poppins, then DejaVu Sans), which must hold the game's Portuguese letters.
  if (!file_of("assets/fonts/UbuntuSans-Variable.ttf")) {
    std::string error;
    auto chain = ui::Font::load(file_of("assets/fonts/Poppins-Medium.ttf")->string(), &error);
    ASSERT_TRUE(chain);
    for (char32_t c : {U'ç', U'ã', U'é', U'ô', U'Á'}) EXPECT_TRUE(chain->has_char(c));
  }
}

}  // namespace
}  // namespace velmor

/*
 * Pins the biome tables to literal copies, then runs the functions that read those tables on small
 * JSON levels. A level's environment is held in three keys, theme, biome and lighting:
 * select_profile writes them and editor_profile works the profile id back out of them. The
 * round-trip test joins the two by selecting a profile and reading it back. The tests share no
 * state, since they build their own levels, and a deliberate change to a table needs the same
 * change in the expected rows here.
 */
#include "domain/biome_profiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmor {
namespace {

using Palette = BiomeProfiles::Palette;

TEST(BiomeProfilesTable, BiomesRolesAndLabelsInOrder) {
  ASSERT_EQ(BiomeProfiles::LABELS.size(), BiomeProfiles::BIOMES.size());
  // Entries are compared by position, so index i must mean the same biome in BIOMES and LABELS;
  // swapping two entries in one table fails even though the contents are the same.
  const char* labels[][2] = {{"vila", "Vila"}, {"campo", "Campo"}, {"neve", "Neve"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(BiomeProfiles::BIOMES[i], labels[i][0]);
    EXPECT_EQ(BiomeProfiles::LABELS[i].id, labels[i][0]);
    EXPECT_EQ(BiomeProfiles::LABELS[i].label, labels[i][1]);
  }
  const char* roles[][2] = {{"terreno", "Terreno"},
                            {"casa", "Casa"},
                            {"marco", "Marco"},
                            {"bosque", "Bosque"},
                            {"obstaculo", "Obstáculo"}};
  // Fatal rather than an EXPECT because the loop reads five labels by index, and a shorter table
  // must end the test first.
  ASSERT_EQ(BiomeProfiles::ROLE_LABELS.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(BiomeProfiles::ROLES[i], roles[i][0]);
    EXPECT_EQ(BiomeProfiles::ROLE_LABELS[i].id, roles[i][0]);
    EXPECT_EQ(BiomeProfiles::ROLE_LABELS[i].label, roles[i][1]);
  }
}

TEST(BiomeProfilesTable, PalettesPerBiome) {
  struct Row {
    const char* key;
    // A pointer to member lets one row check the same colour in three palettes: with
    // &Palette::sky, vila->*r.field reads vila->sky.
    std::string_view Palette::*field;
    const char* vila;
    const char* campo;
    const char* neve;
  };
  const Row rows[] = {
      {"ground", &Palette::ground, "#9A9862", "#A39962", "#C7D9E6"},
      {"asphalt", &Palette::asphalt, "#535356", "#5A4C40", "#324557"},
      {"paint", &Palette::paint, "#F5E6C4", "#F6E4B2", "#FFF0C0"},
      {"paper", &Palette::paper, "#D0C5A4", "#D9CCA0", "#D9E9EF"},
      {"edge", &Palette::edge, "#76866F", "#859073", "#819DB4"},
      {"base", &Palette::base, "#927C64", "#8D7256", "#6A7D96"},
      {"trim", &Palette::trim, "#C8AF88", "#C6AA78", "#B7CADE"},
      {"sky", &Palette::sky, "#9AA994", "#B0AD88", "#A1B6C9"},
      {"sun", &Palette::sun, "#FFE2B6", "#FFE1AA", "#F4F8FF"},
  };
  const Palette* vila = BiomeProfiles::palette("vila");
  const Palette* campo = BiomeProfiles::palette("campo");
  const Palette* neve = BiomeProfiles::palette("neve");
  // A failed lookup gives a null pointer, and the loop dereferences all three, so the test has to
  // stop here.
  ASSERT_TRUE(vila && campo && neve);
  for (const Row& r : rows) {
    EXPECT_EQ(vila->*r.field, r.vila) << r.key;
    EXPECT_EQ(campo->*r.field, r.campo) << r.key;
    EXPECT_EQ(neve->*r.field, r.neve) << r.key;
  }
  // "village" is a theme and an editor profile id but not a biome id, so the palette lookup must
  // not accept it.
  EXPECT_EQ(BiomeProfiles::palette("village"), nullptr);
  EXPECT_EQ(BiomeProfiles::palette(""), nullptr);
}

TEST(BiomeProfilesTable, EditorProfilesInListOrder) {
  struct Row {
    const char *id, *label, *theme, *biome, *lighting;
  };
  // An empty biome or lighting means the profile leaves that key out of the level. Profiles may
  // share a theme: "city" and "city_night" differ in lighting alone, and the biome profiles all
  // use the "village" theme.
  const Row rows[] = {
      {"village", "Vila clássica", "village", "", ""},
      {"park", "Parque", "park", "", ""},
      {"city", "Cidade", "city", "", ""},
      {"coast", "Costa", "coast", "", ""},
      {"island", "Ilha", "island", "", ""},
      {"night", "Noite clássica", "night", "", ""},
      {"city_night", "Cidade noturna", "city", "", "night"},
      {"vila", "Vila", "village", "vila", ""},
      {"campo", "Campo", "village", "campo", ""},
      {"neve", "Neve", "village", "neve", ""},
      {"vila_mist", "Vila com neblina", "village", "vila", "mist"},
      {"campo_mist", "Campo com neblina", "village", "campo", "mist"},
  };
  ASSERT_EQ(BiomeProfiles::EDITOR_PROFILES.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& p = BiomeProfiles::EDITOR_PROFILES[i];
    EXPECT_EQ(p.id, rows[i].id);
    EXPECT_EQ(p.label, rows[i].label);
    EXPECT_EQ(p.theme, rows[i].theme);
    EXPECT_EQ(p.biome, rows[i].biome);
    EXPECT_EQ(p.lighting, rows[i].lighting);
  }
}

// The table's fields agree with what selecting a profile writes, and with the profile the level
// then reports.
TEST(BiomeProfilesTable, SelectingEachProfileRoundTrips) {
  for (const auto& p : BiomeProfiles::EDITOR_PROFILES) {
    // All three keys start filled, so a profile without a biome or lighting has to remove them.
    // Selecting "park" must replace "coast" and drop both "neve" and "night".
    Json level = {{"theme", "coast"}, {"biome", "neve"}, {"lighting", "night"}};
    // The usual starting level already reports "neve", and selecting the current profile writes
    // nothing, so its "coast" theme would stay and fail the theme check. Starting from a plain
    // park forces a real change.
    if (p.id == "neve") level = {{"theme", "park"}};
    BiomeProfiles::select_profile(level, p.id);
    EXPECT_EQ(BiomeProfiles::editor_profile(level), p.id);
    EXPECT_EQ(json::get_text(level, "theme"), p.theme) << p.id;
    EXPECT_EQ(json::get_text(level, "biome"), p.biome) << p.id;
    EXPECT_EQ(json::get_text(level, "lighting"), p.lighting) << p.id;
    // Reading text gives an empty string for an absent key as well, so presence is checked
    // separately: an unused key must be gone, not left behind holding "".
    EXPECT_EQ(level.contains("biome"), !p.biome.empty()) << p.id;
    EXPECT_EQ(level.contains("lighting"), !p.lighting.empty()) << p.id;
  }
}

TEST(BiomeProfilesAssetPath, OnlyKnownBiomeAndRoleModels) {
  const std::string root(BiomeProfiles::ROOT);
  EXPECT_EQ(BiomeProfiles::asset_path("biome:neve/bosque.glb"), root + "neve/bosque.glb");
  EXPECT_EQ(BiomeProfiles::asset_path("biome:vila/casa.glb"), root + "vila/casa.glb");
  EXPECT_EQ(root, "assets/tandel_biomas/");
  // Every biome x role pair the editor lists resolves.
  std::set<std::string> paths;
  for (auto biome : BiomeProfiles::BIOMES) {
    for (auto role : BiomeProfiles::ROLES) {
      std::string style = "biome:" + std::string(biome) + "/" + std::string(role) + ".glb";
      std::string path = BiomeProfiles::asset_path(style);
      EXPECT_EQ(path, root + std::string(biome) + "/" + std::string(role) + ".glb");
      paths.insert(path);
    }
  }
  // The set drops repeats, so 3 biomes times 5 roles giving 15 paths shows that no two pairs share
  // a model.
  EXPECT_EQ(paths.size(), 15u);

  for (const char* bad : {"biome:neve/bosque.gltf", "biome:neve/bosque", "biome:neve/arvore.glb",
                          "biome:deserto/casa.glb", "biome:neve/x/bosque.glb", "biome:neve",
                          "biome:/casa.glb", "biome:neve/.glb", "neve/bosque.glb",
                          "Biome:neve/bosque.glb", " biome:neve/bosque.glb", "brick", ""}) {
    EXPECT_EQ(BiomeProfiles::asset_path(bad), "") << bad;
  }
}

TEST(BiomeProfilesEditorProfile, DescribesTheEnvironment) {
  struct Case {
    const char* level;
    const char* profile;
  };
  // A known biome decides before the theme, and lighting counts where a profile exists for the
  // combination. Thus vila with mist and theme "city" gives "vila_mist", while neve with mist
  // falls back to "neve". An unknown or empty biome leaves the choice to the theme, and an empty
  // level is "village".
  const Case cases[] = {
      {R"({})", "village"},
      {R"({"theme": "park"})", "park"},
      {R"({"theme": "city", "lighting": "night"})", "city_night"},
      {R"({"theme": "city", "lighting": "mist"})", "city"},
      {R"({"theme": "coast", "lighting": "night"})", "coast"},
      {R"({"theme": "night"})", "night"},
      {R"({"biome": "vila"})", "vila"},
      {R"({"biome": "vila", "lighting": "mist", "theme": "city"})", "vila_mist"},
      {R"({"biome": "campo", "lighting": "mist"})", "campo_mist"},
      {R"({"biome": "neve", "lighting": "mist"})", "neve"},
      {R"({"biome": "vila", "lighting": "night"})", "vila"},
      {R"({"biome": "deserto", "theme": "park"})", "park"},
      {R"({"biome": "", "theme": "island"})", "island"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BiomeProfiles::editor_profile(Json::parse(c.level)), c.profile) << c.level;
  }
}

TEST(BiomeProfilesBiomeOf, OnlyTheThreeIds) {
  EXPECT_EQ(BiomeProfiles::biome_of(Json::parse(R"({"biome": "campo"})")), "campo");
  // Ids match by exact case, and a number as the biome or a level that is itself a string yields
  // an empty id instead of an error.
  for (const char* level : {R"({})", R"({"biome": "deserto"})", R"({"biome": ""})",
                            R"({"biome": 2})", R"({"biome": "NEVE"})", R"("neve")"}) {
    EXPECT_EQ(BiomeProfiles::biome_of(Json::parse(level)), "") << level;
  }
}

TEST(BiomeProfilesSelect, ChangesOnlyTheEnvironmentKeys) {
  Json level = Json::parse(R"({"id": "m", "theme": "city", "lighting": "night", "rows": 5})");
  BiomeProfiles::select_profile(level, "campo_mist");
  EXPECT_EQ(level, Json::parse(R"({"id": "m", "theme": "village", "biome": "campo",
                                   "lighting": "mist", "rows": 5})"));
  BiomeProfiles::select_profile(level, "park");
  EXPECT_EQ(level, Json::parse(R"({"id": "m", "theme": "park", "rows": 5})"));

  // The profile the level already has changes nothing, not even a redundant "day".
  Json same = Json::parse(R"({"theme": "park", "lighting": "day", "biome": ""})");
  const Json before = same;
  BiomeProfiles::select_profile(same, "park");
  EXPECT_EQ(same, before);
  // Unknown profiles are ignored.
  for (const char* unknown : {"neve_mist", "forest", "", "VILA"}) {
    BiomeProfiles::select_profile(same, unknown);
    EXPECT_EQ(same, before) << unknown;
  }
  // A value that is not an object must stay as it is, not be turned into a level.
  Json not_a_level = Json::array();
  BiomeProfiles::select_profile(not_a_level, "park");
  EXPECT_EQ(not_a_level, Json::array());
}

}  // namespace
}  // namespace velmor

/*
 * Answers biome questions from the static tables and translates between a level's environment keys
 * and the editor's profile ids. Lookups compare exact text, row by row. editor_profile reads a
 * level into an id; select_profile goes the other way and asks editor_profile first, so a level
 * already described by the id stays untouched.
 */
#include "domain/biome_profiles.h"

#include <algorithm>

namespace velmor {
namespace {

constexpr std::string_view MIST_SUFFIX = "_mist";

bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

bool BiomeProfiles::is_biome(std::string_view id) {
  return std::find(BIOMES.begin(), BIOMES.end(), id) != BIOMES.end();
}

bool BiomeProfiles::is_role(std::string_view role) {
  return std::find(ROLES.begin(), ROLES.end(), role) != ROLES.end();
}

const BiomeProfiles::Palette* BiomeProfiles::palette(std::string_view biome) {
  for (const Palette& p : COLORS) {
    if (p.biome == biome) return &p;
  }
  return nullptr;
}

const BiomeProfiles::EditorProfile* BiomeProfiles::find_profile(std::string_view id) {
  for (const EditorProfile& p : EDITOR_PROFILES) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::string BiomeProfiles::biome_of(const Json& level) {
  std::string biome = json::get_text(level, "biome");
  return is_biome(biome) ? biome : std::string();
}

std::string BiomeProfiles::asset_path(std::string_view style) {
  // "biome:vila/casa.glb" leaves "vila/casa.glb" here and ends as
  // "assets/tandel_biomas/vila/casa.glb". Biome and role must both be table entries.
  if (style.substr(0, STYLE_PREFIX.size()) != STYLE_PREFIX) return {};
  std::string_view rest = style.substr(STYLE_PREFIX.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view biome = rest.substr(0, slash);
  std::string_view file = rest.substr(slash + 1);
  if (file.find('/') != std::string_view::npos) return {};
  if (!is_biome(biome) || !ends_with(file, MODEL_ENDING)) return {};
  // The ending was checked above, so file is at least as long as MODEL_ENDING and the subtraction
  // cannot wrap.
  if (!is_role(file.substr(0, file.size() - MODEL_ENDING.size()))) return {};
  std::string path(ROOT);
  path.append(biome).append("/").append(file);
  return path;
}

std::string BiomeProfiles::editor_profile(const Json& level) {
  std::string biome = biome_of(level);
  std::string lighting = json::get_text(level, "lighting", "day");
  if (!biome.empty()) {
    // Snow has no mist profile, and night lighting does not show in a biome's profile.
    if (lighting == "mist" && biome != "neve") return biome + std::string(MIST_SUFFIX);
    return biome;
  }
  // Any other theme comes back unchanged, so the result need not be an id that find_profile knows.
  std::string theme = json::get_text(level, "theme", "village");
  if (theme == "city" && lighting == "night") return "city_night";
  return theme;
}

void BiomeProfiles::select_profile(Json& level, std::string_view profile) {
  if (!level.is_object() || find_profile(profile) == nullptr) return;
  // An id drops some detail: a misty neve level reads as "neve", so choosing "neve" again keeps
  // its mist.
  if (editor_profile(level) == profile) return;
  // Both keys go first. Otherwise a change from "vila_mist" to "park" would leave the old biome,
  // which editor_profile reads before the theme.
  level.erase("biome");
  level.erase("lighting");
  bool mist = ends_with(profile, MIST_SUFFIX);
  std::string_view base = mist ? profile.substr(0, profile.size() - MIST_SUFFIX.size()) : profile;
  if (is_biome(base)) {
    level["theme"] = "village";
    level["biome"] = std::string(base);
    if (mist) level["lighting"] = "mist";
  } else if (profile == "city_night") {
    level["theme"] = "city";
    level["lighting"] = "night";
  } else {
    level["theme"] = std::string(profile);
  }
}

}  // namespace velmor

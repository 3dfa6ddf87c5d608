#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// The shared table of biomes: palettes, the model path of each biome piece, the environment
// profiles the map editor offers and their mapping to a level's theme, biome and lighting.
class BiomeProfiles {
 public:
  struct Label {
    std::string_view id;
    std::string_view label;  // Portuguese source text, translated where shown
  };

  // Colours as "#RRGGBB".
  struct Palette {
    std::string_view biome;
    std::string_view ground;   // the board's ground
    std::string_view asphalt;  // road surface tint
    std::string_view paint;    // road markings
    std::string_view paper;    // centre of the display floor
    std::string_view edge;     // rim of the display floor
    std::string_view base;     // plinth
    std::string_view trim;     // plinth trim
    std::string_view sky;      // background
    std::string_view sun;      // sun light
  };

  // What an editor profile writes into a level; an empty biome or lighting means the key is
  // absent.
  struct EditorProfile {
    std::string_view id;
    std::string_view label;
    std::string_view theme;
    std::string_view biome;
    std::string_view lighting;
  };

  // Packaged folder of the biome models; a piece lives at ROOT + biome + "/" + role + ".glb".
  static constexpr std::string_view ROOT = "assets/tandel_biomas/";
  static constexpr std::string_view STYLE_PREFIX = "biome:";
  static constexpr std::string_view MODEL_ENDING = ".glb";

  static constexpr std::array<std::string_view, 3> BIOMES = {"vila", "campo", "neve"};
  static constexpr std::array<Label, 3> LABELS = {{
      {"vila", "Vila"},
      {"campo", "Campo"},
      {"neve", "Neve"},
  }};
  static constexpr std::array<std::string_view, 5> ROLES = {"terreno", "casa", "marco", "bosque",
                                                            "obstaculo"};
  static constexpr std::array<Label, 5> ROLE_LABELS = {{
      {"terreno", "Terreno"},
      {"casa", "Casa"},
      {"marco", "Marco"},
      {"bosque", "Bosque"},
      {"obstaculo", "Obstáculo"},
  }};

  static constexpr std::array<Palette, 3> COLORS = {{
      {"vila", "#9A9862", "#535356", "#F5E6C4", "#D0C5A4", "#76866F", "#927C64", "#C8AF88",
       "#9AA994", "#FFE2B6"},
      {"campo", "#A39962", "#5A4C40", "#F6E4B2", "#D9CCA0", "#859073", "#8D7256", "#C6AA78",
       "#B0AD88", "#FFE1AA"},
      {"neve", "#C7D9E6", "#324557", "#FFF0C0", "#D9E9EF", "#819DB4", "#6A7D96", "#B7CADE",
       "#A1B6C9", "#F4F8FF"},
  }};

  // In the order the editor lists them.
  static constexpr std::array<EditorProfile, 12> EDITOR_PROFILES = {{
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
  }};

  static bool is_biome(std::string_view id);
  static bool is_role(std::string_view role);
  // The palette of a biome id, or nullptr for any other text.
  static const Palette* palette(std::string_view biome);
  // The profile with this id, or nullptr.
  static const EditorProfile* find_profile(std::string_view id);

  // The level's "biome" when it is a biome id, else "".
  static std::string biome_of(const Json& level);
  // Packaged model path of a biome piece style such as "biome:vila/casa.glb", or "".
  static std::string asset_path(std::string_view style);
  // The profile id that describes the level's environment.
  static std::string editor_profile(const Json& level);
  // Rewrites the level's "theme", "biome" and "lighting" to those of profile; does nothing for
  // an unknown profile or the one the level already has.
  static void select_profile(Json& level, std::string_view profile);
};

}  // namespace velmor

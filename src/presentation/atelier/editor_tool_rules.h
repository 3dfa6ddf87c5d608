#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The palette's rules over the atelier's tool ids (editor_vocabulary.h): which of the seven
// categories a tool belongs to, the name a player sees for it, and the tools each category
// offers, in palette order. Pure functions; the names come out in the current language.
class EditorToolRules {
 public:
  EditorToolRules() = delete;

  // The traffic kinds' label keys, for the phase-tip cards that name a vehicle kind.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> TRAFFIC_LABELS = {{
      {"sedan", "AT_TRAFFIC_CAR"},
      {"taxi", "AT_TRAFFIC_TAXI"},
      {"van", "AT_TRAFFIC_VAN"},
      {"bike", "AT_TRAFFIC_BIKE"},
      {"bus", "AT_TRAFFIC_BUS"},
  }};

  // One of EditorVocabulary::EDITOR_CATEGORY_NAMES (untranslated); "Ferramentas" for any id
  // the tables do not know.
  static std::string category_for_tool(std::string_view tool_id);
  // The shown name: translated labels for the built-in tools, biome pieces and traffic kinds;
  // kit models named after their file (never translated); anything else in title case.
  static std::string tool_label(std::string_view tool_id);
  // The category's tools: kit models first, then the built-in tools, each in table order; the
  // biome pieces biome by biome. Empty for an unknown category.
  static std::vector<std::string> tool_ids_for_category(std::string_view category);
  // The fifteen biome pieces, biome-major.
  static std::vector<std::string> biome_tool_ids();
  // Every palette id: the kit models, the built-in tools and the biome pieces (121).
  static std::vector<std::string> palette_vocabulary();
};

}  // namespace velmor

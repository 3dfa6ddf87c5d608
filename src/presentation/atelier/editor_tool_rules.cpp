/*
 * Sorts tool ids into palette categories and gives them display names, working from prefixes and
 * the vocabulary tables. category_for_tool is the one place that decides membership:
 * tool_ids_for_category filters the tables through it, while biome ids are generated from their
 * own tables. The tests run from specific to general, so their order is part of the rule. Nothing
 * is cached, and labels are translated at the moment of the call.
 */
#include "presentation/atelier/editor_tool_rules.h"

#include <cctype>

#include "domain/biome_profiles.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_vocabulary.h"

namespace velmor {
namespace {

// A text shorter than the prefix is harmless: substr stops at its end and the comparison is false.
bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since an empty one is found at every position and
// the loop would not end.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Every word with an upper-case first letter and the rest lower case (ASCII letters only; the
// kit's file names are plain ASCII).
std::string title_case(std::string text) {
  bool word_start = true;
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      word_start = true;
      continue;
    }
    if (u < 0x80) c = static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
    word_start = false;
  }
  return text;
}

// Example: "kit/tile_obst_city_house_red_1x1.glb" loses folder and ending, then prefix and size,
// leaving "house_red", shown as "House Red". Underscores are replaced last because the earlier
// patterns contain them.
std::string kit_model_label(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  replace_all(name, "tile_obst_city_", "");
  replace_all(name, "tr_city_", "");
  replace_all(name, "_1x1", "");
  replace_all(name, "_2x1",
              " 2\u00d7"
              "1");
  replace_all(name, "_", " ");
  return title_case(name);
}

// The result points into the table's own text, and is empty when no row has the id.
std::string_view label_of(const auto& table, std::string_view id) {
  for (const auto& row : table)
    if (row.id == id) return row.label;
  return {};
}

}  // namespace

// The first match wins. A "city:" id whose folder number has no test here runs through to the last
// line and counts as a tool.
std::string EditorToolRules::category_for_tool(std::string_view id) {
  if (!BiomeProfiles::asset_path(id).empty()) return "Biomas";
  if (starts_with(id, "city:02_")) return "Construções";
  // The street props count as nature: this test comes before the kit's other "09_" models.
  if (starts_with(id, "city:09_Complementos_Cidade_P0/Props/")) return "Natureza";
  if (starts_with(id, "city:09_")) return "Construções";
  if (starts_with(id, "city:03_")) return "Natureza";
  if (id == "road" || starts_with(id, "road:")) return "Pavimento";
  if (starts_with(id, "building") || starts_with(id, "farm")) return "Construções";
  if (id == "hedge" || id == "water" || id == "rock" || starts_with(id, "tree_")) return "Natureza";
  if (starts_with(id, "landmark:")) return "Marcos";
  if (starts_with(id, "pickup:")) return "Itens";
  return "Ferramentas";
}

std::string EditorToolRules::tool_label(std::string_view id) {
  if (starts_with(id, "traffic:")) {
    std::string_view kind = id.substr(8);
    // An unknown traffic kind leaves the loop and is handled by the general rules below.
    for (const auto& [name, key] : TRAFFIC_LABELS)
      if (name == kind) return ui::tr(std::string(key));
  }
  if (!BiomeProfiles::asset_path(id).empty()) {
    // Undoes what biome_tool_ids puts together: prefix, biome, slash, role, ending. The slicing
    // relies on asset_path accepting ids of that shape only.
    std::string_view rest = id.substr(BiomeProfiles::STYLE_PREFIX.size());
    size_t slash = rest.find('/');
    std::string_view biome = rest.substr(0, slash);
    std::string_view role = rest.substr(slash + 1);
    role = role.substr(0, role.size() - BiomeProfiles::MODEL_ENDING.size());
    return ui::tr(std::string(label_of(BiomeProfiles::LABELS, biome))) + ": " +
           ui::tr(std::string(label_of(BiomeProfiles::ROLE_LABELS, role)));
  }
  if (starts_with(id, "city:")) return kit_model_label(id.substr(5));
  if (std::string_view label = EditorVocabulary::tool_label(id); !label.empty())
    return ui::tr(std::string(label));
  std::string plain(id);
  replace_all(plain, "_", " ");
  // Only the first letters change; the rest stays as written.
  bool word_start = true;
  // For example "old_stone_well" becomes "Old Stone Well", while capitals inside a word are kept,
  // unlike in title_case.
  for (char& c : plain) {
    if (c == ' ') {
      word_start = true;
    } else {
      if (word_start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      word_start = false;
    }
  }
  return plain;
}

std::vector<std::string> EditorToolRules::biome_tool_ids() {
  std::vector<std::string> ids;
  for (const auto& biome : BiomeProfiles::LABELS)
    for (std::string_view role : BiomeProfiles::ROLES)
      ids.push_back(std::string(BiomeProfiles::STYLE_PREFIX) + std::string(biome.id) + "/" +
                    std::string(role) + std::string(BiomeProfiles::MODEL_ENDING));
  return ids;
}

std::vector<std::string> EditorToolRules::tool_ids_for_category(std::string_view category) {
  if (category == "Biomas") return biome_tool_ids();
  std::vector<std::string> ids;
  // Testing the full id, prefix included, keeps this list in step with category_for_tool; a new
  // kit model needs no second entry here.
  for (std::string_view path : EditorVocabulary::CITY_PLACEABLE_ASSETS) {
    std::string id = "city:" + std::string(path);
    if (category_for_tool(id) == category) ids.push_back(std::move(id));
  }
  for (const auto& tool : EditorVocabulary::EDITOR_TOOLS)
    if (category_for_tool(tool.id) == category) ids.emplace_back(tool.id);
  return ids;
}

std::vector<std::string> EditorToolRules::palette_vocabulary() {
  std::vector<std::string> ids;
  for (std::string_view path : EditorVocabulary::CITY_PLACEABLE_ASSETS)
    ids.push_back("city:" + std::string(path));
  for (const auto& tool : EditorVocabulary::EDITOR_TOOLS) ids.emplace_back(tool.id);
  // The temporary list lives until the loop ends, so its strings can be moved out.
  for (std::string& id : biome_tool_ids()) ids.push_back(std::move(id));
  return ids;
}

}  // namespace velmor

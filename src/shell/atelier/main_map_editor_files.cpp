/*
 * Decides whether a map file can be taken into the atelier, and handles the names such files get
 * on disk. Two checks share the helpers and key tables below: import_refusal also requires cells
 * to lie on the board, while type_refusal looks mainly at the kind of each value. Both stop at the
 * first problem and return its message, and an empty text means the map passed. Their order
 * matters, because later loops rely on sizes and lists that earlier steps have checked.
 */
#include "main_map_editor_files.h"

#include <algorithm>
#include <system_error>

#include "domain/city_kit.h"
#include "domain/decorative_traffic.h"
#include "domain/level_catalog.h"
#include "domain/phase_tips.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

using R = EditorRecords;

// A list in this table may be missing, but when present it must be an array. Both checks test that
// before they loop over the entries.
constexpr std::array<const char*, 13> LIST_KEYS = {
    "walls",         "wall_styles",     "landmarks",
    "pickups",       "checkpoints",     "branches",
    "traffic",       "traffic_types",   "traffic_beats_each",
    "traffic_stops", "traffic_offsets", "road_features",
    "road_finishes"};
// Entries of these lists are objects placed by an "at" cell, with an optional "footprint".
constexpr std::array<const char*, 5> RECORD_LISTS = {"wall_styles", "landmarks", "pickups",
                                                     "road_features", "road_finishes"};

// The pointer refers into `map` itself, so it is good only while the map exists and is not
// changed.
const Json* field(const Json& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

// `minimum` sets the shortest list allowed: 0 for walls, 1 for a footprint, 2 for a vehicle's
// cycle or a branch path.
bool list_of_valid_cells(const Json& value, int64_t rows, int64_t cols, size_t minimum) {
  if (!value.is_array() || value.size() < minimum) return false;
  return std::all_of(value.begin(), value.end(), [&](const Json& c) {
    return EditorMapFiles::valid_import_cell(c, rows, cols);
  });
}

// Tests the form of the cells only; they may lie off the board.
bool list_of_cells(const Json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const Json& c) { return R::cell(c); });
}

bool whole_size(const Json& map, const char* key, int64_t* out) {
  const Json* v = field(map, key);
  // A missing size is read as 0 and so fails the range of 3 to 15.
  auto size = v ? json::as_int(*v) : std::optional<int64_t>(0);
  if (!size) return false;
  *out = *size;
  return *size >= 3 && *size <= 15;
}

}  // namespace

std::string EditorMapFiles::file_id(std::string_view title) {
  // The accents folded; every other letter outside a-z is dropped.
  static constexpr std::pair<char32_t, char> FOLDED[] = {
      {U' ', '_'}, {U'ã', 'a'}, {U'á', 'a'}, {U'é', 'e'}, {U'ê', 'e'},
      {U'í', 'i'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'ú', 'u'}, {U'ç', 'c'}};
  std::string out;
  // "Praça São João 2" becomes "praca_sao_joao_2". In "Rivozariz · mapa novo" the dot is dropped
  // but the spaces on both sides stay, giving "rivozariz__mapa_novo". Different titles can share
  // an id, as "Praça" and "praca" do.
  text::for_each_code_point(text::to_lower(title), [&](char32_t cp, size_t, size_t) {
    for (const auto& [from, to] : FOLDED) {
      if (cp == from) {
        out += to;
        return;
      }
    }
    if ((cp >= U'a' && cp <= U'z') || (cp >= U'0' && cp <= U'9') || cp == U'_' || cp == U'-') {
      out += static_cast<char>(cp);
    }
  });
  // A title such as "!!!" leaves nothing behind and gets the fixed name.
  return out.empty() ? "mapa_personalizado" : out;
}

bool EditorMapFiles::valid_import_cell(const Json& cell, int64_t rows, int64_t cols) {
  if (!cell.is_array() || cell.size() < 2) return false;
  // The JSON number must be an integer, so 2.0 is refused. Elements after the first two are not
  // looked at.
  if (!cell[0].is_number_integer() || !cell[1].is_number_integer()) return false;
  auto row = json::as_int(cell[0]);
  auto col = json::as_int(cell[1]);
  return row && col && *row >= 0 && *row < rows && *col >= 0 && *col < cols;
}

EditorText EditorMapFiles::import_refusal(const Json& value) {
  if (!value.is_object()) return EditorText::message("O arquivo não contém um mapa.");
  if (!VelmorLevelCatalog::valid_environment(value)) {
    return EditorText::message(
        "O ambiente do mapa (bioma, iluminação ou peças de bioma) não é válido.");
  }
  const Json* tips = field(value, PhaseTips::FIELD);
  // A map without tips is checked as if it had an empty list.
  if (!PhaseTips::valid(tips ? *tips : Json::array())) {
    return EditorText::message("As dicas da fase não são válidas.");
  }
  if (const Json* decorative = field(value, DecorativeTraffic::FIELD)) {
    bool fits = decorative->is_array() &&
                decorative->size() <= static_cast<size_t>(DecorativeTraffic::MAX_VEHICLES) &&
                std::all_of(decorative->begin(), decorative->end(), [&](const Json& entry) {
                  return DecorativeTraffic::valid_vehicle(value, entry);
                });
    if (!fits) return EditorText::message("O trânsito decorativo não é válido para este mapa.");
  }
  int64_t rows = 0;
  int64_t cols = 0;
  // The sizes are read before any cell is tested, because `inside` compares against them.
  if (!whole_size(value, "rows", &rows) || !whole_size(value, "cols", &cols)) {
    return EditorText::message("O mapa precisa ter de 3 a 15 linhas e colunas.");
  }
  // A missing field arrives as null and counts as outside, which makes start and goal required
  // here.
  auto inside = [&](const Json* cell) { return cell && valid_import_cell(*cell, rows, cols); };
  if (!inside(field(value, "start")) || !inside(field(value, "goal"))) {
    return EditorText::message("Início e destino precisam ficar dentro do mapa.");
  }
  for (const char* key : LIST_KEYS) {
    const Json* list = field(value, key);
    if (list && !list->is_array())
      return EditorText::message("O campo %s precisa ser uma lista.", {key});
  }
  if (!list_of_valid_cells(json::get_array(value, "walls"), rows, cols, 0)) {
    return EditorText::message("Há obstáculos fora do mapa.");
  }
  for (const char* key : RECORD_LISTS) {
    for (const Json& entry : json::get_array(value, key)) {
      bool sound = entry.is_object() && inside(field(entry, "at"));
      if (sound && std::string_view(key) == "road_finishes") {
        std::string kind = json::get_text(entry, "kind");
        sound = std::find(CityKit::ROAD_FINISHES.begin(), CityKit::ROAD_FINISHES.end(), kind) !=
                CityKit::ROAD_FINISHES.end();
      }
      // A footprint may be left out, but one that is present needs at least one cell and all of
      // them on the board.
      if (sound && field(entry, "footprint")) {
        sound = list_of_valid_cells(*field(entry, "footprint"), rows, cols, 1);
      }
      if (!sound) {
        return EditorText::message(
            "Há peças, decorações, itens ou acabamentos incompletos ou fora do mapa.");
      }
    }
  }
  for (const Json& entry : json::get_array(value, "checkpoints")) {
    // A checkpoint is either a bare cell or an object with "at". The `inside` test comes first in
    // the condition below, so the pointer is followed only when it holds a cell.
    const Json* cell = entry.is_object() ? field(entry, "at") : &entry;
    if (!inside(cell) || R::cell(*cell) == R::cell(*field(value, "start")) ||
        R::cell(*cell) == R::cell(*field(value, "goal"))) {
      return EditorText::message(
          "A parada B precisa ficar dentro do mapa, fora do início e do destino.");
    }
  }
  for (const Json& cycle : json::get_array(value, "traffic")) {
    if (!list_of_valid_cells(cycle, rows, cols, 2)) {
      return EditorText::message(
          "Cada veículo do trânsito precisa de pelo menos duas casas dentro do mapa.");
    }
  }
  for (const Json& stop : json::get_array(value, "traffic_stops")) {
    // Null stands for an entry with no stop, and an object may also leave "at" out.
    bool sound =
        stop.is_null() || (stop.is_object() && (!field(stop, "at") || inside(field(stop, "at"))));
    if (!sound) return EditorText::message("Há paradas de trânsito fora do mapa.");
  }
  for (const Json& branch : json::get_array(value, "branches")) {
    bool sound = branch.is_object() && field(branch, "path") &&
                 list_of_valid_cells(*field(branch, "path"), rows, cols, 2);
    if (!sound) return EditorText::message("Há desvios com menos de duas casas ou fora do mapa.");
  }
  return unknown_kit_piece(value);
}

// Looser than import_refusal: a start at (9, 9) on a 5 x 5 board passes here and fails there.
// Start and goal may be missing, and paths may have any length.
EditorText EditorMapFiles::type_refusal(const Json& value) {
  if (!value.is_object()) return EditorText::message("O arquivo do mapa é inválido.");
  auto bad = [](std::string key) {
    return EditorText::message("O arquivo do mapa tem um campo inválido: %s.", {std::move(key)});
  };
  int64_t size = 0;
  for (const char* key : {"rows", "cols"}) {
    if (!whole_size(value, key, &size)) return bad(key);
  }
  for (const char* key : {"start", "goal"}) {
    const Json* cell = field(value, key);
    if (cell && !R::cell(*cell)) return bad(key);
  }
  for (const char* key : {"name", "theme", "biome", "lighting", "fuel_unit"}) {
    const Json* text = field(value, key);
    if (text && !text->is_string()) return bad(key);
  }
  for (const char* key : {"initial_fuel", "fuel_value", "seconds"}) {
    const Json* number = field(value, key);
    if (number && !number->is_number()) return bad(key);
  }
  for (const char* key : LIST_KEYS) {
    const Json* list = field(value, key);
    if (list && !list->is_array()) return bad(key);
  }
  for (const char* key : {"route", "phase_tips", "decorative_traffic"}) {
    const Json* list = field(value, key);
    if (list && !list->is_array()) return bad(key);
  }
  if (!list_of_cells(json::get_array(value, "walls"))) return bad("walls");
  if (!list_of_cells(json::get_array(value, "route"))) return bad("route");
  for (const char* key : RECORD_LISTS) {
    for (const Json& entry : json::get_array(value, key)) {
      // Each later test runs only while `sound` is still true, so fields are looked up only on
      // entries already known to be objects.
      bool sound = entry.is_object() && field(entry, "at") && R::cell(*field(entry, "at"));
      for (const char* text_key : {"style", "asset", "kind"}) {
        if (sound && field(entry, text_key)) sound = field(entry, text_key)->is_string();
      }
      if (sound && field(entry, "footprint")) sound = list_of_cells(*field(entry, "footprint"));
      if (sound && field(entry, "value")) sound = field(entry, "value")->is_number();
      if (!sound) return bad(key);
    }
  }
  for (const Json& entry : json::get_array(value, "checkpoints")) {
    if (!R::entry_cell(entry)) return bad("checkpoints");
  }
  for (const Json& cycle : json::get_array(value, "traffic")) {
    if (!list_of_cells(cycle)) return bad("traffic");
  }
  for (const Json& stop : json::get_array(value, "traffic_stops")) {
    bool sound =
        stop.is_null() || (stop.is_object() && (!field(stop, "at") || R::cell(*field(stop, "at"))));
    if (!sound) return bad("traffic_stops");
  }
  for (const Json& branch : json::get_array(value, "branches")) {
    if (!branch.is_object() || !field(branch, "path") || !list_of_cells(*field(branch, "path"))) {
      return bad("branches");
    }
  }
  for (const Json& vehicle : json::get_array(value, "decorative_traffic")) {
    if (!vehicle.is_object()) return bad("decorative_traffic");
  }
  return {};
}

EditorText EditorMapFiles::unknown_kit_style(std::string_view style) {
  // Styles without the city prefix are not judged here and pass with an empty text.
  if (!R::starts_with(style, "city:") || CityKit::resolve_city_style(style)) return {};
  return EditorText::message("Este mapa usa uma peça que o jogo não conhece: %s.",
                             {std::string(style)});
}

EditorText EditorMapFiles::unknown_kit_piece(const Json& map) {
  // Walls name their model under "style" and landmarks under "asset". The first unknown name found
  // is the one reported.
  for (const auto& [list, key] : {std::pair{"wall_styles", "style"}, {"landmarks", "asset"}}) {
    for (const Json& entry : json::get_array(map, list)) {
      EditorText refusal = unknown_kit_style(json::get_text(entry, key));
      if (!refusal.empty()) return refusal;
    }
  }
  return {};
}

bool EditorMapFiles::plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (text::trim(name).size() != name.size()) return false;
  // The bytes are read as unsigned, so the bytes of accented UTF-8 letters compare as 0x80 or more
  // and are not mistaken for control characters.
  for (unsigned char ch : name) {
    if (ch < 0x20 || ch == 0x7f) return false;
    if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> EditorMapFiles::saved_map_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that does not exist yet simply gives an empty list.
  if (ec) return names;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    // The name must be longer than the extension, so a file called just the extension is not
    // listed with an empty name.
    if (name.size() > EXTENSION.size() && R::ends_with(name, EXTENSION)) {
      names.push_back(name.substr(0, name.size() - EXTENSION.size()));
    }
  }
  // Directory order is not defined. latest_local_draft counts on this sorting to settle files with
  // equal times.
  std::sort(names.begin(), names.end());
  return names;
}

std::string EditorMapFiles::exported_file_name(const Json& map) {
  // The name comes from the map's "id", not from the title the player sees.
  return files::portable_file_name(json::get_text(map, "id"), "mapa", EXTENSION);
}

}  // namespace velmor

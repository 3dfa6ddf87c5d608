#pragma once
// Custom-map files of the atelier and the checks a map from outside must pass: the file id rule,
// the structural import check (with the reason it refuses, so export can say why), the type
// check a saved file passes on load, pieces of the city kit the game does not know, plain file
// names and the list of saved maps.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main_map_editor_records.h"

namespace velmor {

class EditorMapFiles {
 public:
  // Folder of saved maps inside the user data directory.
  static constexpr std::string_view CUSTOM_MAP_DIR = "custom_maps";
  static constexpr std::string_view EXTENSION = ".json";
  // The largest map file read or written (the transfer's limit; saved drafts beyond it are
  // skipped by the draft search).
  static constexpr size_t MAX_BYTES = 512 * 1024;
  // Saved maps are our own files; this only keeps a runaway file from being read whole.
  static constexpr size_t MAX_SAVED_BYTES = 16u << 20;

  // Lower case, spaces as "_", a few Portuguese accents folded, everything but a-z 0-9 _ -
  // removed; "mapa_personalizado" when nothing is left. Stored file names depend on it.
  static std::string file_id(std::string_view title);

  // A list of at least two elements whose first two are integers (not reals) inside the board.
  static bool valid_import_cell(const Json& cell, int64_t rows, int64_t cols);

  // Why a map would be refused on import ({} when it would be accepted): the structural check,
  // in its order, then pieces of the city kit that the game does not know.
  static EditorText import_refusal(const Json& value);
  static bool is_importable(const Json& value) { return import_refusal(value).empty(); }

  // The type part of the import check, for saved files: every field has its record type and
  // the size is 3..15, but cells may lie outside the board (a resize may have left them).
  static EditorText type_refusal(const Json& value);

  // The first "city:" wall style or landmark asset the kit does not resolve, as a refusal.
  static EditorText unknown_kit_piece(const Json& map);
  // The refusal for one "city:" style, {} for a known one or any other style.
  static EditorText unknown_kit_style(std::string_view style);

  // A name that is safe to use as a file name in one folder: not empty, no white space at
  // either end, no path separator, no character that file names do not allow, not "." or "..".
  static bool plain_file_name(std::string_view name);

  // Names (without ".json") of the saved maps in the folder, sorted; empty when it cannot be
  // read.
  static std::vector<std::string> saved_map_names(const std::filesystem::path& folder);

  // The exported file's name: the map's id ("mapa" when none) in the safe subset of file-name
  // characters (files::portable_file_name: every other character "_"), and ".json".
  static std::string exported_file_name(const Json& map);
};

}  // namespace velmor

#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// The player's progress record: the maps won in each map mode with the best score, stars,
// seconds left and fuel left per map, stored as "progress.json". Stateless operations on a
// record that the caller owns; the account copies of campaign progress use them too.
class ProgressStore {
 public:
  static constexpr int64_t SCHEMA_VERSION = 1;
  // The scoring in force; statistics under another number hold scores of an older scoring.
  static constexpr int64_t SCORE_RULES = 2;
  static constexpr std::string_view FILE_NAME = "progress.json";

  // `fallback` unchanged when there is no file; otherwise the file's JSON object (the fallback
  // when the text is not an object) with "schema_version" raised to 1, a non-list "completed"
  // and a non-record "best_scores" emptied. A file that cannot be used (it does not parse, is not
  // an object, cannot be read or is oversized) is kept aside, so the next save cannot bury it.
  static Json load_progress(const std::filesystem::path& path, const Json& fallback);
  // Writes the whole record, tab-indented with sorted keys, through a temporary file renamed
  // over the old one, so a failed save keeps the previous file whole. Another game process on
  // the same folder may have saved since this record was loaded: under the folder's store lock
  // the file is read again and merged in (merge_records), so no win of either is lost, and the
  // record becomes the merged one. On success the record's "schema_version" is 1; on failure
  // "Could not save local progress." goes to the developer log and the record is left as it was.
  // True when the file is in place.
  static bool save_progress(const std::filesystem::path& path, Json& record);
  // The same read, merge and write for any file of this record shape, in the given text form;
  // false (nothing written, the record untouched) on failure.
  static bool save_merged(const std::filesystem::path& path, Json& record,
                          std::string (*text_of)(const Json& record));
  // Raises record with every win that other holds, map by map: the maps won join "completed"
  // (record's order first), and each best score, stars, seconds left and fuel left keeps the
  // larger of the two, never lower. Scores of statistics under an older scoring count only when
  // neither side is under SCORE_RULES. Keys only other has are taken over.
  static void merge_records(Json& record, const Json& other);
  // The file's text for a record (what save_progress writes, with "schema_version" set).
  static std::string encode(const Json& record);
  // One mode's read-only view: {"completed", "best_scores", "best_stars"} for "oneshot" and
  // "delivery_window"; for classic a copy of the whole record with those three from the
  // classic statistics (else the top-level lists). Scores show only under SCORE_RULES.
  static Json for_mode(const Json& record, std::string_view mode);
  // Applies a win by the best-of rules: each of score, stars, seconds left and fuel keeps its own
  // maximum per map; the map joins the mode's "completed" once. Classic wins also raise the
  // top-level mirror. Statistics of an older scoring lose their scores. Does not save.
  static void record_win(Json& record, std::string_view mode, std::string_view id, int64_t score,
                         int64_t stars, double seconds_remaining, int64_t fuel);
};

}  // namespace velmor

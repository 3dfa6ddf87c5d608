#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// The progress record's reading side: the file read and each mode's view of it. Stateless
// operations on a record that the caller owns. (The shell's saving and best-of rules join these
// when the application shell is built.)
class ProgressStore {
 public:
  static constexpr int64_t SCORE_RULES = 2;

  // `fallback` unchanged when there is no file; otherwise the file's JSON object (the fallback
  // when the text is not an object) with "schema_version" raised to 1, a non-list "completed"
  // and a non-record "best_scores" emptied. A file that does not parse is kept aside.
  static Json load_progress(const std::filesystem::path& path, const Json& fallback);
  // One mode's read-only view: {"completed", "best_scores", "best_stars"} for "oneshot" and
  // "delivery_window"; for classic a copy of the whole record with those three from the
  // classic statistics (else the top-level lists). Scores show only under SCORE_RULES.
  static Json for_mode(const Json& record, std::string_view mode);
};

}  // namespace velmor

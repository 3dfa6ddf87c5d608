#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Asking once per chapter for feedback: whether a classic win has just completed its campaign
// chapter, and, per profile, which chapters were already offered ("feedback_chapters.cfg", one
// section per profile scope, a "chapter_N" key set to true per offered chapter). Class-level.
class FeedbackChapters {
 public:
  static constexpr std::string_view FILE_NAME = "feedback_chapters.cfg";

  // The chapter (from 1) that the win of levels[current_index] completes for the first time, or
  // 0. `available` holds the mode's level indices in play order; `completed` the map ids won
  // before this win. A map placed by the server's catalogue counts by its classic chapter id;
  // any other by its block of chapter_size maps in `available`.
  static int64_t newly_completed(const Json& levels, const std::vector<int>& available,
                                 const Json& completed, int current_index, int chapter_size);
  // True when the chapter had not been offered to this scope and the mark is now stored; false
  // for an empty scope, a chapter below 1, a file that exists but cannot be read, a chapter
  // already offered, or a mark that could not be saved.
  static bool mark_first_offer(std::string_view scope, int64_t chapter);
  static bool mark_first_offer(std::string_view scope, int64_t chapter,
                               const std::filesystem::path& path);
  static std::filesystem::path default_path();
};

}  // namespace velmor

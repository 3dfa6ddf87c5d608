/*
 * Works out whether a win finishes a campaign chapter, and records which chapters have been
 * offered to a profile scope. newly_completed only reads the level list and the won ids, choosing
 * between catalogue chapters and fixed-size blocks. mark_first_offer tests and sets the mark in
 * one ConfigFile::update. The two do not call each other; the chapter number is what links them.
 */
#include "persistence/feedback_chapters.h"

#include <algorithm>

#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"

namespace velmor {
namespace {

// A level's "id" as text: numbers keep their JSON spelling, anything else is "".
std::string id_text(const Json& level) {
  if (!level.is_object()) return "";
  auto it = level.find("id");
  if (it == level.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return json::write_compact(*it);
  return "";
}

// Only text entries match, so a number in the completed list never counts as a won id.
bool holds(const Json& completed, const std::string& id) {
  if (!completed.is_array()) return false;
  return std::any_of(completed.begin(), completed.end(), [&](const Json& entry) {
    return entry.is_string() && entry.get<std::string>() == id;
  });
}

bool has_slots(const Json& level) {
  return level.is_object() && level.contains(PlayerAccess::CAMPAIGN_SLOTS);
}

int64_t classic_chapter(const Json& level) {
  const Json& slots = json::get_object(level, PlayerAccess::CAMPAIGN_SLOTS);
  return json::get_int(json::get_object(slots, ModeCatalog::CLASSIC), "chapter_id", 0);
}

// NONE is static so that the returned reference stays valid after the call. A bad index therefore
// reads as a level without id or slots.
const Json& level_at(const Json& levels, int index) {
  static const Json NONE = Json::object();
  if (!levels.is_array() || index < 0 || static_cast<size_t>(index) >= levels.size()) return NONE;
  return levels[static_cast<size_t>(index)];
}

}  // namespace

int64_t FeedbackChapters::newly_completed(const Json& levels, const std::vector<int>& available,
                                          const Json& completed, int current_index,
                                          int chapter_size) {
  auto found = std::find(available.begin(), available.end(), current_index);
  if (found == available.end() || chapter_size < 1) return 0;
  const auto position = static_cast<size_t>(found - available.begin());
  const Json& level = level_at(levels, current_index);
  std::string id = id_text(level);
  // A map won before cannot complete its chapter for the first time, so a replay gives 0.
  if (id.empty() || holds(completed, id)) return 0;

  // Checks the positions from `from` up to but excluding `to`. The current position is skipped
  // because `completed` does not hold this win yet and would make the chapter look unfinished.
  auto others_won = [&](size_t from, size_t to, auto&& in_chapter) {
    for (size_t p = from; p < to; ++p) {
      if (p == position) continue;
      const Json& other = level_at(levels, available[p]);
      if (in_chapter(other) && !holds(completed, id_text(other))) return false;
    }
    return true;
  };
  // Maps of a catalogue chapter may lie anywhere in `available`, so the whole list is searched. A
  // level that has slots but no positive classic chapter gives 0 and does not fall back to blocks.
  if (has_slots(level)) {
    int64_t chapter = classic_chapter(level);
    if (chapter <= 0) return 0;
    auto same_chapter = [&](const Json& other) { return classic_chapter(other) == chapter; };
    return others_won(0, available.size(), same_chapter) ? chapter : 0;
  }
  const size_t size = static_cast<size_t>(chapter_size);
  const size_t chapter = position / size;
  // With 12 maps and chapter_size 5, position 11 is in block 2, which covers positions 10 and 11
  // because the end is cut from 15 to 12. Winning both returns chapter 3.
  const size_t end = std::min((chapter + 1) * size, available.size());
  auto any = [](const Json&) { return true; };
  return others_won(chapter * size, end, any) ? static_cast<int64_t>(chapter) + 1 : 0;
}

std::filesystem::path FeedbackChapters::default_path() {
  return files::user_data_dir() / std::string(FILE_NAME);
}

bool FeedbackChapters::mark_first_offer(std::string_view scope, int64_t chapter) {
  return mark_first_offer(scope, chapter, default_path());
}

bool FeedbackChapters::mark_first_offer(std::string_view scope, int64_t chapter,
                                        const std::filesystem::path& path) {
  if (scope.empty() || chapter < 1) return false;
  const std::string section(scope);
  const std::string key = "chapter_" + std::to_string(chapter);
  bool marked = false;
  ConfigFile file;
  ConfigFile::Error result = file.update(path, [&](ConfigFile& contents, ConfigFile::Error loaded) {
    // A missing file is a normal first offer. After any other load error it is unknown what was
    // offered, so nothing is marked.
    if (loaded != ConfigFile::Error::Ok && loaded != ConfigFile::Error::Missing) return false;
    // Under the folder's lock: two game processes never both offer the same chapter.
    if (contents.get_value(section, key) == Json(true)) return false;
    contents.set_value(section, key, true);
    marked = true;
    return true;
  });
  // Both parts are needed: the callback may decline without an error, and a mark set in memory may
  // still fail to be saved.
  return marked && result == ConfigFile::Error::Ok;
}

}  // namespace velmor

#include "persistence/progress_store.h"

#include "domain/mode_catalog.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace velmor {
namespace {

const Json* field(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// The value at key when it has the wanted shape, else a fresh empty one of that shape. Wrong
// types inside a stored record are treated as absent, never as an error.
Json object_at(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value && value->is_object() ? *value : Json::object();
}
Json array_at(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value && value->is_array() ? *value : Json::array();
}

void append_once(Json& list, std::string_view id) {
  for (const Json& entry : list) {
    if (entry.is_string() && entry.get<std::string>() == id) return;
  }
  list.push_back(std::string(id));
}

void keep_larger(Json& table, std::string_view id, int64_t value) {
  const Json* old = field(table, id);
  int64_t before = old ? json::to_int(*old, 0) : 0;
  table[std::string(id)] = std::max(before, value);
}

void keep_larger_real(Json& table, std::string_view id, double value) {
  const Json* old = field(table, id);
  double before = old ? json::to_real(*old, 0.0) : 0.0;
  table[std::string(id)] = std::max(before, value);
}

bool is_classic(std::string_view mode) {
  return mode != ModeCatalog::ONESHOT && mode != ModeCatalog::DELIVERY_WINDOW;
}

}  // namespace

Json ProgressStore::load_progress(const std::filesystem::path& path, const Json& fallback) {
  files::JsonLoad loaded = files::load_json(path);
  if (loaded.status == files::LoadStatus::Missing) return fallback;
  bool usable = loaded.status == files::LoadStatus::Ok && loaded.value.is_object();
  // A parse failure was already set aside by the loader; anything else unusable is set aside
  // here, so the next win starts a new file instead of overwriting the old one.
  if (!usable && loaded.status != files::LoadStatus::Damaged) files::keep_aside(path);
  Json record = usable ? std::move(loaded.value) : fallback;
  if (!record.is_object()) return record;
  const Json* version = field(record, "schema_version");
  if (!version || json::to_int(*version, 0) < SCHEMA_VERSION) {
    record["schema_version"] = SCHEMA_VERSION;
  }
  const Json* completed = field(record, "completed");
  if (completed && !completed->is_array()) record["completed"] = Json::array();
  const Json* scores = field(record, "best_scores");
  if (scores && !scores->is_object()) record["best_scores"] = Json::object();
  return record;
}

std::string ProgressStore::encode(const Json& record) {
  Json stored = record.is_object() ? record : Json::object();
  stored["schema_version"] = SCHEMA_VERSION;
  return json::write_pretty(stored);
}

bool ProgressStore::save_progress(const std::filesystem::path& path, Json& record) {
  std::string error;
  if (!files::atomic_write_text(path, encode(record), &error)) {
    log::warning("Could not save local progress.");
    return false;
  }
  if (!record.is_object()) record = Json::object();
  record["schema_version"] = SCHEMA_VERSION;
  return true;
}

Json ProgressStore::for_mode(const Json& record, std::string_view mode) {
  const Json* all_stats = field(record, "mode_stats");
  const Json* found = all_stats ? field(*all_stats, mode) : nullptr;
  static const Json NO_STATS = Json::object();
  const Json& stats = found && found->is_object() ? *found : NO_STATS;
  bool classic = is_classic(mode);

  Json scores = Json::object();
  if (json::get_int(stats, "score_rules", 0) == SCORE_RULES) {
    if (const Json* own = field(stats, "best_scores")) {
      scores = *own;
    } else if (const Json* top = classic ? field(record, "best_scores") : nullptr) {
      scores = *top;
    }
  }
  auto pick = [&](std::string_view key, const Json& empty) -> Json {
    if (const Json* own = field(stats, key)) return *own;
    if (classic) {
      if (const Json* top = field(record, key)) return *top;
    }
    return empty;
  };
  if (!classic) {
    return Json{{"completed", pick("completed", Json::array())},
                {"best_scores", scores},
                {"best_stars", pick("best_stars", Json::object())}};
  }
  Json view = record.is_object() ? record : Json::object();
  view["completed"] = pick("completed", Json::array());
  view["best_scores"] = scores;
  view["best_stars"] = pick("best_stars", Json::object());
  return view;
}

void ProgressStore::record_win(Json& record, std::string_view mode, std::string_view id,
                               int64_t score, int64_t stars, double seconds_remaining,
                               int64_t fuel) {
  if (!record.is_object()) record = Json::object();
  Json all_stats = object_at(record, "mode_stats");
  const Json* stored = field(all_stats, mode);
  Json entry = stored && stored->is_object()
                   ? *stored
                   : Json{{"completed", Json::array()}, {"best_scores", Json::object()}};
  bool current_rules = json::get_int(entry, "score_rules", 0) == SCORE_RULES;

  Json scores = current_rules ? object_at(entry, "best_scores") : Json::object();
  Json completed = array_at(entry, "completed");
  Json best_stars = object_at(entry, "best_stars");
  Json best_times = object_at(entry, "best_times");
  Json best_fuel = object_at(entry, "best_fuel");
  append_once(completed, id);
  keep_larger(scores, id, score);
  keep_larger(best_stars, id, stars);
  keep_larger_real(best_times, id, seconds_remaining);
  keep_larger(best_fuel, id, fuel);

  entry["score_rules"] = SCORE_RULES;
  entry["completed"] = std::move(completed);
  entry["best_scores"] = std::move(scores);
  entry["best_stars"] = std::move(best_stars);
  entry["best_times"] = std::move(best_times);
  entry["best_fuel"] = std::move(best_fuel);
  all_stats[std::string(mode)] = std::move(entry);
  record["mode_stats"] = std::move(all_stats);

  if (mode != ModeCatalog::CLASSIC) return;
  Json top_completed = array_at(record, "completed");
  append_once(top_completed, id);
  record["completed"] = std::move(top_completed);
  Json top_scores = current_rules ? object_at(record, "best_scores") : Json::object();
  keep_larger(top_scores, id, score);
  record["best_scores"] = std::move(top_scores);
  Json top_stars = object_at(record, "best_stars");
  keep_larger(top_stars, id, stars);
  record["best_stars"] = std::move(top_stars);
}

}  // namespace velmor

#include "persistence/progress_store.h"

#include "domain/mode_catalog.h"
#include "engine/core/files.h"

namespace velmor {
namespace {

const Json* field(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

}  // namespace

Json ProgressStore::load_progress(const std::filesystem::path& path, const Json& fallback) {
  files::JsonLoad loaded = files::load_json(path);
  if (loaded.status == files::LoadStatus::Missing) return fallback;
  Json record = loaded.status == files::LoadStatus::Ok && loaded.value.is_object()
                    ? std::move(loaded.value)
                    : fallback;
  if (!record.is_object()) return record;
  const Json* version = field(record, "schema_version");
  if (!version || json::to_int(*version, 0) < 1) record["schema_version"] = 1;
  const Json* completed = field(record, "completed");
  if (completed && !completed->is_array()) record["completed"] = Json::array();
  const Json* scores = field(record, "best_scores");
  if (scores && !scores->is_object()) record["best_scores"] = Json::object();
  return record;
}

Json ProgressStore::for_mode(const Json& record, std::string_view mode) {
  const Json* all_stats = field(record, "mode_stats");
  const Json* found = all_stats ? field(*all_stats, mode) : nullptr;
  static const Json NO_STATS = Json::object();
  const Json& stats = found && found->is_object() ? *found : NO_STATS;
  bool classic = mode != ModeCatalog::ONESHOT && mode != ModeCatalog::DELIVERY_WINDOW;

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

}  // namespace velmor

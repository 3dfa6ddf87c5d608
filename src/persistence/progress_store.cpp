/*
 * Keeps the player's wins as one JSON object and combines two such records so that wins from both
 * survive. load_progress brings a file into shape, record_win raises the record in memory, and
 * save_progress writes it through save_merged, which first folds in what the file holds now by
 * merge_records. Statistics per mode live under "mode_stats", and classic results are mirrored in
 * lists at the top of the record. "score_rules" decides whether two sets of scores can be
 * compared, so it is read before the steps that change it. The caller owns the record; nothing
 * about it is kept here between calls.
 */
#include "persistence/progress_store.h"

#include <algorithm>

#include "domain/mode_catalog.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace velmor {
namespace {

// The pointer leads into record itself, so it is good only until that record is changed. Null
// means that record is not an object or lacks the key; a stored JSON null still gives a pointer,
// which is why callers test the shape as well.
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

// Entries that are not strings are passed over and stay in the list. The order of first wins is
// kept, since a new id goes to the end.
void append_once(Json& list, std::string_view id) {
  for (const Json& entry : list) {
    if (entry.is_string() && entry.get<std::string>() == id) return;
  }
  list.push_back(std::string(id));
}

// An absent entry counts as 0, so the stored result is at least 0 for a first win. With 120
// stored, a value of 90 leaves 120 and a value of 150 replaces it.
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

// Every mode name other than these two counts as classic here, so for_mode gives an unknown name
// the top-level fallback. record_win is stricter and raises the mirror for ModeCatalog::CLASSIC
// alone.
bool is_classic(std::string_view mode) {
  return mode != ModeCatalog::ONESHOT && mode != ModeCatalog::DELIVERY_WINDOW;
}

// "completed" of both: record's entries in its order, then other's that record lacks.
void merge_completed(Json& into, const Json& other, std::string_view key) {
  // ["a","b"] merged with ["b","c"] gives ["a","b","c"]. When the other side has no list nothing
  // changes, and when this side has none the other's list is taken whole.
  const Json* theirs = field(other, key);
  if (!theirs || !theirs->is_array()) return;
  const Json* ours = field(into, key);
  if (!ours || !ours->is_array()) {
    into[std::string(key)] = *theirs;
    return;
  }
  Json& list = into[std::string(key)];
  for (const Json& entry : *theirs) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
  }
}

// A table of map id -> best value: each map keeps the larger value, record's own on a tie, so a
// merge with an equal file changes no byte.
void merge_best(Json& into, const Json& other, std::string_view key, bool real) {
  const Json* theirs = field(other, key);
  if (!theirs || !theirs->is_object()) return;
  const Json* ours = field(into, key);
  if (!ours || !ours->is_object()) {
    into[std::string(key)] = *theirs;
    return;
  }
  Json& table = into[std::string(key)];
  for (const auto& [id, value] : theirs->items()) {
    auto held = table.find(id);
    if (held == table.end()) {
      table[id] = value;
      continue;
    }
    // Seconds left can differ by a fraction, so they are compared as reals; scores, stars and fuel
    // are compared as integers. The winning value is copied as it was stored, not in its converted
    // form.
    bool larger = real ? json::to_real(value, 0.0) > json::to_real(*held, 0.0)
                       : json::to_int(value, 0) > json::to_int(*held, 0);
    if (larger) *held = value;
  }
}

bool under_current_rules(const Json* stats) {
  return stats && stats->is_object() &&
         json::get_int(*stats, "score_rules", 0) == ProgressStore::SCORE_RULES;
}

// Scores: only those of the current scoring when either side has it (older ones are never
// shown and are dropped by the next win anyway), else both.
void merge_scores(Json& into, bool ours_current, const Json& other, bool theirs_current,
                  std::string_view key) {
  if (ours_current && !theirs_current) return;
  // Scores of two scorings are not comparable, so the side under the current one replaces the
  // other whole. If it has no scores, the old ones are erased; otherwise they would pass as
  // current once "score_rules" is raised.
  if (theirs_current && !ours_current) {
    if (const Json* theirs = field(other, key)) {
      into[std::string(key)] = *theirs;
    } else {
      into.erase(std::string(key));
    }
    return;
  }
  merge_best(into, other, key, false);
}

// Works on the outer keys only: a key present on both sides keeps this side's value and its
// contents are not merged. It therefore runs after the merges that handle particular keys.
void copy_missing_keys(Json& into, const Json& other) {
  for (const auto& [key, value] : other.items()) {
    if (!into.contains(key)) into[key] = value;
  }
}

void merge_mode_stats(Json& ours, const Json& theirs) {
  // Both flags are taken before merging, because "score_rules" of ours may be raised further down
  // and merge_scores needs to know what the scores were stored under.
  bool ours_current = under_current_rules(&ours);
  bool theirs_current = under_current_rules(&theirs);
  merge_completed(ours, theirs, "completed");
  merge_scores(ours, ours_current, theirs, theirs_current, "best_scores");
  merge_best(ours, theirs, "best_stars", false);
  merge_best(ours, theirs, "best_times", true);
  merge_best(ours, theirs, "best_fuel", false);
  // copy_missing_keys would leave an older number of ours in place, so the number is set here to
  // match the scores just taken over. When neither side is current, the number stays as it was.
  if (theirs_current) ours["score_rules"] = ProgressStore::SCORE_RULES;
  copy_missing_keys(ours, theirs);
}

}  // namespace

Json ProgressStore::load_progress(const std::filesystem::path& path, const Json& fallback) {
  files::JsonLoad loaded = files::load_json(path);
  if (loaded.status == files::LoadStatus::Missing) return fallback;
  bool usable = loaded.status == files::LoadStatus::Ok && loaded.value.is_object();
  // A parse failure was already set aside by the loader; anything else unusable is set aside
  // here, so the next win starts a new file instead of overwriting the old one.
  if (!usable && loaded.status != files::LoadStatus::Damaged) files::keep_aside(path);
  // The fallback passes through the same shape checks as a loaded record, except when the file is
  // missing, where it was returned untouched above.
  Json record = usable ? std::move(loaded.value) : fallback;
  if (!record.is_object()) return record;
  const Json* version = field(record, "schema_version");
  if (!version || json::to_int(*version, 0) < SCHEMA_VERSION) {
    record["schema_version"] = SCHEMA_VERSION;
  }
  // Only a present value of the wrong type is replaced; an absent "completed" or "best_scores"
  // stays absent, so for_mode can still tell missing from empty.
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

// The work is done on a copy, which replaces the caller's record only after the write succeeded.
// encode stamps the version into the written text alone, so it is set again on the merged record
// to keep memory and file alike.
bool ProgressStore::save_progress(const std::filesystem::path& path, Json& record) {
  Json merged = record;
  if (!save_merged(path, merged, &ProgressStore::encode)) {
    log::warning("Could not save local progress.");
    return false;
  }
  if (!merged.is_object()) merged = Json::object();
  merged["schema_version"] = SCHEMA_VERSION;
  record = std::move(merged);
  return true;
}

bool ProgressStore::save_merged(const std::filesystem::path& path, Json& record,
                                std::string (*text_of)(const Json& record)) {
  // Two game processes on one folder take turns here, so neither writes its older record over
  // a win the other has just saved.
  files::StoreLock lock(path);
  // The lock is already held at this point and stays held until the function returns, which makes
  // read, merge and write one turn. Reading before taking it would let another process save in
  // between and lose its win.
  Json merged = record.is_object() ? record : Json::object();
  files::JsonLoad stored = files::load_json(path);
  std::error_code ec;
  if (stored.status == files::LoadStatus::Ok && stored.value.is_object()) {
    merge_records(merged, stored.value);
  } else if (stored.status == files::LoadStatus::Ok) {
    files::keep_aside(path);  // JSON, but not a record: kept like a damaged file
  }
  // A file that could not be used and could not be moved aside either is never written over.
  if (stored.status != files::LoadStatus::Missing && std::filesystem::exists(path, ec) &&
      !(stored.status == files::LoadStatus::Ok && stored.value.is_object())) {
    // A damaged file that was moved aside no longer exists at path, so the save goes on and starts
    // a new file. If it is still there, the save stops here.
    return false;
  }
  if (!files::atomic_write_text(path, text_of(merged))) return false;
  record = std::move(merged);
  return true;
}

void ProgressStore::merge_records(Json& record, const Json& other) {
  if (!record.is_object()) record = Json::object();
  if (!other.is_object()) return;
  const Json* our_all = field(record, "mode_stats");
  const Json* their_all = field(other, "mode_stats");
  auto classic_of = [](const Json* all) {
    return all && all->is_object() ? field(*all, ModeCatalog::CLASSIC) : nullptr;
  };
  // These flags must be fixed before "mode_stats" is merged. Merging can raise our classic
  // "score_rules" to 2, and the old scores in the top-level mirror would then be taken for current
  // ones below.
  bool ours_current = under_current_rules(classic_of(our_all));
  bool theirs_current = under_current_rules(classic_of(their_all));

  if (their_all && their_all->is_object()) {
    if (!our_all || !our_all->is_object()) {
      record["mode_stats"] = *their_all;
    } else {
      Json& all = record["mode_stats"];
      for (const auto& [mode, stats] : their_all->items()) {
        auto held = all.find(mode);
        if (held == all.end() || !held->is_object()) {
          // A mode missing here is copied in whatever shape it has. A held value that is not an
          // object gives way only to an object, so one malformed entry does not replace another.
          if (stats.is_object() || held == all.end()) all[mode] = stats;
        } else if (stats.is_object()) {
          merge_mode_stats(*held, stats);
        }
      }
    }
  }
  // The classic mirror at the top.
  merge_completed(record, other, "completed");
  merge_scores(record, ours_current, other, theirs_current, "best_scores");
  merge_best(record, other, "best_stars", false);
  copy_missing_keys(record, other);
}

Json ProgressStore::for_mode(const Json& record, std::string_view mode) {
  const Json* all_stats = field(record, "mode_stats");
  const Json* found = all_stats ? field(*all_stats, mode) : nullptr;
  static const Json NO_STATS = Json::object();
  const Json& stats = found && found->is_object() ? *found : NO_STATS;
  bool classic = is_classic(mode);

  Json scores = Json::object();
  // Statistics under another scoring show no scores, although their maps and stars stay visible.
  // Under the current scoring the mode's own table comes first, even when empty; classic uses the
  // top-level table only if its own is absent.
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
  // The top-level lists mirror classic wins, so the other modes get empty lists in place of that
  // fallback.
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
  // Read before "score_rules" is overwritten below. Suppose a map has 900 points and 3 stars under
  // an older scoring and is won again with 500 points and 2 stars: the score becomes 500, since
  // old scores are dropped, while the stars stay at 3.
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
  // The mirror is judged by the classic entry's earlier scoring, so both drop old scores at the
  // same win. It carries no times or fuel.
  Json top_scores = current_rules ? object_at(record, "best_scores") : Json::object();
  keep_larger(top_scores, id, score);
  record["best_scores"] = std::move(top_scores);
  Json top_stars = object_at(record, "best_stars");
  keep_larger(top_stars, id, stars);
  record["best_stars"] = std::move(top_stars);
}

}  // namespace velmor

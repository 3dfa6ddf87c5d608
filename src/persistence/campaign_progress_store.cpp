/*
 * Turns a player's progress record into star rows and merges such rows back. sanitize filters
 * incoming rows, completed derives the rows a record already holds, and apply compares the two and
 * writes what is greater into the record. A record carries its results twice, in the top-level
 * lists and under the classic entry of "mode_stats"; completed reads both and apply raises both.
 * Loading and saving are passed on to ProgressStore.
 */
#include "persistence/campaign_progress_store.h"

#include <algorithm>
#include <cmath>

#include "domain/mode_catalog.h"
#include "engine/core/files.h"
#include "engine/core/secure_random.h"
#include "persistence/progress_store.h"

namespace velmor {
namespace {

// A star count as the rows read it: a number clamped to 0..5, anything else 0.
int64_t stars_of(const Json& stars, const std::string& id) {
  if (!stars.is_object()) return 0;
  auto it = stars.find(id);
  if (it == stars.end() || !it->is_number()) return 0;
  double value = it->get<double>();
  // A non-finite value must not reach the cast, where the result would be undefined. Past this
  // test 3.7 gives 3 and 7.2 gives 5.
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, 0.0, static_cast<double>(5)));
}

void add_once(Json& list, const std::string& id) {
  if (!list.is_array()) list = Json::array();
  if (std::find(list.begin(), list.end(), Json(id)) == list.end()) list.push_back(id);
}

Json& object_at(Json& record, const std::string& key) {
  Json& value = record[key];
  if (!value.is_object()) value = Json::object();
  return value;
}

}  // namespace

std::filesystem::path CampaignProgressStore::account_path(std::string_view origin,
                                                          std::string_view player_id) {
  // The line break keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share a
  // file.
  std::string key = std::string(origin) + "\n" + std::string(player_id);
  return files::user_data_dir() / FOLDER / (sha256_hex(key) + ".json");
}

Json CampaignProgressStore::load_account(const std::filesystem::path& path) {
  return ProgressStore::load_progress(path, Json::object());
}

bool CampaignProgressStore::save_account(const std::filesystem::path& path, Json& record) {
  return ProgressStore::save_merged(path, record, &json::write_compact);
}

bool CampaignProgressStore::save_account(const std::filesystem::path& path, const Json& record) {
  Json merged = record;
  return save_account(path, merged);
}

Json CampaignProgressStore::sanitize(const Json& rows, const MapSet& campaign) {
  Json out = Json::object();
  if (!rows.is_object()) return out;
  for (const auto& [id, value] : rows.items()) {
    if (!campaign.count(id) || !value.is_number()) continue;
    double stars = value.get<double>();
    // Written as a negation so that NaN fails as well. Bad values are dropped here, not clamped:
    // 4.0 passes, 4.5 and 6 do not.
    if (!(stars >= 0.0 && stars <= MAX_STARS) || std::floor(stars) != stars) continue;
    out[id] = static_cast<int64_t>(stars);
  }
  return out;
}

Json CampaignProgressStore::completed(const Json& record, const MapSet& campaign) {
  Json view = ProgressStore::for_mode(record, ModeCatalog::CLASSIC);
  const Json& view_stars = json::get_object(view, "best_stars");
  const Json& top_stars = json::get_object(record, "best_stars");
  Json out = Json::object();
  for (const Json* list :
       {&json::get_array(view, "completed"), &json::get_array(record, "completed")}) {
    for (const Json& entry : *list) {
      if (!entry.is_string() || !campaign.count(entry.get<std::string>())) continue;
      const std::string& id = entry.get_ref<const std::string&>();
      // A map in both lists is written twice with the same value. 3 stars in the classic view and
      // 4 at the top give 4; a map without a star entry counts 0.
      out[id] = std::max(stars_of(view_stars, id), stars_of(top_stars, id));
    }
  }
  return out;
}

bool CampaignProgressStore::apply(Json& record, const Json& rows, const MapSet& campaign) {
  if (!record.is_object()) record = Json::object();
  Json incoming = sanitize(rows, campaign);
  Json baseline = completed(record, campaign);
  // Statistics made here start from the classic view, so a record kept only in the top-level
  // lists does not lose its other maps from that view.
  Json view = ProgressStore::for_mode(record, ModeCatalog::CLASSIC);
  bool changed = false;
  for (const auto& [id, value] : incoming.items()) {
    int64_t stars = value.get<int64_t>();
    auto held = baseline.find(id);
    // A map not yet held is added even with 0 stars; a held one needs more than it has, so 3 over
    // 3 changes nothing.
    if (held != baseline.end() && held->get<int64_t>() >= stars) continue;
    Json& classic = object_at(object_at(record, "mode_stats"), std::string(ModeCatalog::CLASSIC));
    if (!classic.contains("completed")) classic["completed"] = json::get_array(view, "completed");
    if (!classic.contains("best_stars"))
      classic["best_stars"] = json::get_object(view, "best_stars");
    add_once(record["completed"], id);
    add_once(classic["completed"], id);
    object_at(record, "best_stars")[id] = stars;
    object_at(classic, "best_stars")[id] = stars;
    changed = true;
  }
  if (changed) record["schema_version"] = 1;
  return changed;
}

}  // namespace velmor

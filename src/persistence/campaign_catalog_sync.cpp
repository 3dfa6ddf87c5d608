/*
 * Keeps one campaign catalogue in force and replaces it through take, which checks a cached,
 * downloaded or published candidate against the held one and swaps it in whole. configure has to
 * come first: it builds the packaged catalogue and loads the cache, and refresh does nothing while
 * the base address or the packaged ids are empty. After that, refresh runs download as a task of
 * the node, and accept_editor_publish merges a reply into a copy of the held catalogue.
 */
#include "persistence/campaign_catalog_sync.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/secure_random.h"
#include "engine/net/http_client.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

constexpr std::string_view CAMPAIGN_STATUS = "campaign";
constexpr int MAX_DEPTH = 64;

}  // namespace

CampaignCatalogSync::CampaignCatalogSync(HttpClient& http)
    : Node("CampaignCatalogSync"), _http(http) {}

int64_t CampaignCatalogSync::monotonic_ms() const {
  return tree() ? static_cast<int64_t>(tree()->clock_now(Clock::REAL) * 1000.0) : 0;
}

std::filesystem::path CampaignCatalogSync::cache_path(int slot) const {
  return files::user_data_dir() /
         ("campaign-catalog-" + _cache_key + "-" + std::to_string(slot) + ".json");
}

void CampaignCatalogSync::configure(const std::string& base_url, const Json& packaged_levels,
                                    const Json& exclusive_mode_maps) {
  // A download suspended in its request compares its own copy of this count afterwards, so raising
  // it makes a reply asked for under the old configuration be ignored.
  ++_configuration;
  _base_url = base_url;
  _packaged_ids.clear();
  _catalog = CampaignCatalog();
  if (packaged_levels.is_array()) {
    for (const Json& level : packaged_levels) {
      if (!level.is_object() || json::get_text(level, "development_status") != CAMPAIGN_STATUS) {
        continue;
      }
      _packaged_ids.push_back(json::get_text(level, "id"));
      _catalog.maps.push_back(level);
    }
  }
  auto exclusive = CampaignCatalogRules::exclusive_structure(_catalog.maps, exclusive_mode_maps);
  _catalog.explicit_structure = exclusive.has_value();
  auto structure =
      exclusive ? std::move(*exclusive) : CampaignCatalogRules::legacy_structure(_catalog.maps);
  _catalog.chapters = std::move(structure.chapters);
  _catalog.placements = std::move(structure.placements);

  // Both are reset before the early return: with an empty key save_cache writes nothing, so a
  // disabled configuration cannot write under an earlier one's file names.
  _slot = -1;
  _cache_key.clear();
  if (_base_url.empty() || _packaged_ids.empty()) return;
  Json ids = Json::array();
  for (const std::string& id : _packaged_ids) ids.push_back(id);
  // The address and the ordered ids shape the file name, so a change in either leads to other
  // cache files.
  _cache_key = sha256_hex(_base_url + "|" + json::write_compact(ids));
  // Slot 1 is taken only over a greater revision than slot 0's: the newer slot wins, slot 0 a tie.
  for (int slot = 0; slot < 2; ++slot) {
    auto text = files::read_text(cache_path(slot), MAX_BODY);
    if (!text) continue;
    auto parsed = json::parse(*text, {MAX_BODY, MAX_DEPTH});
    // A slot that fails to parse or to pass the rules leaves the held catalogue as it was; false
    // avoids writing back and announcing what was just read.
    if (parsed && take(*parsed, false)) _slot = slot;
  }
}

// ------------------------------------------------------------------ downloads

Task<void> CampaignCatalogSync::refresh(bool force) {
  if (_base_url.empty() || _packaged_ids.empty() || !tree()) co_return;
  if (_in_flight) {
    // A flag, not a count: three forced calls during one download still lead to one repeat.
    if (force) _forced_repeat = true;
    co_return;
  }
  if (!force && monotonic_ms() - _last_attempt_ms < RECHECK_MS) co_return;
  // Stamped at the start, so a failed download also holds off unforced calls: one begun at 100000
  // blocks them up to 129999. The initial -RECHECK_MS lets the first call through even at time 0.
  _last_attempt_ms = monotonic_ms();
  // Raised before the start because download lowers it again and may have ended by the time start
  // returns.
  _in_flight = true;
  // The download belongs to this node, so a caller that stops waiting never cuts it short.
  _download = tree()->start(download(), this);
  if (_download.done()) co_return;
  auto finished = _download.wait();
  co_await finished;
}

Task<void> CampaignCatalogSync::download() {
  HttpRequest request;
  request.method = HttpMethod::GET;
  request.url = _base_url + CATALOG_ROUTE;
  if (_catalog.revision >= 0) request.url += "?revision=" + std::to_string(_catalog.revision);
  request.headers = {{"Accept", "application/json"}};
  request.timeout_seconds = TIMEOUT_SECONDS;
  request.max_body_bytes = MAX_BODY;
  uint64_t configuration = _configuration;
  HttpResponse response = co_await _http.request(std::move(request));
  if (configuration == _configuration && response.completed() && response.status == 200 &&
      response.body.size() <= MAX_BODY) {
    auto parsed = json::parse(response.body, {MAX_BODY, MAX_DEPTH});
    if (parsed) take(*parsed, true);
  }
  _in_flight = false;
  if (_forced_repeat) {
    _forced_repeat = false;
    // refresh assigns _download, the handle of this very task, so the repeat is deferred. The tree
    // is tested again since the node may have left it by then.
    call_deferred([this] {
      if (tree()) tree()->start(refresh(true), this);
    });
  }
}

// ------------------------------------------------------------------ accepting

bool CampaignCatalogSync::take(const Json& candidate, bool save_and_notify) {
  auto accepted = CampaignCatalogRules::accept(candidate, _catalog, _packaged_ids);
  if (!accepted) return false;
  _catalog = std::move(*accepted);
  if (save_and_notify) {
    save_cache();
    // A failed cache write does not hold the news back.
    catalog_changed.emit();
  }
  return true;
}

int64_t CampaignCatalogSync::cached_revision(int slot) const {
  auto text = files::read_text(cache_path(slot), MAX_BODY);
  auto parsed = text ? json::parse(*text, {MAX_BODY, MAX_DEPTH}) : std::nullopt;
  if (!parsed || !parsed->is_object()) return -1;
  auto revision = parsed->find("revision");
  auto number = revision != parsed->end() ? whole_number(*revision) : std::nullopt;
  return number ? *number : -1;
}

void CampaignCatalogSync::save_cache() {
  if (_cache_key.empty()) return;
  // Another game process on the same folder may have cached a catalogue since this one loaded
  // the cache: under the folder's lock the pair always keeps the two newest, never an older one
  // over a newer.
  files::StoreLock lock(cache_path(0));
  const int64_t on_disk[2] = {cached_revision(0), cached_revision(1)};
  if (std::max(on_disk[0], on_disk[1]) >= _catalog.revision) return;
  int target = _slot == 0 ? 1 : 0;
  // The write goes to the slot with the lower revision. With 5 and 7 on disk, _slot 0 and revision
  // 8 held, the target starts as 1, turns to 0, and the pair becomes 8 and 7.
  if (on_disk[target] > on_disk[1 - target]) target = 1 - target;
  if (files::atomic_write_text(cache_path(target), json::write_compact(_catalog.to_record()))) {
    _slot = target;
  }
}

bool CampaignCatalogSync::accept_editor_publish(int64_t expected_revision, const Json& reply) {
  if (expected_revision != _catalog.revision || !reply.is_object()) return false;
  auto revision = reply.find("revision");
  auto number = revision != reply.end() ? whole_number(*revision) : std::nullopt;
  // The reply must be the very next revision: after a publish made at 12 only 13 fits, since 14
  // would mean a change in between that this merge lacks.
  if (!number || *number != expected_revision + 1) return false;
  auto maps = reply.find("maps");
  if (maps != reply.end() && maps->is_array()) return take(reply, true);

  Json candidate = {{"revision", *number}, {"maps", _catalog.maps}};
  auto disabled = reply.find("ranked_disabled");
  candidate["ranked_disabled"] = disabled != reply.end() ? *disabled : _catalog.ranked_disabled;
  // A chapter or placements in the reply turn a derived structure into an explicit one, so the
  // held chapters and placements are written out first for the new part to join.
  if (_catalog.explicit_structure || reply.contains("chapter") || reply.contains("placements")) {
    candidate["chapters"] = _catalog.chapters;
    candidate["placements"] = _catalog.placements;
  }

  auto map = reply.find("map");
  auto chapter = reply.find("chapter");
  if (map != reply.end() && map->is_object()) {
    std::string id = json::get_text(*map, "id");
    Json& held_maps = candidate["maps"];
    bool replaced = false;
    for (Json& entry : held_maps) {
      if (json::get_text(entry, "id") == id) {
        entry = *map;
        replaced = true;
        break;
      }
    }
    if (!replaced) held_maps.push_back(*map);
    auto placements = reply.find("placements");
    if (placements != reply.end()) {
      if (!placements->is_array()) return false;
      Json merged = Json::array();
      for (const Json& entry : candidate["placements"]) {
        // The reply's placements stand for the map's whole set: if it had three and the reply
        // brings two, two remain, after those of other maps.
        if (json::get_text(entry, "map_id") != id) merged.push_back(entry);
      }
      for (const Json& entry : *placements) {
        // One placement for another map refuses the whole reply; the held catalogue is untouched,
        // as the merge works on a copy.
        if (!entry.is_object() || !entry.contains("map_id") || !entry["map_id"].is_string() ||
            entry["map_id"].get<std::string>() != id) {
          return false;
        }
        merged.push_back(entry);
      }
      candidate["placements"] = std::move(merged);
    }
  } else if (chapter != reply.end() && chapter->is_object()) {
    candidate["chapters"].push_back(*chapter);
  } else {
    return false;
  }
  return take(candidate, true);
}

}  // namespace velmor

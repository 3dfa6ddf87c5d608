#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "persistence/campaign_catalog_rules.h"

namespace velmor {

class HttpClient;

// Keeps the campaign in step with the game server's campaign catalogue: downloads it (its own
// request, no bearer token, so it works signed out), accepts it only as a strict, valid
// extension of what the game has (CampaignCatalogRules), keeps the last two accepted
// catalogues in two alternating cache files and hands the main controller the maps to play.
// Every failure is silent: the held catalogue stays in force. Main thread only.
//
// The main controller creates it, calls configure once (after the competition controller, and
// so the client's base address, is attached), follows catalog_changed, and calls refresh
// unforced on window focus and forced on a sign-in, a changed server revision or a refused
// publish reply.
class CampaignCatalogSync : public Node {
 public:
  static constexpr size_t MAX_BODY = 4194304;  // bytes: a download and a cache file
  static constexpr int64_t RECHECK_MS = 30000;
  static constexpr double TIMEOUT_SECONDS = 12.0;
  static constexpr const char* CATALOG_ROUTE = "/v1/campaign/catalog";

  explicit CampaignCatalogSync(HttpClient& http);

  // Takes the packaged campaign (the levels whose "development_status" is "campaign", already
  // normalised), builds its fallback structure (the exclusive-mode list's when valid, else six
  // maps a chapter) and loads the newest valid cache slot of this server. An empty base address
  // disables all server work.
  void configure(const std::string& base_url, const Json& packaged_levels,
                 const Json& exclusive_mode_maps = Json::object());
  // Downloads and accepts a newer catalogue; returns when the download ends (at once when the
  // call is dropped). Unforced calls run at most every 30 s; during a download a forced call
  // queues one forced repeat and an unforced one is dropped.
  Task<void> refresh(bool force = false);
  // Merges the reply of a campaign publish made with `expected_revision` (a whole catalogue,
  // or one "map" with its "placements", or one new "chapter"); true when accepted (then saved
  // and notified). On false the caller forces a refresh.
  bool accept_editor_publish(int64_t expected_revision, const Json& reply);
  bool accept_publish(int64_t expected_revision, const Json& reply) {
    return accept_editor_publish(expected_revision, reply);
  }
  // Deep copies of the maps, with "__campaign_slots" under an explicit structure.
  Json effective_maps() const { return CampaignCatalogRules::effective_maps(_catalog); }

  int64_t revision() const { return _catalog.revision; }
  const Json& maps() const { return _catalog.maps; }
  const Json& chapters() const { return _catalog.chapters; }
  const Json& placements() const { return _catalog.placements; }
  bool explicit_structure() const { return _catalog.explicit_structure; }
  const Json& ranked_disabled() const { return _catalog.ranked_disabled; }
  const std::string& base_url() const { return _base_url; }

  // "campaign-catalog-" + key + "-" + slot + ".json" in the user data folder; the key is the
  // SHA-256 of the base address, "|" and the packaged ids as a compact JSON array.
  std::filesystem::path cache_path(int slot) const;
  int cache_slot() const { return _slot; }
  bool downloading() const { return _in_flight; }

  // After an accepted download or publish reply, once its cache write was attempted.
  Signal<> catalog_changed;

 private:
  Task<void> download();
  bool take(const Json& candidate, bool save_and_notify);
  void save_cache();
  // The revision a cache slot holds on disk, -1 when it holds none that reads.
  int64_t cached_revision(int slot) const;
  int64_t monotonic_ms() const;

  HttpClient& _http;
  std::string _base_url;
  std::vector<std::string> _packaged_ids;
  CampaignCatalog _catalog;
  std::string _cache_key;
  int _slot = -1;
  int64_t _last_attempt_ms = -RECHECK_MS;
  uint64_t _configuration = 0;  // raised by configure: a reply for an older one is dropped
  bool _in_flight = false;
  bool _forced_repeat = false;
  TaskHandle _download;
};

}  // namespace velmor

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "persistence/campaign_progress_store.h"
#include "persistence/competition_client.h"

namespace velmor {

// The classic-campaign progress of the signed-in account: `local` (that account's progress
// record, kept in its account file) replaces the device's record for the classic mode while
// active(). Rows of completed campaign maps and their stars are exchanged with the server on
// "/v1/profile/progress" (GET when there is nothing new to send, POST {"completed": rows}
// otherwise); stars never go down. A failed exchange is retried after 15, 30, 60, 60... s.
// Main thread only; at most one exchange in flight; a switch of account drops a late reply.
class CampaignSync : public Node {
 public:
  using MapSet = CampaignProgressStore::MapSet;
  static constexpr std::string_view ROUTE = "/v1/profile/progress";
  static constexpr double FIRST_RETRY_SECONDS = 15.0;
  static constexpr double MAX_RETRY_SECONDS = 60.0;
  static constexpr int64_t DUE_MS = 5000;
  static constexpr std::string_view IDLE = "idle";
  static constexpr std::string_view SYNCING = "syncing";
  static constexpr std::string_view SYNCED = "synced";
  static constexpr std::string_view PENDING = "pending";
  static constexpr std::string_view SAVE_ERROR = "save_error";

  CampaignSync();

  // Follows the client's session_changed; the campaign set is the levels whose
  // "development_status" is "campaign". guest_progress returns the device's own record.
  void configure(CompetitionClient* client, const Json& levels,
                 std::function<const Json&()> guest_progress);
  // An explicit catalogue was applied: the campaign set becomes its maps with a classic
  // placement, and stays authoritative.
  void replace_official_catalog(const Json& levels);
  // The server's capabilities: narrows the rows exchanged to maps with a board "map:<id>".
  void set_supported(bool supported, const std::vector<std::string>& board_keys);

  bool active() const;
  // The account progress record (the caller records classic wins into it, then save_and_sync).
  Json& local() { return _local; }
  const Json& local() const { return _local; }
  const std::string& status() const { return _status; }
  bool busy() const { return _busy; }
  std::vector<std::string> atelier_completed_maps() const;
  // {"completed", "total", "stars", "status", "busy", "available", "can_import"}, or {}.
  Json summary() const;
  void import_guest();
  void save_and_sync();
  void refresh_if_due();
  // True when the exchange after a sign-in ended "synced" for the same account.
  Task<bool> restore_after_login();
  // One exchange (returns when it ends; at once when none can start).
  Task<void> sync_now();

  const MapSet& campaign_set() const { return _campaign; }
  const MapSet& sync_set() const { return _sync; }
  const std::filesystem::path& selected_path() const { return _selected_path; }

  Signal<> changed;
  Signal<> progress_changed;

 private:
  void select_account();
  Task<void> exchange();
  Task<void> retry_after(double delay);
  void failed();
  void start_retry(double seconds);
  void stop_retry();
  void sync_at_frame_end();
  int64_t monotonic_ms() const;

  NodeRef<CompetitionClient> _client;
  Connection _session_hook;
  std::function<const Json&()> _guest_progress;
  Json _local = Json::object();
  std::string _status = std::string(IDLE);
  std::filesystem::path _selected_path;
  std::string _session_token;
  uint64_t _epoch = 0;
  bool _busy = false;
  bool _has_snapshot = false;
  bool _saved = true;
  Json _confirmed = Json::object();
  int64_t _last_attempt_ms = -10000;
  double _retry_seconds = FIRST_RETRY_SECONDS;
  TaskHandle _retry;
  TaskHandle _exchange;
  uint64_t _exchanges_ended = 0;
  MapSet _campaign;
  MapSet _sync;
  bool _authoritative = false;
};

}  // namespace velmor

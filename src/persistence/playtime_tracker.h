#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace velmor {

class CompetitionClient;

// Measures how long a signed-in player actively plays each campaign map attempt and endless
// run, keeps the totals in "playtime_queue.json" so none is lost when the game closes or the
// server cannot be reached, and uploads them in batches of 25 to POST "/v1/profile/playtime".
// Guests are not measured. The main controller calls update_attempt every frame and
// checkpoint when the game goes to the background. Main thread only.
class PlaytimeTracker : public Node {
 public:
  static constexpr size_t MAX_ROWS = 300;
  static constexpr size_t BATCH_SIZE = 25;
  static constexpr int64_t CHECKPOINT_SECONDS = 30;
  static constexpr double MAX_SECONDS = 86400.0;
  static constexpr int64_t SYNC_MSEC = 30000;
  static constexpr double MAX_FRAME_SECONDS = 0.5;  // a longer gap (a suspension) adds nothing
  static constexpr std::string_view QUEUE_FILE = "playtime_queue.json";
  static constexpr std::string_view ROUTE = "/v1/profile/playtime";

  PlaytimeTracker();

  // Loads the queue file, follows the client's session changes and tries an upload at the end
  // of the frame.
  void configure(CompetitionClient* client);
  // The frame's report: a new key (or another player) closes the open attempt and opens a new
  // one; active frame time of more than 0 and at most 0.5 s accumulates (86400 s at most) and
  // is written every 30 whole seconds and at every pause.
  void update_attempt(const std::string& key, const std::string& mode, const std::string& map_id,
                      bool active, double frame_seconds);
  // Writes the open attempt's whole seconds when they grew.
  void checkpoint();
  // Checkpoints and closes the open attempt.
  void finish();

  // The queue in its order: (attempt id, {"owner", "mode", "map", "active_seconds"}).
  const std::vector<std::pair<std::string, Json>>& queue() const { return _queue; }
  const std::string& attempt_id() const { return _attempt_id; }
  double active_seconds() const { return _active_seconds; }
  bool uploading() const { return _uploading; }
  static std::filesystem::path queue_path();

 private:
  std::string owner_of_moment() const;
  void try_upload();
  Task<void> upload(std::string owner, std::vector<std::pair<std::string, int64_t>> sent,
                    Json body);
  void write_queue() const;
  Json* row(const std::string& id);
  int64_t monotonic_ms() const;

  NodeRef<CompetitionClient> _client;
  Connection _session_hook;
  Connection _revalidated_hook;
  std::vector<std::pair<std::string, Json>> _queue;
  // Every attempt id this tracker has held (loaded or opened): the file's other rows belong to
  // another game process on the same folder and are kept when the queue is written.
  std::set<std::string> _known;
  std::string _attempt_id;
  std::string _key;
  std::string _owner;
  std::string _mode;
  std::string _map;
  double _active_seconds = 0.0;
  int64_t _written_seconds = 0;
  bool _uploading = false;
  int64_t _next_upload_ms = 0;
};

}  // namespace velmor

/*
 * Measures active play time per attempt and uploads it in batches through the competition client.
 * update_attempt adds up frame times, checkpoint turns the total into a queue row and saves the
 * queue, and try_upload sends rows of the signed-in owner. Rows stay queued until an upload
 * succeeds, so time survives failed requests and restarts. configure must come first, since it
 * loads the queue and connects the session signals.
 */
#include "persistence/playtime_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/secure_random.h"
#include "persistence/competition_client.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

constexpr size_t ATTEMPT_ID_BYTES = 16;

// A row the server can take: three texts and a whole number of seconds.
std::optional<int64_t> complete_row_seconds(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  for (const char* key : {"owner", "mode", "map"}) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return std::nullopt;
  }
  auto seconds = row.find("active_seconds");
  // Rows come from a file, so the number is checked here before it goes into a request.
  return seconds == row.end() ? std::nullopt : whole_number(*seconds);
}

// The queue file's rows, or none when it is missing, damaged or oversized.
Json read_queue() {
  auto text = files::read_text(PlaytimeTracker::queue_path(), 1u << 20);
  auto parsed = text ? json::parse(*text, {1u << 20, 16}) : std::nullopt;
  if (parsed && parsed->is_object() && parsed->size() <= PlaytimeTracker::MAX_ROWS) {
    return std::move(*parsed);
  }
  return Json::object();
}

}  // namespace

PlaytimeTracker::PlaytimeTracker() : Node("PlaytimeTracker") {}

std::filesystem::path PlaytimeTracker::queue_path() { return files::user_data_dir() / QUEUE_FILE; }

int64_t PlaytimeTracker::monotonic_ms() const {
  return tree() ? static_cast<int64_t>(tree()->clock_now(Clock::REAL) * 1000.0) : 0;
}

void PlaytimeTracker::configure(CompetitionClient* client) {
  _client = client;
  _queue.clear();
  _known.clear();
  // A damaged or oversized queue is ignored; the next checkpoint replaces it.
  Json stored = read_queue();
  for (auto& [id, value] : stored.items()) {
    // _known collects the ids this process has loaded or created. write_queue uses it to tell its
    // own removed rows from rows of another process.
    _known.insert(id);
    _queue.emplace_back(id, value);
  }
  if (client) {
    _session_hook = client->session_changed.connect([this] {
      // finish saves the running time under the old _owner before clearing it, so it is not
      // credited to the new account.
      if (owner_of_moment() != _owner) finish();
      // While an upload is in flight, try_upload returns without moving this time, so a later
      // update_attempt tries again without waiting a full interval.
      _next_upload_ms = monotonic_ms();
      try_upload();
    });
    _revalidated_hook = client->session_revalidated.connect([this] { try_upload(); });
  }
  call_deferred([this] { try_upload(); });
}

// The owner joins server and player id, so the same id on two servers gives two owners. It is
// empty while nobody is signed in, and then no attempt starts.
std::string PlaytimeTracker::owner_of_moment() const {
  CompetitionClient* client = _client.get();
  if (!client || client->token().empty()) return {};
  std::string id = json::get_text(client->profile(), "id");
  if (id.empty()) return {};
  return client->base_url() + "|" + id;
}

Json* PlaytimeTracker::row(const std::string& id) {
  for (auto& [key, value] : _queue) {
    if (key == id) return &value;
  }
  return nullptr;
}

// ------------------------------------------------------------------ measuring

void PlaytimeTracker::update_attempt(const std::string& key, const std::string& mode,
                                     const std::string& map_id, bool active, double frame_seconds) {
  std::string owner = owner_of_moment();
  // Without an owner, _key stays empty and this branch runs on each call with a key. finish then
  // has nothing to save, and the attempt starts once an owner appears.
  if (key != _key || owner != _owner) {
    finish();
    if (!key.empty() && !owner.empty()) {
      _attempt_id = random_hex(ATTEMPT_ID_BYTES);
      _key = key;
      _owner = owner;
      _mode = mode;
      _map = map_id;
    }
  }
  bool open = !_attempt_id.empty();
  if (active && open) {
    // A frame longer than MAX_FRAME_SECONDS is left out entirely, not shortened, so a long stall
    // does not count as play.
    if (frame_seconds > 0.0 && frame_seconds <= MAX_FRAME_SECONDS) {
      _active_seconds = std::min(_active_seconds + frame_seconds, MAX_SECONDS);
    }
    if (static_cast<int64_t>(std::floor(_active_seconds)) - _written_seconds >=
        CHECKPOINT_SECONDS) {
      checkpoint();
    }
  } else if (open) {
    // A pause, a lost focus or the end of a drive saves at once.
    checkpoint();
  }
  // Runs without an open attempt too, so queued rows are still sent between drives.
  if (monotonic_ms() >= _next_upload_ms) try_upload();
}

void PlaytimeTracker::checkpoint() {
  int64_t whole = static_cast<int64_t>(std::floor(_active_seconds));
  // Only a new whole second is worth a write: with 12 written, 12.7 does nothing and 13.0 saves
  // 13. This also keeps a long pause from rewriting the file on each call.
  if (_attempt_id.empty() || whole <= _written_seconds) return;
  Json* existing = row(_attempt_id);
  // A full queue loses its front row. That id stays in _known, so write_queue does not bring it
  // back from the file.
  if (!existing && _queue.size() >= MAX_ROWS) _queue.erase(_queue.begin());
  // The row holds the attempt's running total, not the time since the last save. If an upload
  // removed the row, the same id is queued again with the full total.
  Json fresh = {{"owner", _owner}, {"mode", _mode}, {"map", _map}, {"active_seconds", whole}};
  if (existing) {
    *existing = std::move(fresh);
  } else {
    _queue.emplace_back(_attempt_id, std::move(fresh));
    _known.insert(_attempt_id);
  }
  _written_seconds = whole;
  write_queue();
}

void PlaytimeTracker::finish() {
  // Must run before the fields are cleared, because it builds the row from them.
  checkpoint();
  _attempt_id.clear();
  _key.clear();
  _owner.clear();
  _mode.clear();
  _map.clear();
  _active_seconds = 0.0;
  _written_seconds = 0;
}

void PlaytimeTracker::write_queue() const {
  // Under the folder's lock, rows that another game process on the same folder queued meanwhile
  // stay in the file (up to the rows a queue may hold), so neither loses the other's time.
  files::StoreLock lock(queue_path());
  // Own rows go in first, so when the limit is reached it is the other process's rows that are
  // left out.
  Json file = Json::object();
  for (const auto& [id, value] : _queue) file[id] = value;
  const Json stored = read_queue();
  for (const auto& [id, value] : stored.items()) {
    if (file.size() >= MAX_ROWS) break;
    // An id that is known but no longer queued was uploaded or dropped here; copying it back would
    // queue it again.
    if (!_known.count(id) && !file.contains(id)) file[id] = value;
  }
  // A failed write leaves the previous file in place.
  files::atomic_write_text(queue_path(), json::write_compact(file));
}

// ------------------------------------------------------------------ uploading

void PlaytimeTracker::try_upload() {
  if (_uploading) return;
  // Moved forward even when nothing can be sent, so update_attempt does not retry on each call.
  _next_upload_ms = monotonic_ms() + SYNC_MSEC;
  CompetitionClient* client = _client.get();
  std::string owner = owner_of_moment();
  if (!client || owner.empty() || client->awaiting_session_revalidation() || !tree()) return;
  std::vector<std::pair<std::string, int64_t>> sent;
  Json attempts = Json::array();
  for (const auto& [id, value] : _queue) {
    if (sent.size() >= BATCH_SIZE) break;
    auto seconds = complete_row_seconds(value);
    // Rows of other owners are passed over but stay queued until that owner is signed in.
    if (!seconds || value["owner"] != owner) continue;
    sent.emplace_back(id, *seconds);
    attempts.push_back(Json{
        {"id", id}, {"mode", value["mode"]}, {"map", value["map"]}, {"active_seconds", *seconds}});
  }
  if (sent.empty()) return;
  // Set before the task starts, because upload is what clears it. One request at a time is in
  // flight.
  _uploading = true;
  tree()->start(upload(std::move(owner), std::move(sent), Json{{"attempts", attempts}}), this);
}

Task<void> PlaytimeTracker::upload(std::string owner,
                                   std::vector<std::pair<std::string, int64_t>> sent, Json body) {
  CompetitionClient* client = _client.get();
  if (!client) {
    // Leaving the flag set here would block later uploads.
    _uploading = false;
    co_return;
  }
  RequestResult result =
      co_await client->send(HttpMethod::POST, std::string(ROUTE), std::move(body));
  _uploading = false;
  if (!result.ok) co_return;  // every row goes again at the next attempt
  for (const auto& row_sent : sent) {
    const std::string& id = row_sent.first;
    // The queue may change while the request is awaited, so the row is looked up again by id.
    auto it = std::find_if(_queue.begin(), _queue.end(),
                           [&](const auto& entry) { return entry.first == id; });
    if (it == _queue.end()) continue;
    // A row that grew while the upload was in flight stays for the next upload.
    auto now = complete_row_seconds(it->second);
    // If 40 seconds were sent and the row now holds 47, it stays; at 40 it is erased.
    if (it->second["owner"] == owner && now && *now <= row_sent.second) _queue.erase(it);
  }
  write_queue();
}

}  // namespace velmor

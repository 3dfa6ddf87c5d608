/*
 * Keeps the signed-in account's campaign progress in step with the server. A session change leads
 * to select_account, which loads the account's record and queues an exchange; exchange sends the
 * record's rows or asks for the server's, then raises the local record with the reply and saves
 * it. _epoch marks which session an exchange belongs to, _busy lets one run at a time, and
 * _exchanges_ended wakes restore_after_login. A failed exchange is repeated after a growing delay
 * through retry_after.
 */
#include "persistence/campaign_progress_sync.h"

#include <algorithm>
#include <system_error>

#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/scene_tree.h"

namespace velmor {
namespace {

constexpr std::string_view CAMPAIGN_STATUS = "campaign";

CampaignSync::MapSet campaign_ids(const Json& levels) {
  CampaignSync::MapSet ids;
  if (!levels.is_array()) return ids;
  for (const Json& level : levels) {
    if (level.is_object() && json::get_text(level, "development_status") == CAMPAIGN_STATUS) {
      ids.insert(json::get_text(level, "id"));
    }
  }
  return ids;
}

int64_t total_stars(const Json& rows) {
  int64_t total = 0;
  for (const Json& stars : rows) total += json::to_int(stars, 0);
  return total;
}

}  // namespace

CampaignSync::CampaignSync() : Node("CampaignSync") {}

int64_t CampaignSync::monotonic_ms() const {
  return tree() ? static_cast<int64_t>(tree()->clock_now(Clock::REAL) * 1000.0) : 0;
}

void CampaignSync::configure(CompetitionClient* client, const Json& levels,
                             std::function<const Json&()> guest_progress) {
  _client = client;
  _guest_progress = std::move(guest_progress);
  _campaign = campaign_ids(levels);
  // _campaign decides what is counted and stored, _sync what is compared with the server;
  // set_supported can narrow the second alone.
  _sync = _campaign;
  _authoritative = false;
  _session_hook =
      client ? client->session_changed.connect([this] { select_account(); }) : Connection();
}

void CampaignSync::replace_official_catalog(const Json& levels) {
  MapSet fresh;
  if (levels.is_array()) {
    for (const Json& level : levels) {
      if (!level.is_object() || json::get_text(level, "development_status") != CAMPAIGN_STATUS) {
        continue;
      }
      const Json& slots = json::get_object(level, PlayerAccess::CAMPAIGN_SLOTS);
      if (slots.contains(std::string(ModeCatalog::CLASSIC))) {
        fresh.insert(json::get_text(level, "id"));
      }
    }
  }
  // The first official list goes through even when the ids are equal, because _sync may have been
  // narrowed and _authoritative is still false.
  if (_authoritative && fresh == _campaign) return;
  _campaign = fresh;
  _sync = std::move(fresh);
  _authoritative = true;
  if (_selected_path.empty()) return;
  changed.emit();
  progress_changed.emit();
  sync_at_frame_end();
}

void CampaignSync::set_supported(bool supported, const std::vector<std::string>& board_keys) {
  if (_authoritative || !supported || board_keys.empty()) return;
  MapSet narrowed;
  // Narrowing starts from _campaign, not from the last _sync, so a later call with more keys can
  // bring maps back.
  for (const std::string& id : _campaign) {
    std::string key = ModeCatalog::map_board_key(id, ModeCatalog::CLASSIC);
    if (std::find(board_keys.begin(), board_keys.end(), key) != board_keys.end()) {
      narrowed.insert(id);
    }
  }
  _sync = std::move(narrowed);
}

// ------------------------------------------------------------------ the account

bool CampaignSync::active() const {
  return !_selected_path.empty() && _client && _client->token() == _session_token;
}

void CampaignSync::select_account() {
  CompetitionClient* client = _client.get();
  std::string token = client ? client->token() : std::string();
  std::string id = client ? json::get_text(client->profile(), "id") : std::string();
  std::filesystem::path wanted;
  if (!token.empty() && !id.empty()) {
    wanted = CampaignProgressStore::account_path(client->base_url(), id);
  }
  // A repeated signal for the same account and token stops here, so it neither reloads the record
  // nor drops a running exchange.
  if (wanted == _selected_path && token == _session_token) return;

  ++_epoch;
  // A new token for the same account keeps _local in memory, including wins whose save failed.
  if (wanted != _selected_path) {
    _selected_path = wanted;
    _saved = true;
    std::error_code ec;
    _has_snapshot = !wanted.empty() && std::filesystem::exists(wanted, ec);
    _local = wanted.empty() ? Json::object() : CampaignProgressStore::load_account(wanted);
    if (!_local.is_object()) _local = Json::object();
  }
  _session_token = token;
  // An exchange overtaken by the new epoch returns without touching _busy, so it is cleared here;
  // otherwise sync_now would refuse to start.
  _busy = false;
  stop_retry();
  _retry_seconds = FIRST_RETRY_SECONDS;
  _confirmed = Json::object();
  _status = std::string(IDLE);
  _last_attempt_ms = -10000;
  ++_exchanges_ended;  // wakes restore_after_login, which then sees the new epoch
  changed.emit();
  progress_changed.emit();
  if (!_selected_path.empty()) sync_at_frame_end();
}

std::vector<std::string> CampaignSync::atelier_completed_maps() const {
  CompetitionClient* client = _client.get();
  if (!client || !active()) return {};
  std::string id = json::get_text(client->profile(), "id");
  // The path is built again from the present profile, so a profile id that no longer matches the
  // loaded record yields no maps.
  if (id.empty() || _selected_path != CampaignProgressStore::account_path(client->base_url(), id)) {
    return {};
  }
  const Json& classic = json::get_object(json::get_object(_local, "mode_stats"), "classic");
  // The classic list wins even when it is empty; the top-level one stands in just when the key is
  // absent.
  const Json& list = classic.contains("completed") ? json::get_array(classic, "completed")
                                                   : json::get_array(_local, "completed");
  std::vector<std::string> out;
  for (const Json& entry : list) {
    if (entry.is_string()) out.push_back(entry.get<std::string>());
  }
  return out;
}

Json CampaignSync::summary() const {
  if (_selected_path.empty()) return Json::object();
  Json account = CampaignProgressStore::completed(_local, _campaign);
  bool can_import = false;
  if (_guest_progress) {
    Json guest = CampaignProgressStore::completed(_guest_progress(), _campaign);
    for (const auto& [id, stars] : guest.items()) {
      // Using -1 for a map not held lets a guest map with 0 stars count as importable, in line
      // with apply.
      int64_t held = account.contains(id) ? account[id].get<int64_t>() : -1;
      if (stars.get<int64_t>() > held) can_import = true;
    }
  }
  return Json{{"completed", account.size()},
              {"total", _campaign.size()},
              {"stars", total_stars(account)},
              {"status", _status},
              {"busy", _busy},
              {"available", _has_snapshot},
              {"can_import", can_import}};
}

void CampaignSync::import_guest() {
  if (_selected_path.empty() || !_guest_progress) return;
  Json guest = CampaignProgressStore::completed(_guest_progress(), _campaign);
  if (!CampaignProgressStore::apply(_local, guest, _campaign)) return;
  save_and_sync();
  progress_changed.emit();
}

void CampaignSync::save_and_sync() {
  if (_selected_path.empty()) return;
  // A failed save does not stop the exchange; _saved stays false so that the next good reply tries
  // the file again.
  _saved = CampaignProgressStore::save_account(_selected_path, _local);
  _has_snapshot = true;
  if (tree()) tree()->start(sync_now(), this);
}

void CampaignSync::refresh_if_due() {
  if (_selected_path.empty() || monotonic_ms() - _last_attempt_ms < DUE_MS) return;
  if (tree()) tree()->start(sync_now(), this);
}

// ------------------------------------------------------------------ exchanges

void CampaignSync::sync_at_frame_end() {
  call_deferred([this] {
    if (tree()) tree()->start(sync_now(), this);
  });
}

Task<void> CampaignSync::sync_now() {
  if (_selected_path.empty() || _busy || !_client || !tree()) co_return;
  // The exchange belongs to this node: a caller that stops waiting never leaves it half done.
  _exchange = tree()->start(exchange(), this);
  if (_exchange.done()) co_return;
  auto ended = _exchange.wait();
  co_await ended;
}

Task<void> CampaignSync::exchange() {
  stop_retry();
  _last_attempt_ms = monotonic_ms();
  _busy = true;
  _status = std::string(SYNCING);
  changed.emit();

  uint64_t epoch = _epoch;
  CompetitionClient* client = _client.get();
  std::string token = client->token();
  // Confirmed rows {"a": 3} and local rows {"a": 3} need just a GET; local {"a": 4} is news and
  // goes out as a POST.
  Json sent = CampaignProgressStore::completed(_local, _sync);
  Task<RequestResult> request =
      sent == _confirmed
          ? client->send(HttpMethod::GET, std::string(ROUTE))
          : client->send(HttpMethod::POST, std::string(ROUTE), Json{{"completed", sent}});
  RequestResult result = co_await request;
  // Another account (or the same account with a new session) took over meanwhile.
  if (epoch != _epoch) co_return;
  if (!_client || _client->token() != token) {
    _busy = false;
    ++_exchanges_ended;
    co_return;
  }
  _busy = false;
  auto rows = result.data.find("completed");
  if (!result.ok || rows == result.data.end() || !rows->is_object()) {
    failed();
    co_return;
  }
  // Limited to _sync like the rows sent, so that the two can be compared for equality; a map
  // outside it would keep them unequal.
  _confirmed = CampaignProgressStore::sanitize(*rows, _sync);
  auto access = result.data.find("access");
  if (access != result.data.end()) _client->accept_profile_access(*access);
  bool raised = CampaignProgressStore::apply(_local, _confirmed, _campaign);
  // The file is written when the record rose, the last save failed or no file exists yet, so an
  // uneventful exchange leaves the disk alone.
  if (raised || !_saved || !_has_snapshot) {
    _saved = CampaignProgressStore::save_account(_selected_path, _local);
  }
  _has_snapshot = true;
  _retry_seconds = FIRST_RETRY_SECONDS;
  _status = std::string(_saved ? SYNCED : SAVE_ERROR);
  changed.emit();
  if (raised) progress_changed.emit();
  ++_exchanges_ended;
  // A win recorded during the exchange goes out at once; rows the server keeps refusing are
  // not sent again in a loop.
  Json now = CampaignProgressStore::completed(_local, _sync);
  // If 3 stars were sent and the server answers 2, now is still 3 and equals sent, so nothing
  // follows; a win that makes it 4 differs from both and does.
  if (now != _confirmed && now != sent) sync_at_frame_end();
}

void CampaignSync::failed() {
  _status = std::string(_saved ? PENDING : SAVE_ERROR);
  // The present delay is used before it is doubled, so waits run 1, 2, 4 times the first until the
  // cap; a good exchange resets it.
  start_retry(_retry_seconds);
  _retry_seconds = std::min(_retry_seconds * 2.0, MAX_RETRY_SECONDS);
  changed.emit();
  ++_exchanges_ended;
}

void CampaignSync::start_retry(double delay) {
  stop_retry();
  if (!tree()) return;
  _retry = tree()->start(retry_after(delay), this);
}

Task<void> CampaignSync::retry_after(double delay) {
  auto wait = seconds(delay, Clock::REAL);
  co_await wait;
  // The handle is let go before sync_now starts: exchange calls stop_retry, which would otherwise
  // cancel the task that is running here.
  _retry = TaskHandle();
  if (tree()) tree()->start(sync_now(), this);
}

void CampaignSync::stop_retry() {
  _retry.cancel();
  _retry = TaskHandle();
}

Task<bool> CampaignSync::restore_after_login() {
  if (_selected_path.empty()) co_return false;
  uint64_t epoch = _epoch;
  std::weak_ptr<void> life = life_token();
  if (!_busy) {
    co_await sync_now();
  } else {
    uint64_t seen = _exchanges_ended;
    // A named awaiter: g++ 12 can destroy a capturing temporary inside co_await twice.
    auto ended = until([this, life, seen, epoch] {
      // The expiry test comes first because the node's members may be gone once it is true.
      return life.expired() || _exchanges_ended != seen || _epoch != epoch;
    });
    co_await ended;
  }
  if (life.expired()) co_return false;
  // A changed epoch means another session took over, and a status such as SAVE_ERROR or PENDING
  // counts as not restored.
  co_return epoch == _epoch&& _status == SYNCED;
}

}  // namespace velmor

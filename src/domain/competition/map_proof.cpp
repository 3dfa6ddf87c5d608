#include "domain/competition/map_proof.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "domain/competition/catalogue_slice.h"
#include "domain/competition/proof_level_bounds.h"
#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/package_root.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// The packaged catalogue is ours, but it is still read with limits.
constexpr size_t MAX_CATALOG_BYTES = 32u << 20;
constexpr int MAX_CATALOG_DEPTH = 64;

bool text_list_contains(const Json& list, std::string_view text) {
  for (const Json& entry : list) {
    if (entry.is_string() && entry.get_ref<const std::string&>() == text) return true;
  }
  return false;
}

std::vector<std::string> split_colons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

// --- packaged catalogue, decoded once per version of the file

using LevelPtr = std::shared_ptr<const SessionLevel>;

// One version of the catalogue file: its decoded value and the levels prepared from it so far,
// validated and set up for their mode, so a proof on a packaged map only replays.
struct CatalogState {
  std::string text;  // the file's text; each map reads its own part of it (catalogue_slice)
  std::mutex lock;   // guards slices, whole and prepared
  // By map id: the catalogue as a proof on that map reads it (its own entries only).
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> slices;
  std::shared_ptr<const Json> whole;  // decoded in full, once a slice could not tell
  std::map<std::string, LevelPtr, std::less<>> prepared;  // by mode, ":" and map id
};

// Whether a catalogue slice holds an entry of its map.
bool has_entries(const Json& catalog) {
  if (!catalog.is_object()) return false;
  auto levels = catalog.find("levels");
  return levels != catalog.end() && levels->is_array() && !levels->empty();
}

// The catalogue as a proof on `map_id` needs it: its slice for that map, or the whole of it when
// the slice cannot tell. Null when the text is not JSON (which the first look already told).
std::shared_ptr<const Json> catalog_for(CatalogState& state, std::string_view map_id) {
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.whole) return state.whole;
  auto found = state.slices.find(map_id);
  if (found != state.slices.end()) return found->second;
  bool needs_whole = false;
  std::optional<CatalogueSlice> slice = read_catalogue_slice(
      state.text, map_id, {MAX_CATALOG_BYTES, MAX_CATALOG_DEPTH}, &needs_whole);
  if (!slice) {
    if (!needs_whole) return nullptr;
    std::optional<Json> decoded = json::parse(state.text, {MAX_CATALOG_BYTES, MAX_CATALOG_DEPTH});
    if (!decoded) return nullptr;
    state.whole = std::make_shared<const Json>(std::move(*decoded));
    return state.whole;
  }
  auto made = std::make_shared<const Json>(std::move(slice->catalog));
  // Only maps the catalogue holds are kept, so unknown ids cannot make the table grow.
  if (has_entries(*made)) state.slices.emplace(std::string(map_id), made);
  return made;
}

struct CatalogCache {
  std::mutex lock;
  fs::path path;
  uintmax_t size = 0;
  fs::file_time_type modified{};
  std::shared_ptr<CatalogState> state;
  bool reuse_levels = true;
};

CatalogCache& catalog_cache() {
  static CatalogCache cache;
  return cache;
}

fs::path& levels_path_override() {
  static fs::path path;
  return path;
}

// Tells the operator, in one line on stderr, why proofs that need the catalogue are refused; the
// same problem is told once, until the catalogue is read again.
void report_catalogue(std::string problem) {
  static std::mutex lock;
  static std::string told;
  std::lock_guard<std::mutex> guard(lock);
  if (problem == told) return;
  told = std::move(problem);
  if (!told.empty()) log::error(told + "; map proofs without a pinned level get \"invalid_board\"");
}

std::string missing_catalogue() {
  std::string roots;
  for (const fs::path& root : package_roots()) {
    roots += (roots.empty() ? "" : ", ") + root.string();
  }
  return "the packaged catalogue " + std::string(MapProof::LEVELS_PATH) +
         " is in none of the package roots (" + roots + ")";
}

// The catalogue's current version, or null when the file is missing, too large or not JSON.
// `map_id` is the map the caller will look up, read along with the check of the whole text when
// the file is read now; `read_now` then receives what that map needs of it.
std::shared_ptr<CatalogState> packaged_catalog(std::string_view map_id,
                                               std::shared_ptr<const Json>* read_now) {
  fs::path path = MapProof::levels_path();
  if (path.empty()) {
    report_catalogue(missing_catalogue());
    return nullptr;
  }
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  fs::file_time_type modified{};
  if (!ec) modified = fs::last_write_time(path, ec);
  if (ec) {
    report_catalogue("the packaged catalogue " + path.string() + " cannot be read");
    return nullptr;
  }

  CatalogCache& cache = catalog_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  if (cache.state && cache.path == path && cache.size == size && cache.modified == modified) {
    return cache.state;
  }
  cache.state.reset();
  std::optional<std::string> text = files::read_text(path, MAX_CATALOG_BYTES);
  if (!text || text->size() != size) return nullptr;  // changed while we read: try again next time
  // The whole text is checked as JSON while the map's own entries are read: a cold verifier does
  // not build every level of the catalogue for one proof.
  bool needs_whole = false;
  std::optional<CatalogueSlice> slice =
      read_catalogue_slice(*text, map_id, {MAX_CATALOG_BYTES, MAX_CATALOG_DEPTH}, &needs_whole);
  std::optional<Json> decoded;
  if (!slice && needs_whole) decoded = json::parse(*text, {MAX_CATALOG_BYTES, MAX_CATALOG_DEPTH});
  if (!slice && !decoded) {
    report_catalogue("the packaged catalogue " + path.string() + " is not JSON");
    return nullptr;
  }
  bool sound = false;
  if (slice) {
    sound = slice->object && (!slice->has_levels || slice->levels_array);
  } else {
    auto levels = decoded->is_object() ? decoded->find("levels") : decoded->end();
    sound = decoded->is_object() && (levels == decoded->end() || levels->is_array());
  }
  report_catalogue(sound ? std::string()
                         : "the packaged catalogue " + path.string() + " holds no level list");
  cache.path = path;
  cache.size = size;
  cache.modified = modified;
  cache.state = std::make_shared<CatalogState>();
  if (decoded) {
    cache.state->whole = std::make_shared<const Json>(std::move(*decoded));
    *read_now = cache.state->whole;
  } else {
    auto made = std::make_shared<const Json>(std::move(slice->catalog));
    if (has_entries(*made)) cache.state->slices.emplace(std::string(map_id), made);
    *read_now = std::move(made);
  }
  cache.state->text = std::move(*text);
  return cache.state;
}

bool reuse_levels() {
  CatalogCache& cache = catalog_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.reuse_levels;
}

// The session takes a well-formed record for granted; anything the catalogue itself would
// reject is refused before a session sees it.
bool well_formed(Json& level) {
  if (!level.is_object()) return false;
  if (!ProofLevelBounds::numbers_within(level)) return false;
  // The catalogue's check takes a list: the record goes into one and back, never copied.
  Json list = Json::array();
  list.push_back(std::move(level));
  const bool valid = VelmorLevelCatalog::validate(list).empty();
  level = std::move(list[0]);
  if (!valid) return false;
  return ProofLevelBounds::board_within(level) && ProofLevelBounds::work_within(level);
}

// The level a proof is replayed on, or null when the record is not a well-formed level.
LevelPtr prepare(const Json& source, std::string_view mode) {
  if (!ProofLevelBounds::sizes_within(source)) return nullptr;  // before any copy is made
  Json level = source;
  VelmorLevelCatalog::normalize_cells(level);
  if (!well_formed(level)) return nullptr;
  Json prepared = MapReplay::setup_campaign_mode(level, std::string(mode));
  if (!prepared.is_object() || prepared.empty()) return nullptr;
  return std::make_shared<const SessionLevel>(std::move(prepared));
}

bool is_campaign_entry(const Json& level, std::string_view map_id) {
  if (!level.is_object()) return false;
  auto status = level.find("development_status");
  auto id = level.find("id");
  return status != level.end() && status->is_string() && *status == "campaign" &&
         id != level.end() && id->is_string() && id->get_ref<const std::string&>() == map_id;
}

// --- replay

Json success(const MapReplay& session, bool pace_model) {
  Json verdict = Json::object();
  verdict["ok"] = true;
  verdict["score"] = session.official_score();
  verdict["deliveries"] = 1;
  verdict["ticks"] = session.sim_tick();
  verdict["stars"] = session.stars();
  if (pace_model) {
    verdict["score_model"] = "pace_v1";
    verdict["pace"] = json::get_int(session.score_summary(), "pace", 0);
  }
  return verdict;
}

Json replay(const Json& events, MapReplay& session, bool pace_model) {
  using Op = SessionMove::Op;
  session.set_campaign_pace_enabled(pace_model);
  session.begin_planning();
  const size_t count = events.size();
  for (size_t i = 0; i < count; ++i) {
    std::optional<SessionMove::Decoded> decoded =
        SessionMove::decode(events[i], MapProof::MAX_TICKS);
    if (!decoded || decoded->move.tick < session.sim_tick()) {
      return MapProof::invalid("invalid_event");
    }
    const SessionMove& move = decoded->move;
    session.advance_sim(move.tick - session.sim_tick());
    if (session.sim_tick() != move.tick) return MapProof::invalid("invalid_tick");

    // The order of these checks decides which code a faulty proof gets.
    const SessionPhase phase = session.phase();
    if (move.op == Op::FINISH) {
      if (!decoded->whole) return MapProof::invalid("invalid_event");
      if (i + 1 != count) return MapProof::invalid("trailing_events");
      if (phase != SessionPhase::WON) return MapProof::invalid("incomplete");
      return success(session, pace_model);
    }
    if (move.op != Op::ACCEPT_EXTRA) {
      if (is_final(phase)) return MapProof::invalid("trailing_events");
      if (phase != SessionPhase::PLANNING) return MapProof::invalid("illegal_input");
    }
    if (!decoded->whole) return MapProof::invalid("invalid_event");
    if (move.op == Op::QUEUE && session.queue_size() >= static_cast<size_t>(MapProof::MAX_QUEUE)) {
      return MapProof::invalid("queue_limit");
    }
    // A bought extra order is judged by the purchase alone: at a delivery stop the attempt may
    // even go on to the delivery.
    if (!session.apply(move).taken()) return MapProof::invalid("illegal_input");
  }
  return MapProof::invalid("incomplete");
}

}  // namespace

Json MapProof::invalid(std::string_view reason) {
  return Json{{"ok", false}, {"error", std::string(reason)}};
}

bool MapProof::is_builtin_oneshot_map(std::string_view map_id) {
  for (std::string_view id : VelmorSession::ONESHOT_MAP_IDS) {
    if (id == map_id) return true;
  }
  return false;
}

void MapProof::set_levels_path(const std::filesystem::path& path) { levels_path_override() = path; }

std::filesystem::path MapProof::levels_path() {
  const fs::path& custom = levels_path_override();
  if (!custom.empty()) return custom;
  return find_packaged_file(LEVELS_PATH).value_or(fs::path());
}

namespace {

// The catalogue entry for the map, prepared for the mode; null when none may be scored there.
LevelPtr catalogue_level(const Json& catalog, std::string_view map_id, std::string_view mode) {
  const GameMode game_mode = game_mode_from(mode);
  if (!catalog.is_object()) return nullptr;
  auto levels_it = catalog.find("levels");
  if (levels_it != catalog.end() && !levels_it->is_array()) return nullptr;

  bool exclusive = false;
  auto exclusive_it = catalog.find("exclusive_mode_maps");
  if (exclusive_it != catalog.end() && exclusive_it->is_object()) {
    for (std::string_view list_mode : {game_modes::ONESHOT, game_modes::DELIVERY_WINDOW}) {
      auto list = exclusive_it->find(list_mode);
      if (list == exclusive_it->end() || !list->is_array() || !text_list_contains(*list, map_id)) {
        continue;
      }
      if (list_mode != mode) return nullptr;
      exclusive = true;
      break;
    }
  }
  if (!exclusive) {
    if (game_mode == GameMode::ONESHOT && !MapProof::is_builtin_oneshot_map(map_id)) {
      return nullptr;
    }
    if (game_mode == GameMode::DELIVERY_WINDOW && map_id != VelmorSession::DELIVERY_WINDOW_MAP_ID) {
      return nullptr;
    }
  }
  if (levels_it == catalog.end()) return nullptr;
  for (const Json& level : *levels_it) {
    if (is_campaign_entry(level, map_id)) return prepare(level, mode);
  }
  return nullptr;
}

// The official level, shared: a packaged one is prepared once per version of the catalogue.
LevelPtr official_level_of(std::string_view map_id, std::string_view mode, const Json& snapshot) {
  if (map_id.empty() || !is_map_mode(game_mode_from(mode))) return nullptr;
  if (!snapshot.is_null()) {
    if (!is_campaign_entry(snapshot, map_id)) return nullptr;
    return prepare(snapshot, mode);
  }
  std::shared_ptr<const Json> entries;
  std::shared_ptr<CatalogState> catalog = packaged_catalog(map_id, &entries);
  if (!catalog) return nullptr;
  if (!entries) entries = catalog_for(*catalog, map_id);
  if (!entries) return nullptr;
  if (!reuse_levels()) return catalogue_level(*entries, map_id, mode);

  std::string key = std::string(mode) + ":" + std::string(map_id);
  std::lock_guard<std::mutex> guard(catalog->lock);
  auto found = catalog->prepared.find(key);
  if (found != catalog->prepared.end()) return found->second;
  LevelPtr level = catalogue_level(*entries, map_id, mode);
  // Only levels that exist are kept, so unknown ids cannot make the table grow.
  if (level) catalog->prepared.emplace(std::move(key), level);
  return level;
}

}  // namespace

Json MapProof::official_level(std::string_view map_id, std::string_view mode,
                              const Json& snapshot) {
  LevelPtr level = official_level_of(map_id, mode, snapshot);
  return level ? level->record() : Json::object();
}

void MapProof::set_level_reuse(bool enabled) {
  CatalogCache& cache = catalog_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.reuse_levels = enabled;
}

Json MapProof::verify(const Json& payload) { return verify_with(payload, MapReplay::for_session); }

Json MapProof::verify_with(const Json& payload, const SessionFactory& make_session) {
  if (!payload.is_object()) return invalid("invalid_payload");

  auto board_it = payload.find("board");
  if (board_it == payload.end() || !board_it->is_string()) return invalid("invalid_board");
  const std::string& board = board_it->get_ref<const std::string&>();
  if (board.rfind("map:", 0) != 0 || text::utf8_length(board) > MAX_BOARD_LENGTH) {
    return invalid("invalid_board");
  }

  auto events_it = payload.find("events");
  if (events_it == payload.end() || !events_it->is_array() || events_it->empty() ||
      events_it->size() > static_cast<size_t>(MAX_EVENTS)) {
    return invalid("invalid_events");
  }

  std::vector<std::string> parts = split_colons(board);
  if (parts.size() != 2 && parts.size() != 3) return invalid("invalid_board");
  const std::string& map_id = parts.back();
  std::string mode = parts.size() == 3 ? parts[1] : std::string(game_modes::CLASSIC);

  auto snapshot_it = payload.find("official_map");
  static const Json NO_SNAPSHOT;
  const Json& snapshot = snapshot_it == payload.end() ? NO_SNAPSHOT : *snapshot_it;
  LevelPtr level;
  try {
    level = official_level_of(map_id, mode, snapshot);
  } catch (const std::exception&) {
    level = nullptr;
  }
  if (!level) return invalid("invalid_board");

  std::string score_model;
  auto model_it = payload.find("score_model");
  if (model_it != payload.end()) {
    if (!model_it->is_string()) return invalid("invalid_score_model");
    score_model = model_it->get<std::string>();
  }
  if (!score_model.empty() && score_model != "pace_v1") return invalid("invalid_score_model");

  // A record that passed the checks can still upset the session in ways no check foresaw; that
  // is the map's fault, reported as such, never a crash of the verifier.
  try {
    std::unique_ptr<MapReplay> session = make_session(*level);
    if (!session) return invalid("invalid_board");
    return replay(*events_it, *session, score_model == "pace_v1");
  } catch (const std::exception&) {
    return invalid("invalid_board");
  }
}

}  // namespace velmor

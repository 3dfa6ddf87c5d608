/*
 * Runs a real VelmorSession behind the MapReplay interface, so a proof is replayed by the
 * session's own rules. Calls are forwarded to a session that the adapter holds by value, so it
 * lives exactly as long as the adapter.
 */
#include "domain/competition/map_replay.h"
#include "domain/game_session.h"

namespace velmor {
namespace {

// The delivery session behind the map proof's replay.
class SessionReplay : public MapReplay {
 public:
  explicit SessionReplay(const SessionLevel& level) : _session(level, /*allow_ir_continue=*/true) {}

  void set_campaign_pace_enabled(bool enabled) override {
    _session.set_campaign_pace_enabled(enabled);
  }
  void begin_planning() override { _session.begin_planning(); }
  void advance_sim(int64_t ticks) override { _session.advance_sim(ticks); }
  MoveResult apply(const SessionMove& move) override { return _session.apply(move); }

  SessionPhase phase() const override { return _session.phase(); }
  int64_t sim_tick() const override { return _session.sim_tick(); }
  size_t queue_size() const override { return _session.queue().size(); }
  int64_t official_score() const override { return _session.official_score(); }
  Json score_summary() const override { return _session.score_summary(); }
  // Evaluates the session as it stands at the time of the call; a result without "stars" reads as
  // 0.
  int64_t stars() const override {
    return json::get_int(VelmorSession::evaluate_stars(&_session), "stars", 0);
  }

 private:
  VelmorSession _session;
};

}  // namespace

std::unique_ptr<MapReplay> MapReplay::for_session(const SessionLevel& level) {
  // make_unique does not return null. An exception from the session's constructor passes to the
  // caller, and MapProof::verify_with answers a std::exception with "invalid_board".
  return std::make_unique<SessionReplay>(level);
}

Json MapReplay::setup_campaign_mode(const Json& level, const std::string& mode) {
  return VelmorSession::setup_campaign_mode(level, mode);
}

}  // namespace velmor

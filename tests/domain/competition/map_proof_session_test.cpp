// Map proofs replayed on the real delivery session: an attempt recorded the way the game records
// it verifies to the game's own result, and changed copies are caught.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "domain/competition/map_proof.h"
#include "domain/game_session.h"
#include "domain/move_recording.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace velmor {
namespace {

constexpr GridCell EAST{0, 1};

// Plays an attempt on a session and writes down its inputs as the game does: every move goes
// through the recorder, which keeps exactly what the session took, and the finish once won.
class Recorder {
 public:
  explicit Recorder(const Json& level, bool pace = false)
      : session(std::make_unique<VelmorSession>(level, true)) {
    session->set_campaign_pace_enabled(pace);
    session->begin_planning();
  }
  void move(GridCell direction, int times = 1) {
    for (int i = 0; i < times; ++i) _moves.apply(*session, SessionMove::Op::QUEUE, direction);
  }
  void go() { ASSERT_TRUE(_moves.apply(*session, SessionMove::Op::GO).taken()); }
  void drive() {
    for (int i = 0; i < 5000 && session->phase() == SessionPhase::DRIVING; ++i) {
      session->advance_sim(1);
    }
  }
  void wait(int ticks) { session->advance_sim(ticks); }
  void buy_extra_order() {
    ASSERT_EQ(session->phase(), SessionPhase::IR_CONTINUE);
    ASSERT_TRUE(_moves.apply(*session, SessionMove::Op::ACCEPT_EXTRA).taken());
    ASSERT_EQ(_moves.events().back()[1], MapProof::OP_IR_CONTINUE);
  }
  void finish() { ASSERT_TRUE(_moves.apply(*session, SessionMove::Op::FINISH).taken()); }
  const Json& events() const { return _moves.events(); }
  // What the verifier must answer for this attempt.
  Json expected() const {
    Json verdict = {{"ok", true},
                    {"score", session->official_score()},
                    {"deliveries", 1},
                    {"ticks", session->sim_tick()},
                    {"stars", VelmorSession::evaluate_stars(session.get())["stars"]}};
    if (session->campaign_pace_enabled()) {
      verdict["score_model"] = "pace_v1";
      verdict["pace"] = json::get_int(session->score_summary(), "pace", 0);
    }
    return verdict;
  }

  std::unique_ptr<VelmorSession> session;  // a session cannot move; the recorder can

 private:
  MoveRecorder _moves;
};

// The fixture catalogue's record, prepared as the verifier prepares it.
Json catalogue_level(const std::string& id) {
  Json level = MapProof::official_level(id);
  EXPECT_FALSE(level.empty()) << id;
  return level;
}

Json proof(const std::string& board, const Json& events, const std::string& model = "") {
  Json p = {{"board", board}, {"events", events}};
  if (!model.empty()) p["score_model"] = model;
  return p;
}

class MapProofSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapProof::set_levels_path(testing::fixture_path("verifier/levels.json"));
  }
  void TearDown() override { MapProof::set_levels_path({}); }
};

// Two orders along the strip, with a pause for thought between them.
Recorder two_order_win(bool pace) {
  Recorder r(catalogue_level("teste_faixa"), pace);
  r.move(EAST, 2);
  r.go();
  r.drive();
  r.wait(3);
  r.move(EAST, 2);
  r.go();
  r.drive();
  r.finish();
  return r;
}

TEST_F(MapProofSessionTest, RecordedWinVerifiesToTheGamesResult) {
  for (bool pace : {false, true}) {
    Recorder r = two_order_win(pace);
    ASSERT_FALSE(HasFatalFailure());
    Json verdict = MapProof::verify(proof("map:teste_faixa", r.events(), pace ? "pace_v1" : ""));
    EXPECT_EQ(verdict, r.expected()) << r.events().dump();
    EXPECT_GE(verdict["stars"].get<int>(), 1);
    EXPECT_EQ(verdict.contains("pace"), pace);
    // The same inputs on the classic board named in full.
    EXPECT_EQ(MapProof::verify(proof("map:classic:teste_faixa", r.events(), pace ? "pace_v1" : "")),
              verdict);
  }
  Json plain = MapProof::verify(proof("map:teste_faixa", two_order_win(false).events()));
  Json paced = MapProof::verify(proof("map:teste_faixa", two_order_win(true).events(), "pace_v1"));
  EXPECT_EQ(paced["score"], plain["score"].get<int64_t>() + paced["pace"].get<int64_t>());
}

TEST_F(MapProofSessionTest, ChangedCopiesOfAWinAreCaught) {
  const Json events = two_order_win(false).events();
  const int64_t won_at = events.back()[0].get<int64_t>();
  auto changed = [&](auto&& change) {
    Json copy = events;
    change(copy);
    return MapProof::verify(proof("map:teste_faixa", copy));
  };
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"finish a tick late", [&](Json& e) { e.back()[0] = won_at + 1; }, "invalid_tick"},
      {"finish a tick early", [&](Json& e) { e.back()[0] = won_at - 1; }, "incomplete"},
      {"no finish", [](Json& e) { e.erase(e.end() - 1); }, "incomplete"},
      {"event after the finish",
       [&](Json& e) {
         e.push_back(Json::array({won_at, 4}));
       },
       "trailing_events"},
      {"move after the win",
       [&](Json& e) {
         e.insert(e.end() - 1, Json::array({won_at, 0, 0, 1}));
       },
       "trailing_events"},
      {"second order given while driving",
       [](Json& e) {
         e[3] = Json::array({e[2][0].get<int64_t>() + 1, 0, 0, 1});
       },
       "illegal_input"},
      {"tick going back", [](Json& e) { e[4][0] = 0; }, "invalid_event"},
      {"an order too short",
       [](Json& e) {
         e.erase(e.begin() + 1);  // the van stops one cell short of the goal
       },
       "incomplete"},
      {"unknown operation", [](Json& e) { e[0][1] = 6; }, "invalid_event"},
      {"extra order never offered",
       [](Json& e) {
         e.insert(e.begin(), Json::array({0, 5}));
       },
       "illegal_input"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(changed(c.change), MapProof::invalid(c.error)) << c.what;
  }
  Json unknown = proof("map:teste_sumido", events);
  EXPECT_EQ(MapProof::verify(unknown), MapProof::invalid("invalid_board"));
  EXPECT_EQ(MapProof::verify(proof("map:oneshot:teste_faixa", events)),
            MapProof::invalid("invalid_board"));
  EXPECT_EQ(MapProof::verify(proof("map:teste_faixa", events, "pace_v2")),
            MapProof::invalid("invalid_score_model"));
}

TEST_F(MapProofSessionTest, ExtraOrderBoughtAtTheOffer) {
  // Three one-cell orders use up every order short of the goal; the coins pay for a fourth.
  Recorder r(catalogue_level("teste_moedas"));
  for (int i = 0; i < 3; ++i) {
    r.move(EAST);
    r.go();
    r.drive();
  }
  ASSERT_EQ(r.session->phase(), SessionPhase::IR_CONTINUE);
  const int64_t offered_at = r.session->sim_tick();
  r.buy_extra_order();
  r.move(EAST, 2);
  r.go();
  r.drive();
  r.finish();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(MapProof::verify(proof("map:teste_moedas", r.events())), r.expected());

  // The offer waits for its answer: the replay cannot run past it.
  Json late = r.events();
  for (Json& e : late) {
    if (e[1] == MapProof::OP_IR_CONTINUE) e[0] = offered_at + 1;
  }
  EXPECT_EQ(MapProof::verify(proof("map:teste_moedas", late)), MapProof::invalid("invalid_tick"));
  // Planning again while the offer is open.
  Json skipped = Json::array();
  for (const Json& e : r.events()) {
    if (e[1] != MapProof::OP_IR_CONTINUE) skipped.push_back(e);
  }
  EXPECT_EQ(MapProof::verify(proof("map:teste_moedas", skipped)),
            MapProof::invalid("illegal_input"));
  // Declining is not recorded: the attempt is lost there, and a finish proves nothing.
  Json declined = Json::array();
  for (const Json& e : r.events()) {
    if (e[1] == MapProof::OP_IR_CONTINUE) break;
    declined.push_back(e);
  }
  declined.push_back(Json::array({offered_at, 4}));
  EXPECT_EQ(MapProof::verify(proof("map:teste_moedas", declined)), MapProof::invalid("incomplete"));
}

TEST_F(MapProofSessionTest, LostAttempt) {
  // Without coins there is nothing to buy the extra order with: three short orders lose.
  Recorder r(catalogue_level("teste_faixa"));
  for (int i = 0; i < 3; ++i) {
    r.move(EAST);
    r.go();
    r.drive();
  }
  ASSERT_EQ(r.session->phase(), SessionPhase::LOST);
  const int64_t lost_at = r.session->sim_tick();
  Json finish = r.events();
  finish.push_back(Json::array({lost_at, 4}));
  EXPECT_EQ(MapProof::verify(proof("map:teste_faixa", finish)), MapProof::invalid("incomplete"));
  Json more = r.events();
  more.push_back(Json::array({lost_at, 0, 0, 1}));
  EXPECT_EQ(MapProof::verify(proof("map:teste_faixa", more)), MapProof::invalid("trailing_events"));
  Json later = r.events();
  later.push_back(Json::array({lost_at + 1, 4}));
  EXPECT_EQ(MapProof::verify(proof("map:teste_faixa", later)), MapProof::invalid("invalid_tick"));
}

TEST_F(MapProofSessionTest, SnapshotReplacesTheCatalogue) {
  Recorder r = two_order_win(false);
  ASSERT_FALSE(HasFatalFailure());
  Json snapshot =
      Json::parse(testing::read_text(testing::fixture_path("verifier/levels.json")))["levels"][0];
  snapshot["id"] = "fora_do_catalogo";
  Json p = proof("map:fora_do_catalogo", r.events());
  p["official_map"] = snapshot;
  EXPECT_EQ(MapProof::verify(p), r.expected());
  // A longer board in the snapshot: the same inputs stop short of its goal.
  snapshot["cols"] = 6;
  snapshot["route"].push_back(Json::array({0, 5}));
  p["official_map"] = snapshot;
  EXPECT_EQ(MapProof::verify(p), MapProof::invalid("incomplete"));
}

// A snapshot that passes the id and status checks may still be any shape at all: every one gets
// a verdict, and none brings the verifier down.
TEST_F(MapProofSessionTest, OddSnapshotsNeverCrash) {
  const Json events = two_order_win(false).events();
  const Json base =
      Json::parse(testing::read_text(testing::fixture_path("verifier/levels.json")))["levels"][1];
  const char* keys[] = {"rows",
                        "cols",
                        "route",
                        "walls",
                        "checkpoints",
                        "pickups",
                        "branches",
                        "initial_fuel",
                        "fuel_unit",
                        "fuel_value",
                        "lives",
                        "seconds",
                        "initial_score",
                        "traffic",
                        "traffic_types",
                        "traffic_beats_each",
                        "traffic_offsets",
                        "traffic_stops",
                        "road_features",
                        "decorative_traffic",
                        "biome",
                        "lighting",
                        "theme",
                        "game_mode",
                        "delivery_windows_ticks",
                        "phase_tips",
                        "__campaign_slots"};
  const char* values[] = {"null",
                          "-1",
                          "0",
                          "1e300",
                          "-1e300",
                          "2.5",
                          "\"x\"",
                          "true",
                          "[]",
                          "{}",
                          "[[0]]",
                          "[[0, 0, 0]]",
                          "[[-5, -5]]",
                          "1e9",
                          "-1e9",
                          "1000000001",
                          "4294967296",
                          "[[1e9, 1e9]]",
                          "[\"a\"]",
                          "[{\"at\": [0, 9]}]",
                          "[{\"at\": \"x\", \"kind\": 3}]",
                          "[[0, 1], [0, 1]]",
                          "{\"classic\": 1}",
                          "[{}]"};
  // The session warns about odd traffic; that is beside the point here.
  struct Quiet {
    log::Sink previous = log::set_sink([](log::Level, const std::string&) {});
    ~Quiet() { log::set_sink(previous); }
  } quiet;
  int verdicts = 0;
  for (const char* key : keys) {
    for (const char* value : values) {
      Json snapshot = base;
      snapshot["id"] = "estranho";
      snapshot[key] = Json::parse(value);
      Json p = proof("map:estranho", events);
      p["official_map"] = snapshot;
      for (const char* board :
           {"map:estranho", "map:oneshot:estranho", "map:delivery_window:estranho"}) {
        p["board"] = board;
        Json verdict = MapProof::verify(p);
        ASSERT_TRUE(verdict.is_object()) << key << " " << value;
        ASSERT_TRUE(verdict["ok"].is_boolean()) << key << " " << value;
        if (verdict["ok"] == false) {
          EXPECT_TRUE(verdict["error"].is_string()) << key << " " << value;
        }
        ++verdicts;
      }
    }
  }
  EXPECT_EQ(verdicts, static_cast<int>(std::size(keys) * std::size(values) * 3));
}

}  // namespace
}  // namespace velmor

/*
 * Checks the map proof verifier against a scripted session, so that every expected tick, score and
 * refusal can be worked out by hand. The fixture writes a small catalogue to a temporary directory
 * and points the verifier at it; the tests pass in a proof, which is a board name plus a list of
 * events, and compare the whole verdict. A level only decides whether the replay starts, because
 * the scripted session takes its goal column and orders from the test. The catalogue path and the
 * log sink outlive a single test, so whatever changes them has to put them back.
 */
#include "domain/competition/map_proof.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// A small stand-in for the session: the van moves one queued cell per 4 ticks; an order whose
// moves end on the goal wins, otherwise the next order starts planning, and without orders left
// the extra-order offer opens once.
class FakeSession : public MapReplay {
 public:
  using Op = SessionMove::Op;
  using Phase = SessionPhase;

  // The goal is a column, not a cell, because the van stays on one row. With the default single
  // order, an order that ends off the goal leads straight to the extra-order offer.
  explicit FakeSession(int goal_col, int orders = 1) : _goal_col(goal_col), _orders(orders) {}
  void set_campaign_pace_enabled(bool enabled) override { _pace = enabled; }
  void begin_planning() override {
    // Only a session in PREVIEW starts planning, so a repeated call cannot reopen one that is
    // driving, won or lost. Before this call every operation is refused and time stands still.
    if (_phase == Phase::PREVIEW) _phase = Phase::PLANNING;
  }
  void advance_sim(int64_t ticks) override {
    // Time passes while planning as well as while driving, but freezes in every other phase. A
    // request for more ticks than remain therefore stops early: asked for 9 ticks with the win at
    // 8, sim_tick() stays at 8.
    for (int64_t i = 0; i < ticks && (_phase == Phase::PLANNING || _phase == Phase::DRIVING); ++i) {
      ++_tick;
      // The order of the two tests matters: _progress is only incremented when the van is driving,
      // so ticks spent planning do not count towards the next cell.
      if (_phase != Phase::DRIVING || ++_progress < 4) continue;
      _progress = 0;
      // The queue cannot be empty here: GO refuses an empty one, and UNDO and CLEAR are refused
      // while driving.
      _col += _queue.front();
      _queue.erase(_queue.begin());
      if (!_queue.empty()) continue;
      // The goal is only compared once the queue has run out, so driving across it with moves left
      // does not win. With the goal at 2, three moves east end at column 3 and miss it.
      if (_col == _goal_col) {
        _phase = Phase::WON;
      } else if (_orders > 0) {
        _phase = Phase::PLANNING;
      } else {
        // The offer opens at most once per session. When the bought order also misses the goal,
        // the attempt is lost.
        _phase = _used_ir ? Phase::LOST : Phase::IR_CONTINUE;
      }
    }
  }
  // A default MoveResult means the move was taken; a refusal carries its reason. Except for a
  // purchase that cannot be paid, a refused move leaves the session as it was.
  MoveResult apply(const SessionMove& move) override {
    const bool planning = _phase == Phase::PLANNING;
    auto refused = [](MoveRefusal why) { return MoveResult{why}; };
    switch (move.op) {
      case Op::QUEUE:
        // Rows are refused here, so the queue needs to hold nothing but column steps. This also
        // gives the tests a well-formed move that the session itself turns down.
        if (!planning || move.direction.row != 0) return refused(MoveRefusal::NOT_A_STEP);
        _queue.push_back(move.direction.col);
        return {};
      case Op::UNDO:
        if (!planning || _queue.empty()) return refused(MoveRefusal::EMPTY_QUEUE);
        _queue.pop_back();
        return {};
      case Op::CLEAR:
        if (!planning || _queue.empty()) return refused(MoveRefusal::EMPTY_QUEUE);
        _queue.clear();
        return {};
      case Op::GO:
        // One reason stands for all three causes: wrong phase, empty queue and no orders left.
        if (!planning || _queue.empty() || _orders == 0) {
          return refused(MoveRefusal::NO_ORDERS_LEFT);
        }
        --_orders;
        _phase = Phase::DRIVING;
        return {};
      case Op::FINISH:
        return _phase == Phase::WON ? MoveResult{} : refused(MoveRefusal::NOT_WON);
      case Op::ACCEPT_EXTRA:
        if (_phase != Phase::IR_CONTINUE) return refused(MoveRefusal::WRONG_PHASE);
        // The failed purchase also ends the attempt, so the phase changes although the move is
        // refused.
        if (_broke) {
          _phase = Phase::LOST;
          return refused(MoveRefusal::TOO_FEW_POINTS);
        }
        _used_ir = true;
        // The count is 0 whenever the offer is open, so this grants exactly one more order. The
        // column is kept, and the new order continues from where the van stopped.
        _orders = 1;
        _phase = Phase::PLANNING;
        return {};
    }
    return refused(MoveRefusal::WRONG_PHASE);
  }
  SessionPhase phase() const override { return _phase; }
  int64_t sim_tick() const override { return _tick; }
  size_t queue_size() const override { return _queue.size(); }
  // Agrees with the total in score_summary(): 1200 plain, or 1200 + 7 = 1207 with pace on. Keep
  // the two methods in step when changing either number.
  int64_t official_score() const override { return _pace ? 1207 : 1200; }
  Json score_summary() const override {
    return _pace ? Json{{"total", 1207}, {"pace", 7}} : Json{{"total", 1200}};
  }
  int64_t stars() const override { return _phase == Phase::WON ? 4 : 0; }

  // Public so that the fixture can set it after construction; it only matters when ACCEPT_EXTRA is
  // applied.
  bool _broke = false;  // too few points to buy the extra order

 private:
  Phase _phase = Phase::PREVIEW;
  int64_t _tick = 0;
  int _progress = 0;
  // Column steps still to drive, first one at the front. UNDO takes from the back.
  std::vector<int> _queue;
  int _col = 0;
  int _goal_col;
  // Orders not yet started. GO takes one off before the drive, so the last order is driven with 0
  // here.
  int _orders;
  bool _used_ir = false;
  bool _pace = false;
};

// The route is written in reals on purpose of the normalisation test, which expects whole numbers
// back. Its last cell is column 2, the same as the default goal of the fixture's verify().
Json level(const std::string& id, const std::string& status = "campaign") {
  return {{"id", id},
          {"development_status", status},
          {"rows", 1},
          {"cols", 4},
          {"route", {{0.0, 0.0}, {0.0, 1.0}, {0.0, 2.0}}}};
}

class MapProofTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One id in the oneshot list is a catalogue id with a suffix added. Ids must be compared
    // whole: a prefix match would tie cidade_rua_das_janelas to oneshot and refuse its classic
    // board.
    Json catalog = {{"levels",
                     {level("cidade_rua_das_janelas"),
                      level("cidade_correios_da_praca"),
                      level("so_oneshot"),
                      level("so_window"),
                      level("rascunho", "DEV"),
                      {{"id", "sem_status"}, {"rows", 1}, {"cols", 2}, {"route", {{0, 0}}}},
                      {{"id", "quebrado"}, {"development_status", "campaign"}, {"rows", 0}}}},
                    {"exclusive_mode_maps",
                     {{"oneshot", {"so_oneshot", "cidade_rua_das_janelas_x"}},
                      {"delivery_window", {"so_window"}}}}};
    testing::write_text(_dir / "levels.json", catalog.dump());
    MapProof::set_levels_path(_dir / "levels.json");
  }
  // The path is set through a static call and would otherwise still name this test's directory
  // when the next test runs.
  void TearDown() override { MapProof::set_levels_path({}); }

  // Every call builds a new session, so no replay sees the state of an earlier one. The factory
  // ignores the level it is given; a goal column of 5 puts the goal out of reach of the short
  // event lists.
  Json verify(const Json& proof, int goal_col = 2, int orders = 1, bool broke = false) {
    return MapProof::verify_with(proof, [&](const SessionLevel&) {
      auto session = std::make_unique<FakeSession>(goal_col, orders);
      session->_broke = broke;
      return session;
    });
  }

  testing::TempDir _dir;
};

// Two moves east and go: driving from tick 0, each cell takes 4 ticks, won at tick 8.
const Json WIN = Json::parse(R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 4]])");

Json proof(const std::string& board, const Json& events = WIN) {
  return {{"board", board}, {"events", events}};
}

TEST_F(MapProofTest, ChecksBeforeTheReplayInOrder) {
  // With the 4 characters of the prefix this board has 121 characters, and the next one 120.
  Json long_board = proof("map:" + std::string(117, 'a'));
  Json long_board_ok = proof("map:" + std::string(116, 'a'));
  Json too_many = Json::array();
  // One event more than the 30,000 that still verify. Replayed, the first undo would meet an empty
  // queue and give illegal_input, so invalid_events shows that the count is checked before the
  // replay.
  for (int i = 0; i < 30001; ++i) too_many.push_back(Json::array({0, 1}));
  struct Case {
    Json payload;
    const char* error;
  };
  // Several payloads are wrong in two ways, and the error names the check that runs first. An
  // unknown map with a bad score model answers invalid_board, so the map is looked up before the
  // model is judged.
  const Case cases[] = {
      {Json::array(), "invalid_payload"},
      {Json(), "invalid_payload"},
      {Json("map:x"), "invalid_payload"},
      {Json::object(), "invalid_board"},
      {{{"board", 7}, {"events", WIN}}, "invalid_board"},
      {proof("endless"), "invalid_board"},
      {proof("MAP:cidade_rua_das_janelas"), "invalid_board"},
      {long_board, "invalid_board"},
      {long_board_ok, "invalid_board"},  // the right length, but no such map
      // The board's prefix is checked before the events, the colon count after them.
      {{{"board", "map:cidade_rua_das_janelas"}}, "invalid_events"},
      {{{"board", "x"}}, "invalid_board"},
      {proof("map:cidade_rua_das_janelas", Json::array()), "invalid_events"},
      {proof("map:cidade_rua_das_janelas", Json::object()), "invalid_events"},
      {proof("map:cidade_rua_das_janelas", too_many), "invalid_events"},
      {proof("map:a:b:c", Json::array()), "invalid_events"},
      {proof("map:a:b:c"), "invalid_board"},
      {proof("map:"), "invalid_board"},
      {proof("map:endless:cidade_rua_das_janelas"), "invalid_board"},
      {proof("map:classic:"), "invalid_board"},
      {{{"board", "map:nada"}, {"events", WIN}, {"score_model", 3}}, "invalid_board"},
      {{{"board", "map:cidade_rua_das_janelas"}, {"events", WIN}, {"score_model", 3}},
       "invalid_score_model"},
      {{{"board", "map:cidade_rua_das_janelas"}, {"events", WIN}, {"score_model", "pace_v2"}},
       "invalid_score_model"},
      {{{"board", "map:cidade_rua_das_janelas"}, {"events", WIN}, {"score_model", nullptr}},
       "invalid_score_model"},
  };
  for (const Case& c : cases) {
    // The dump is cut to 120 characters because the payload with 30,001 events would fill the test
    // output.
    EXPECT_EQ(verify(c.payload), MapProof::invalid(c.error)) << c.payload.dump().substr(0, 120);
  }
}

TEST_F(MapProofTest, BoardsAndModes) {
  struct Case {
    const char* board;
    bool ok;
  };
  const Case cases[] = {
      {"map:cidade_rua_das_janelas", true},
      {"map:classic:cidade_rua_das_janelas", true},
      {"map:oneshot:cidade_rua_das_janelas", true},  // one of the built-in OneShot maps
      {"map:delivery_window:cidade_rua_das_janelas", false},
      {"map:delivery_window:cidade_correios_da_praca", true},
      {"map:oneshot:cidade_correios_da_praca", false},
      // Listed for one mode only: refused elsewhere, found there though not built in.
      {"map:so_oneshot", false},
      {"map:oneshot:so_oneshot", true},
      {"map:delivery_window:so_oneshot", false},
      {"map:delivery_window:so_window", true},
      {"map:classic:so_window", false},
      // Not a campaign map, no status at all, or not a well-formed record.
      {"map:rascunho", false},
      {"map:sem_status", false},
      {"map:quebrado", false},
      {"map:Cidade_rua_das_janelas", false},
  };
  // The scripted session wins with these events whatever the level, so the outcome depends on the
  // board alone.
  for (const Case& c : cases) {
    Json verdict = verify(proof(c.board));
    EXPECT_EQ(verdict["ok"], c.ok) << c.board << " " << verdict.dump();
    if (!c.ok) {
      EXPECT_EQ(verdict["error"], "invalid_board") << c.board;
    }
  }
}

TEST_F(MapProofTest, OfficialLevelIsNormalisedAndPrepared) {
  Json found = MapProof::official_level("so_oneshot", "oneshot");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found["game_mode"], "oneshot");
  EXPECT_EQ(found["route"][1], Json::array({0, 1}));
  // JSON numbers compare by value, so 1.0 equals 1 and the comparison before this would pass on
  // unconverted reals. Only the type check proves the conversion.
  EXPECT_TRUE(found["route"][1][1].is_number_integer());
  EXPECT_TRUE(MapProof::official_level("", "classic").empty());
  // The map is in the catalogue; the unknown mode alone makes the result empty.
  EXPECT_TRUE(MapProof::official_level("cidade_rua_das_janelas", "endless").empty());

  // A snapshot replaces the catalogue; only its id and status are checked against the board.
  Json snapshot = level("fora_do_catalogo");
  snapshot["__campaign_slots"] = {{"classic", {{"chapter_id", 1}}}};
  Json prepared = MapProof::official_level("fora_do_catalogo", "delivery_window", snapshot);
  ASSERT_FALSE(prepared.empty());
  EXPECT_EQ(prepared["game_mode"], "delivery_window");
  EXPECT_FALSE(prepared.contains("__campaign_slots"));
  // The snapshot's own id differs from the one asked for.
  EXPECT_TRUE(MapProof::official_level("outro", "classic", snapshot).empty());
  EXPECT_TRUE(
      MapProof::official_level("so_oneshot", "classic", level("so_oneshot", "DEV")).empty());
  EXPECT_TRUE(MapProof::official_level("so_oneshot", "classic", Json::array()).empty());
}

TEST_F(MapProofTest, SnapshotsInProofs) {
  Json with_snapshot = proof("map:fora_do_catalogo");
  with_snapshot["official_map"] = level("fora_do_catalogo");
  EXPECT_EQ(verify(with_snapshot)["ok"], true);
  with_snapshot["official_map"]["id"] = "outro";
  EXPECT_EQ(verify(with_snapshot), MapProof::invalid("invalid_board"));
  with_snapshot["official_map"] = level("fora_do_catalogo", "DEV");
  EXPECT_EQ(verify(with_snapshot), MapProof::invalid("invalid_board"));

  // Numbers no map could hold make the record ill-formed, wherever they sit.
  for (const char* huge : {R"({"seconds": 1e300})", R"({"initial_score": -2e9})",
                           R"({"pickups": [{"at": [0, 1], "kind": "coins", "value": 1e10}]})"}) {
    with_snapshot["official_map"] = level("fora_do_catalogo");
    // The update lays one bad number over a sound record, so nothing else can cause the refusal.
    with_snapshot["official_map"].update(Json::parse(huge));
    EXPECT_EQ(verify(with_snapshot), MapProof::invalid("invalid_board")) << huge;
  }
  with_snapshot["official_map"] = level("fora_do_catalogo");
  // The bound itself is accepted, even when written as a real, while 1e10 and -2e9 above are
  // refused.
  with_snapshot["official_map"]["seconds"] = 1e9;
  EXPECT_EQ(verify(with_snapshot)["ok"], true);

  // null means the packaged catalogue.
  Json null_snapshot = proof("map:cidade_rua_das_janelas");
  null_snapshot["official_map"] = nullptr;
  EXPECT_EQ(verify(null_snapshot)["ok"], true);

  // Passing the id and status checks is not enough: the record must be a sound map.
  const char* broken[] = {
      R"({"rows": "x"})",
      R"({"rows": 2, "cols": 2})",
      R"({"rows": 2, "cols": 2, "route": [[0, 0], [1, 1]]})",
      R"({"rows": 2, "cols": 2, "route": "abc"})",
      R"({"rows": 2, "cols": 2, "route": [[0, 0]], "phase_tips": [1]})",
      R"({"rows": 2, "cols": 2, "route": [[0, 0]], "lighting": "dusk"})",
      R"({"rows": 100000, "cols": 100000, "route": [[0, 0]]})",
  };
  for (const char* extra : broken) {
    Json snapshot = Json::parse(extra);
    // Id and status are filled in to match the board, which leaves the shape as the only ground
    // for refusal. The last record asks for 100000 x 100000 = 10^10 cells, more than a 32-bit
    // count can hold.
    snapshot["id"] = "fora_do_catalogo";
    snapshot["development_status"] = "campaign";
    with_snapshot["official_map"] = snapshot;
    EXPECT_EQ(verify(with_snapshot), MapProof::invalid("invalid_board")) << extra;
  }
}

TEST_F(MapProofTest, MissingOrDamagedCatalogue) {
  const char* contents[] = {"", "not json", "[]", R"({"levels": {}})", R"({"other": 1})"};
  for (const char* text : contents) {
    // Covers an empty file, text that is not JSON, a wrong top-level type, levels that are not a
    // list and no levels at all. Each must end in a verdict, not an exception.
    testing::write_text(_dir / "levels.json", text);
    EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas")), MapProof::invalid("invalid_board"))
        << text;
  }
  MapProof::set_levels_path(_dir / "missing.json");
  EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas")), MapProof::invalid("invalid_board"));
}

TEST_F(MapProofTest, ACatalogueProblemIsToldOnceInOneLine) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local list, so it must be replaced before the test returns.
  // The checks up to that point are EXPECT, not ASSERT, because an early return would leave the
  // sink behind.
  log::Sink previous = log::set_sink([&](log::Level level, const std::string& text) {
    if (level == log::Level::Error) lines.push_back(text);
  });
  MapProof::set_levels_path(_dir / "missing.json");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas")), MapProof::invalid("invalid_board"));
  }
  // A working catalogue in between ends the first problem, so the same missing file is reported
  // again afterwards. Three failures, a success and one more failure make two lines.
  MapProof::set_levels_path(_dir / "levels.json");
  EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas"))["ok"], true);
  MapProof::set_levels_path(_dir / "missing.json");
  EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas")), MapProof::invalid("invalid_board"));
  // A proof that pins its level does not need the catalogue.
  Json pinned = proof("map:fora_do_catalogo");
  pinned["official_map"] = level("fora_do_catalogo");
  EXPECT_EQ(verify(pinned)["ok"], true);
  log::set_sink(previous);
  // This one is an ASSERT because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_NE(lines[0].find((_dir / "missing.json").string()), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}

TEST_F(MapProofTest, CatalogueChangesAreSeen) {
  EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas"))["ok"], true);
  Json catalog = {{"levels", {level("novo")}}};
  // The path is not set again, so the verifier has to notice the new contents by itself.
  testing::write_text(_dir / "levels.json", catalog.dump());
  EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas")), MapProof::invalid("invalid_board"));
  EXPECT_EQ(verify(proof("map:novo"))["ok"], true);

  // The same map changed in place: the level prepared from the old file is not used again.
  EXPECT_EQ(MapProof::official_level("novo")["route"].size(), 3u);
  Json shorter = level("novo");
  shorter["route"] = {{0, 0}, {0, 1}};
  testing::write_text(_dir / "levels.json", Json{{"levels", {shorter}}}.dump(2));
  EXPECT_EQ(MapProof::official_level("novo")["route"].size(), 2u);
}

TEST_F(MapProofTest, WinningReplay) {
  Json verdict = verify(proof("map:cidade_rua_das_janelas"));
  // The ticks are the session's clock at the win: two cells at 4 ticks each. The score and stars
  // are the scripted session's fixed values.
  EXPECT_EQ(verdict, Json::parse(R"({"ok": true, "score": 1200, "deliveries": 1, "ticks": 8,
                                     "stars": 4})"));
  Json paced = proof("map:cidade_rua_das_janelas");
  paced["score_model"] = "pace_v1";
  EXPECT_EQ(verify(paced), Json::parse(R"({"ok": true, "score": 1207, "deliveries": 1,
                                           "ticks": 8, "stars": 4, "score_model": "pace_v1",
                                           "pace": 7})"));
  Json empty_model = proof("map:cidade_rua_das_janelas");
  empty_model["score_model"] = "";
  EXPECT_EQ(verify(empty_model), verdict);
  // Reals without fraction count as whole numbers.
  EXPECT_EQ(
      verify(proof("map:cidade_rua_das_janelas",
                   Json::parse(R"([[0.0, 0, 0, 1.0], [0, 0, -0.0, 1], [0, 3.0], [8.0, 4]])"))),
      verdict);
}

TEST_F(MapProofTest, ReplayErrors) {
  struct Case {
    const char* events;
    const char* error;
  };
  // An event is [tick, operation], and a queued move adds a row and a column step. Malformed
  // events give invalid_event; well-formed ones the session will not take give illegal_input. For
  // a win at tick 8, a finish at 9 cannot be reached, one at 7 comes while still driving, and one
  // at 8 followed by anything is trailing. Planning uses up ticks too: after a move at tick 3, an
  // event at tick 2 lies in the past.
  const Case cases[] = {
      // Shapes and ranges.
      {R"([5])", "invalid_event"},
      {R"([[0]])", "invalid_event"},
      {R"([[0, 6]])", "invalid_event"},
      {R"([[0, -1]])", "invalid_event"},
      {R"([[-1, 0, 0, 1]])", "invalid_event"},
      {R"([[30001, 3]])", "invalid_event"},
      {R"([["0", 3]])", "invalid_event"},
      {R"([[0, true]])", "invalid_event"},
      {R"([[0.5, 3]])", "invalid_event"},
      {R"([[0, 0, 1, 1]])", "invalid_event"},
      {R"([[0, 0, 0, 0]])", "invalid_event"},
      {R"([[0, 0, 0, 2]])", "invalid_event"},
      {R"([[0, 0, 0, "1"]])", "invalid_event"},
      {R"([[0, 0, 0]])", "invalid_event"},
      {R"([[0, 0, 0, 1, 0]])", "invalid_event"},
      {R"([[0, 0, 0, 1], [0, 3, 1]])", "invalid_event"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 4, 0]])", "invalid_event"},
      {R"([[0, 5, 0]])", "invalid_event"},
      // A tick before the session's current tick.
      {R"([[0, 0, 0, 1], [3, 0, 0, 1], [2, 3]])", "invalid_event"},
      // Empty queue.
      {R"([[0, 1]])", "illegal_input"},
      {R"([[0, 2]])", "illegal_input"},
      {R"([[0, 3]])", "illegal_input"},
      // Queue operations while driving.
      {R"([[0, 0, 0, 1], [0, 3], [1, 0, 0, 1]])", "illegal_input"},
      {R"([[0, 0, 0, 1], [0, 3], [2, 1]])", "illegal_input"},
      // The session refuses the move (this stand-in takes no north-south move).
      {R"([[0, 0, 1, 0]])", "illegal_input"},
      // Finish too late: the session stops advancing once won.
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [9, 4]])", "invalid_tick"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [7, 4]])", "incomplete"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 4], [8, 4]])", "trailing_events"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 0, 0, 1]])", "trailing_events"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3]])", "incomplete"},
      {R"([[0, 0, 0, 1]])", "incomplete"},
      {R"([[0, 4]])", "incomplete"},
      // No offer is open.
      {R"([[0, 5]])", "illegal_input"},
      {R"([[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 5]])", "illegal_input"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verify(proof("map:cidade_rua_das_janelas", Json::parse(c.events))),
              MapProof::invalid(c.error))
        << c.events;
  }
}

TEST_F(MapProofTest, ExtraOrder) {
  // One move east uses the only order; at tick 4 the offer opens.
  const std::string board = "map:cidade_rua_das_janelas";
  // The first cell ends at tick 4 in column 1, one short of the goal. Buying takes no time, so the
  // second order starts at tick 4 and wins in column 2 at tick 8.
  Json bought = Json::parse(R"([[0, 0, 0, 1], [0, 3], [4, 5], [4, 0, 0, 1], [4, 3], [8, 4]])");
  EXPECT_EQ(verify(proof(board, bought))["ok"], true);
  EXPECT_EQ(verify(proof(board, bought))["ticks"], 8);
  // The offer waits for its answer: a later tick cannot be reached.
  Json late = Json::parse(R"([[0, 0, 0, 1], [0, 3], [5, 5]])");
  EXPECT_EQ(verify(proof(board, late)), MapProof::invalid("invalid_tick"));
  // Queue operations while the offer is open.
  Json during = Json::parse(R"([[0, 0, 0, 1], [0, 3], [4, 0, 0, 1]])");
  EXPECT_EQ(verify(proof(board, during)), MapProof::invalid("illegal_input"));
  // The purchase must happen.
  EXPECT_EQ(verify(proof(board, bought), 2, 1, /*broke=*/true), MapProof::invalid("illegal_input"));
  // Bought once; the second time the attempt is lost.
  Json twice = Json::parse(R"([[0, 0, 0, 1], [0, 3], [4, 5], [4, 0, 0, 1], [4, 3], [8, 5]])");
  // With the goal at 5, the bought order ends in column 2 and the attempt is lost at tick 8. What
  // follows decides the error: another purchase is illegal_input, a queued move is trailing_events
  // and a finish is incomplete.
  EXPECT_EQ(verify(proof(board, twice), 5), MapProof::invalid("illegal_input"));
  Json after_loss =
      Json::parse(R"([[0, 0, 0, 1], [0, 3], [4, 5], [4, 0, 0, 1], [4, 3], [8, 0, 0, 1]])");
  EXPECT_EQ(verify(proof(board, after_loss), 5), MapProof::invalid("trailing_events"));
  Json finish_after_loss =
      Json::parse(R"([[0, 0, 0, 1], [0, 3], [4, 5], [4, 0, 0, 1], [4, 3], [8, 4]])");
  EXPECT_EQ(verify(proof(board, finish_after_loss), 5), MapProof::invalid("incomplete"));
}

TEST_F(MapProofTest, QueueLimitAndEventCount) {
  const std::string board = "map:cidade_rua_das_janelas";
  Json events = Json::array();
  // The scripted session puts no limit on its queue, so queue_limit comes from the verifier. 512
  // moves are still accepted, and that proof fails only because no order is ever started.
  for (int i = 0; i < 513; ++i) events.push_back(Json::array({0, 0, 0, 1}));
  EXPECT_EQ(verify(proof(board, events)), MapProof::invalid("queue_limit"));
  events.erase(events.end() - 1);
  EXPECT_EQ(verify(proof(board, events)), MapProof::invalid("incomplete"));

  // 30,000 events ending with the finish verify: queue and undo pairs, then the winning order.
  Json longest = Json::array();
  // Each undo empties the queue again, so it never holds more than one move here and stays clear
  // of the queue limit. 14,998 pairs make 29,996 events, and the 4 winning ones bring the total to
  // 30,000.
  while (longest.size() < 30000 - 4) {
    longest.push_back(Json::array({0, 0, 0, 1}));
    longest.push_back(Json::array({0, 1}));
  }
  for (const Json& e : WIN) longest.push_back(e);
  ASSERT_EQ(longest.size(), 30000u);
  EXPECT_EQ(verify(proof(board, longest))["ok"], true);
}

}  // namespace
}  // namespace velmor

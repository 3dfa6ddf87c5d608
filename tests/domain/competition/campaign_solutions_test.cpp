// Every checked-in winning attempt of the packaged campaign, as a map proof, verifies to the
// result the delivery session gives it, with and without the pace bonus; changed copies of each
// get the verifier's refusal codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "domain/competition/map_proof.h"
#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/move_recording.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

fs::path catalogue_path() { return testing::source_dir() / "data" / "levels.json"; }

// One checked-in attempt: the file name labels failures and fixes the order, and the mode and map
// id are split out of the proof's board text.
struct Solution {
  std::string name;
  Json proof;
  std::string map_id;
  std::string mode;
};

std::vector<Solution> solutions() {
  std::vector<Solution> found;
  fs::path dir = testing::fixture_path("solutions");
  // With an error code the iterator's constructor does not throw on a missing directory; the list
  // comes back empty and SetUp reports it.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    Solution s;
    s.name = entry.path().filename().string();
    s.proof = Json::parse(testing::read_text(entry.path()));
    // Drops the text up to the first colon, then looks for a mode. "map:x" leaves "x", a classic
    // attempt on map x, while "map:endless:x" leaves "endless:x", which splits into mode "endless"
    // and map "x".
    std::string board = s.proof.value("board", "");
    std::string rest = board.substr(board.find(':') + 1);
    size_t colon = rest.find(':');
    s.mode = colon == std::string::npos ? "classic" : rest.substr(0, colon);
    s.map_id = colon == std::string::npos ? rest : rest.substr(colon + 1);
    found.push_back(std::move(s));
  }
  // Directory iteration has no specified order, so sorting by name keeps runs and their failure
  // output comparable.
  std::sort(found.begin(), found.end(),
            [](const Solution& a, const Solution& b) { return a.name < b.name; });
  return found;
}

// The attempt played straight on a session from the catalogue's record, the way the game plays
// it: what the verifier must confirm.
Json played(const Json& catalog, const Solution& s, bool pace) {
  Json level;
  for (const Json& entry : catalog["levels"]) {
    if (entry.value("id", "") == s.map_id) level = entry;
  }
  // Works on the copy taken above, so the catalogue keeps its raw records for the test that pins
  // one into a proof.
  VelmorLevelCatalog::normalize_cells(level);
  VelmorSession session(VelmorSession::setup_campaign_mode(level, s.mode), true);
  session.set_campaign_pace_enabled(pace);
  session.begin_planning();
  replay_moves(session, s.proof["events"], OnRefusal::GO_ON);
  // An attempt that does not win returns just its phase, which cannot equal an ok verdict, so the
  // caller's comparison fails and shows where play ended.
  if (session.phase() != SessionPhase::WON) return Json{{"phase", phase_name(session.phase())}};
  Json verdict = {{"ok", true},
                  {"score", session.official_score()},
                  {"deliveries", 1},
                  {"ticks", session.sim_tick()},
                  {"stars", VelmorSession::evaluate_stars(&session)["stars"]}};
  // Callers compare whole objects, so these two keys may appear in the paced verdict but not in
  // the plain one.
  if (pace) {
    verdict["score_model"] = "pace_v1";
    verdict["pace"] = json::get_int(session.score_summary(), "pace", 0);
  }
  return verdict;
}

class CampaignSolutionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(catalogue_path())) GTEST_SKIP() << "no packaged catalogue";
    MapProof::set_levels_path(catalogue_path());
    _catalog = Json::parse(testing::read_text(catalogue_path()));
    _solutions = solutions();
    // Without this check the loops over the solutions would have nothing to run and pass without
    // testing anything.
    ASSERT_FALSE(_solutions.empty()) << "the packaged campaign has no checked-in solutions";
  }
  // The path is set on MapProof itself, not on this fixture, so it is cleared for whatever test
  // runs next. GoogleTest also calls this after a skip in SetUp.
  void TearDown() override { MapProof::set_levels_path({}); }

  Json _catalog;
  std::vector<Solution> _solutions;
};

TEST_F(CampaignSolutionsTest, EveryCampaignMapHasAWinningSolution) {
  std::set<std::string> solved;
  for (const Solution& s : _solutions) {
    // A win in another mode does not count here: a campaign map needs a classic solution.
    if (s.mode == "classic") solved.insert(s.map_id);
  }
  for (const Json& level : _catalog["levels"]) {
    if (level.value("development_status", "") != "campaign") continue;
    EXPECT_TRUE(solved.count(level.value("id", ""))) << level.value("id", "");
  }
}

TEST_F(CampaignSolutionsTest, SolutionsVerifyWithAndWithoutPace) {
  for (const Solution& s : _solutions) {
    SCOPED_TRACE(s.name);
    const Json& events = s.proof["events"];
    ASSERT_TRUE(events.is_array() && !events.empty());

    Json plain = MapProof::verify(s.proof);
    ASSERT_EQ(plain["ok"], true) << plain.dump();
    EXPECT_EQ(plain, played(_catalog, s, false));
    // An event starts with its tick, and the last event is the finish, so the verdict's tick count
    // must equal the tick recorded there.
    EXPECT_EQ(plain["ticks"], events.back()[0]);
    EXPECT_GE(plain["stars"].get<int>(), 1);
    EXPECT_LE(plain["stars"].get<int>(), 5);
    EXPECT_FALSE(plain.contains("pace"));

    Json paced_proof = s.proof;
    paced_proof["score_model"] = "pace_v1";
    Json paced = MapProof::verify(paced_proof);
    ASSERT_EQ(paced["ok"], true) << paced.dump();
    EXPECT_EQ(paced, played(_catalog, s, true));
    EXPECT_EQ(paced["ticks"], plain["ticks"]);
    EXPECT_GE(paced["pace"].get<int64_t>(), 0);
    // The bonus is added on top of an otherwise unchanged score, for the same drive and the same
    // number of ticks.
    EXPECT_EQ(paced["score"].get<int64_t>(),
              plain["score"].get<int64_t>() + paced["pace"].get<int64_t>());

    // Preparing the level anew for the proof, instead of reusing the one prepared from the
    // catalogue, changes nothing.
    MapProof::set_level_reuse(false);
    EXPECT_EQ(MapProof::verify(s.proof), plain);
    EXPECT_EQ(MapProof::verify(paced_proof), paced);
    // Reuse is a setting on MapProof that outlives this iteration. The checks above are EXPECTs,
    // which do not return on failure, so a mismatch still reaches this line.
    MapProof::set_level_reuse(true);

    // A pinned snapshot of the same record gives the same verdict.
    Json pinned = s.proof;
    for (const Json& level : _catalog["levels"]) {
      if (level.value("id", "") == s.map_id) pinned["official_map"] = level;
    }
    EXPECT_EQ(MapProof::verify(pinned), plain);
  }
}

TEST_F(CampaignSolutionsTest, ChangedCopiesAreRefused) {
  struct Change {
    const char* what;
    // A std::function because one of the changes captures last_go, which a plain function pointer
    // could not hold.
    std::function<void(Json&)> apply;
    const char* error;
  };
  // Finds the last GO, so an event inserted right after it falls in the final drive. Events are
  // parsed without checking the result, so this must run on a proof that still has valid moves.
  auto last_go = [](const Json& events) {
    size_t at = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      if (SessionMove::from_json(events[i])->op == SessionMove::Op::GO) at = i;
    }
    return at;
  };
  const Change changes[] = {
      {"finish a tick late",
       [](Json& p) { p["events"].back()[0] = p["events"].back()[0].get<int64_t>() + 1; },
       "invalid_tick"},
      {"no finish", [](Json& p) { p["events"].erase(p["events"].end() - 1); }, "incomplete"},
      {"finish twice", [](Json& p) { p["events"].push_back(p["events"].back()); },
       "trailing_events"},
      {"a move queued while driving",
       [&](Json& p) {
         Json& events = p["events"];
         size_t go = last_go(events);
         // The extra move takes the GO's own tick, which keeps the ticks in order, so the refusal
         // comes from queuing while driving and not from a bad tick.
         events.insert(events.begin() + static_cast<std::ptrdiff_t>(go) + 1,
                       Json::array({events[go][0], 0, 0, 1}));
       },
       "illegal_input"},
      {"a diagonal move",
       [](Json& p) {
         // The last two numbers are the step along the two axes; a legal move such as 0, 1 changes
         // one of them, and 1, 1 changes both.
         p["events"][0] = Json::array({0, 0, 1, 1});
       },
       "invalid_event"},
      {"a tick before planning began", [](Json& p) { p["events"][0][0] = -1; }, "invalid_event"},
      {"another map", [](Json& p) { p["board"] = p["board"].get<std::string>() + "_x"; },
       "invalid_board"},
      {"an endless mode", [](Json& p) { p["board"] = "map:endless:x"; }, "invalid_board"},
      {"an unknown score model", [](Json& p) { p["score_model"] = "pace_v2"; },
       "invalid_score_model"},
      {"no events", [](Json& p) { p["events"] = Json::array(); }, "invalid_events"},
  };
  for (const Solution& s : _solutions) {
    for (const Change& c : changes) {
      // A fresh copy per change keeps the alterations from piling up, so the refusal code belongs
      // to that one change.
      Json copy = s.proof;
      c.apply(copy);
      EXPECT_EQ(MapProof::verify(copy), MapProof::invalid(c.error)) << s.name << ": " << c.what;
    }
  }
}

}  // namespace
}  // namespace velmor

#include "domain/competition/endless_proof.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "domain/competition/ranked_journal.h"
#include "domain/endless/endless_run.h"
#include "domain/endless/scripted_pilot.h"

namespace velmor {
namespace {

Json fail(const char* code) { return EndlessProof::invalid(code); }

// A standing run on this seed runs out of decision time in its 96th step of 0.25 s.
Json standing(const char* events, const char* extra = "") {
  return Json::parse(std::string(R"({"seed": 123456, "events": )") + events + extra + "}");
}

// The journals of scripted play replay to the very run that was played, and any tampering is
// refused.
TEST(EndlessProofTest, ScriptedJournalsVerifyAndTamperedCopiesAreRefused) {
  std::set<int> kinds_seen;
  for (const testing::PilotScript& script : testing::official_scripts()) {
    testing::ScriptedPilot pilot(script);
    testing::PilotOutcome played = pilot.fly();
    ASSERT_FALSE(played.run.loss_reason.empty()) << script.name;
    ASSERT_TRUE(played.journal.valid) << script.name;
    const Json proof = testing::proof_of(script, played.journal);

    EXPECT_EQ(
        EndlessProof::verify(proof),
        (Json{{"ok", true}, {"score", played.run.score}, {"deliveries", played.run.checkpoints}}))
        << script.name;
    ASSERT_GT(played.run.score, 0) << script.name;
    for (const Json& e : proof["events"]) kinds_seen.insert(e[0].get<int>());

    const Json& events = proof["events"];
    size_t first_move = 0;
    while (events[first_move][0] != RankedJournal::KIND_MOVE) ++first_move;
    size_t first_time = 0;
    while (events[first_time][0] != RankedJournal::KIND_TIME) ++first_time;

    struct Tamper {
      const char* label;
      Json events;
      const char* error;
    };
    std::vector<Tamper> cases;
    {
      // The first move turned backwards: there is no road behind the start.
      Json e = events;
      e[first_move] = Json::array({1, 0, -1});
      cases.push_back({"first move changed", e, "illegal_input"});
    }
    {
      Json e = events;
      e[first_move] = Json::array({1, 1, 1});
      cases.push_back({"first move made diagonal", e, "invalid_event"});
    }
    {
      Json e = events;
      e[first_time][1] = RankedJournal::STEP_US * 16;  // 266,672 µs: longer than any step
      cases.push_back({"a step value changed", e, "invalid_event"});
    }
    {
      Json e = events;
      e[first_time][2] = 0;
      cases.push_back({"a repeat count of zero", e, "invalid_event"});
    }
    {
      Json e = events;
      e.push_back(Json::array({0, RankedJournal::STEP_US, 1}));
      cases.push_back({"an extra step after the end", e, "trailing_events"});
    }
    {
      Json e = events;
      e.push_back(Json::array({1, 0, 1}));
      cases.push_back({"an extra move after the end", e, "trailing_events"});
    }
    {
      Json e = events;
      e.back()[2] = e.back()[2].get<int64_t>() + 1;
      cases.push_back({"one more repeat of the losing step", e, "trailing_events"});
    }
    {
      Json e = events;
      e.erase(e.size() - 1);
      cases.push_back({"the losing steps cut off", e, "incomplete"});
    }
    for (const Tamper& t : cases) {
      Json copy = proof;
      copy["events"] = t.events;
      EXPECT_EQ(EndlessProof::verify(copy), fail(t.error)) << script.name << ": " << t.label;
    }

    // The other board replays the other variant, which cannot take the same journal to the same
    // verdict.
    Json other = proof;
    other["board"] = script.continuous ? "endless" : "endless_continuous";
    EXPECT_NE(EndlessProof::verify(other), EndlessProof::verify(proof)) << script.name;
  }
  EXPECT_EQ(kinds_seen, (std::set<int>{0, 1, 2, 3, 4})) << "the scripts use every kind of input";
}

TEST(EndlessProofTest, RecordChecksInOrder) {
  struct Case {
    const char* label;
    Json payload;
    Json verdict;
  };
  const Json ok = EndlessProof::verify(standing("[[0, 250000, 96]]"));
  ASSERT_EQ(ok["ok"], true);
  for (const Case& c : std::vector<Case>{
           {"not an object", Json::array(), fail("invalid_payload")},
           {"text", "x", fail("invalid_payload")},
           {"no seed", Json::parse(R"({"events": [[0, 250000, 96]]})"), fail("invalid_seed")},
           {"seed 99999", Json::parse(R"({"seed": 99999, "events": [[0, 1]]})"),
            fail("invalid_seed")},
           {"seed 100000.5", Json::parse(R"({"seed": 100000.5, "events": [[0, 1]]})"),
            fail("invalid_seed")},
           {"seed as text", Json::parse(R"({"seed": "123456", "events": [[0, 1]]})"),
            fail("invalid_seed")},
           {"seed 1000000", Json::parse(R"({"seed": 1000000, "events": [[0, 1]]})"),
            fail("invalid_seed")},
           {"seed before version", Json::parse(R"({"seed": 1, "layout_version": 4})"),
            fail("invalid_seed")},
           {"version 4", standing("[[0, 1]]", R"(, "layout_version": 4)"),
            fail("invalid_layout_version")},
           {"version 2", standing("[[0, 1]]", R"(, "layout_version": 2)"),
            fail("invalid_layout_version")},
           {"version 8", standing("[[0, 1]]", R"(, "layout_version": 8)"),
            fail("invalid_layout_version")},
           {"version null", standing("[[0, 1]]", R"(, "layout_version": null)"),
            fail("invalid_layout_version")},
           {"version before events", standing("[]", R"(, "layout_version": 4)"),
            fail("invalid_layout_version")},
           {"version 3.0", standing("[[0, 250000, 96]]", R"(, "layout_version": 3.0)"), ok},
           {"seed 123456.0", Json::parse(R"({"seed": 123456.0, "events": [[0, 250000, 96]]})"), ok},
           {"missing version replays version 3",
            standing("[[0, 250000, 96]]", R"(, "layout_version": 3)"), ok},
           {"no events", Json::parse(R"({"seed": 123456})"), fail("invalid_events")},
           {"empty events", standing("[]"), fail("invalid_events")},
           {"events not a list", standing("{}"), fail("invalid_events")},
       }) {
    EXPECT_EQ(EndlessProof::verify(c.payload), c.verdict) << c.label;
  }
  Json many = standing("[]");
  for (int i = 0; i < 30001; ++i) many["events"].push_back(Json::array({0, 0}));
  EXPECT_EQ(EndlessProof::verify(many), fail("invalid_events"));
  many["events"].erase(30000);
  EXPECT_EQ(EndlessProof::verify(many), fail("incomplete")) << "30,000 events are allowed";
}

TEST(EndlessProofTest, EventShapesAndInputs) {
  struct Case {
    const char* events;
    const char* error;  // nullptr: verifies
  };
  for (const Case& c : std::vector<Case>{
           {"[[0, 250000, 96]]", nullptr},
           {"[[0, 250000, 95], [0, 250000]]", nullptr},
           {"[[0, 250000, 95.0], [0, 250000.0, 1]]", nullptr},
           {"[[0, 0, 5], [0, 250000, 96]]", nullptr},
           {"[[0, 250000, 96], [0, 250000]]", "trailing_events"},
           {"[[0, 250000, 97]]", "trailing_events"},
           {"[[0, 250000, 96], [2]]", "trailing_events"},
           {"[[0, 250000, 96], [9]]", "trailing_events"},
           {"[[0, 250000, 95]]", "incomplete"},
           {"[[0, 16667, 0]]", "invalid_event"},
           {"[[0, 16667, 121]]", "invalid_event"},
           {"[[0, 250001, 1]]", "invalid_event"},
           {"[[0, -1, 1]]", "invalid_event"},
           {"[[0]]", "invalid_event"},
           {"[[0, 1, 1, 1]]", "invalid_event"},
           {"[[0, \"16667\"]]", "invalid_event"},
           {"[[]]", "invalid_event"},
           {"[5]", "invalid_event"},
           {"[[5]]", "invalid_event"},
           {"[[-1]]", "invalid_event"},
           {"[[true]]", "invalid_event"},
           {"[[1, 1, 1]]", "invalid_event"},
           {"[[1, 0, 0]]", "invalid_event"},
           {"[[1, \"1\", 0]]", "invalid_event"},
           {"[[1, 2, -1]]", "invalid_event"},
           {"[[1, 0]]", "invalid_event"},
           {"[[1, 0, 1, 0]]", "invalid_event"},
           {"[[2, 0]]", "invalid_event"},
           {"[[3, 0]]", "invalid_event"},
           {"[[4, 0]]", "invalid_event"},
           {"[[1, 0.0, 1.0], [2], [0, 250000, 96]]", nullptr},
           {"[[1, 0, -1]]", "illegal_input"},
           {"[[2]]", "illegal_input"},
           {"[[3]]", "illegal_input"},
           {"[[4]]", "illegal_input"},
           {"[[1, 0, 1], [3], [3]]", "illegal_input"},
           {"[[1, 0, 1], [2], [0, 250000, 96]]", nullptr},
       }) {
    Json verdict = EndlessProof::verify(standing(c.events));
    if (c.error == nullptr) {
      EXPECT_EQ(verdict["ok"], true) << c.events << " " << verdict.dump();
    } else {
      EXPECT_EQ(verdict, fail(c.error)) << c.events;
    }
  }
  // Queued moves past the queue limit are refused.
  Json full = standing("[]");
  for (int i = 0; i < EndlessRun::QUEUE_LIMIT; ++i) {
    full["events"].push_back(Json::array({1, 0, i % 2 == 0 ? 1 : -1}));
  }
  full["events"].push_back(Json::array({0, 250000, 96}));
  EXPECT_EQ(EndlessProof::verify(full)["ok"], true);
  full["events"].insert(full["events"].end() - 1, Json::array({1, 0, 1}));
  EXPECT_EQ(EndlessProof::verify(full), fail("illegal_input"));
}

TEST(EndlessProofTest, BrakesAndTheNonStopBoard) {
  // A brake while the van drives is taken (the scripted journals verify runs that end with
  // one); in the non-stop variant every brake is refused.
  Json driving = standing("[[1, 0, 1], [1, 0, 1], [3], [0, 16667, 2], [4], [0, 16667]]");
  EXPECT_EQ(EndlessProof::verify(driving), fail("incomplete"));
  Json standing_brake = standing("[[1, 0, 1], [1, 0, 1], [3], [0, 250000, 8], [4]]");
  EXPECT_EQ(EndlessProof::verify(standing_brake), fail("illegal_input")) << "the van arrived";
  Json nonstop = standing("[[1, 0, 1], [0, 16667, 2], [4]]", R"(, "board": "endless_continuous")");
  EXPECT_EQ(EndlessProof::verify(nonstop), fail("illegal_input"));
  Json nonstop_go = standing("[[1, 0, 1], [3]]", R"(, "board": "endless_continuous")");
  EXPECT_EQ(EndlessProof::verify(nonstop_go), fail("illegal_input")) << "queueing already went";

  // The non-stop clock is shorter: the standing run ends sooner there.
  Json long_wait = standing("[[0, 250000, 96]]", R"(, "board": "endless_continuous")");
  EXPECT_EQ(EndlessProof::verify(long_wait), fail("trailing_events"));
  for (const char* board :
       {R"(, "board": "endless")", R"(, "board": "other")", R"(, "board": 3)", ""}) {
    EXPECT_EQ(EndlessProof::verify(standing("[[0, 250000, 96]]", board))["ok"], true) << board;
  }
}

TEST(EndlessProofTest, StepLimitIsCheckedBeforeTheStepsAreTaken) {
  // Steps of zero length never end the run, yet 108,001 of them pass the limit.
  Json zero = standing("[]");
  for (int i = 0; i < 900; ++i) zero["events"].push_back(Json::array({0, 0, 120}));
  EXPECT_EQ(EndlessProof::verify(zero), fail("incomplete")) << "108,000 steps are allowed";
  zero["events"].push_back(Json::array({0, 0, 1}));
  EXPECT_EQ(EndlessProof::verify(zero), fail("tick_limit"));
  // The event that would end the run is refused as a whole, before any of its steps.
  zero["events"].back() = Json::array({0, 250000, 96});
  EXPECT_EQ(EndlessProof::verify(zero), fail("tick_limit"));
}

// Half an hour of play: a pilot that always takes the clean route (no hazards on it) on a seed that
// picks route 0 of every block keeps delivering until the journal is nearly full.
TEST(EndlessProofTest, HalfAnHourOfStepsPassesTheDurationLimit) {
  testing::PilotScript marathon{"marathon", 100800, false, 3, 1000000, 0, 40, false};
  marathon.max_steps = RankedJournal::MAX_TICKS - 100;
  testing::ScriptedPilot pilot(marathon);
  testing::PilotOutcome played = pilot.fly();
  ASSERT_TRUE(played.run.loss_reason.empty()) << "the pilot should still be going";
  ASSERT_TRUE(played.journal.valid);
  ASSERT_GE(played.journal.ticks, marathon.max_steps);
  ASSERT_GT(played.run.checkpoints, 100);

  // 107,998 steps of 16,667 µs last 1,800,002,666 µs; the event that passes the limit is refused
  // before any of its steps is taken.
  const int64_t missing = 107998 - played.journal.ticks;
  ASSERT_GT(missing, 0);
  ASSERT_LE(missing, 120);
  Json proof = testing::proof_of(marathon, played.journal);
  proof["events"].push_back(Json::array({0, RankedJournal::STEP_US, missing}));
  EXPECT_EQ(EndlessProof::verify(proof), fail("time_limit"));
  // One step fewer is within the limit, and the journal still replays to the same run.
  proof["events"].back()[2] = missing - 1;
  EXPECT_NE(EndlessProof::verify(proof), fail("time_limit"));
}

}  // namespace
}  // namespace velmor

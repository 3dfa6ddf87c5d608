/*
 * Drives a RankedJournal next to an EndlessRun and checks that frame times become fixed steps, and
 * that steps and inputs become a compact list of events. advance adds the frame time to an
 * accumulator, takes the whole steps out of it and writes them as time events {0, 16667, count};
 * record appends an input between them. The later tests cover where this stops: a lost run, and
 * the limits on steps and events.
 */
#include "domain/competition/ranked_journal.h"

#include <gtest/gtest.h>

#include <vector>

#include "domain/endless/endless_run.h"

namespace velmor {
namespace {

using Events = std::vector<RankedJournal::Event>;

// A started run with no move queued; left alone it ends in a loss.
EndlessRun standing_run() {
  EndlessRun run;
  run.start(123456);
  return run;
}

TEST(RankedJournalTest, FixedStepsFromFrameTime) {
  EXPECT_EQ(RankedJournal::STEP, 16667.0 / 1000000.0);
  {
    EndlessRun run = standing_run();
    RankedJournal j;
    j.advance(run, 1.0 / 60.0);
    EXPECT_EQ(j.ticks, 0) << "1/60 s is shorter than one step";
    EXPECT_TRUE(j.events.empty());
  }
  {
    EndlessRun run = standing_run();
    RankedJournal j;
    j.advance(run, 0.016667);
    EXPECT_EQ(j.ticks, 1);
    EXPECT_EQ(j.events, (Events{{0, 16667, 1}}));
  }
  {
    // A stall counts as a quarter of a second.
    EndlessRun run = standing_run();
    RankedJournal j;
    j.advance(run, 1.0);
    // 0.25 s holds 14 steps of 0.016667 s, 0.233338 s together, which leaves 0.016662 s, just
    // short of a 15th.
    EXPECT_EQ(j.ticks, 14);
    EXPECT_NEAR(j.accumulator, 0.016662, 1e-9);
    j.advance(run, -5.0);
    EXPECT_EQ(j.ticks, 14) << "a negative frame counts as zero";
    EXPECT_NEAR(j.accumulator, 0.016662, 1e-9);
  }
  {
    // At a steady 60 frames a second one step per frame from the second frame on, and one frame
    // in every 50,000 takes none.
    EndlessRun run = standing_run();
    run.decision_left = 1e9;  // keep the run going for the whole count
    RankedJournal j;
    int empty_frames = 0;
    // Each frame falls a third of a microsecond short of a step, and 50,000 such gaps add up to
    // one step. Frame 0 is the first empty one, so two more fall within 150,000 frames.
    for (int frame = 0; frame < 150000; ++frame) {
      int64_t before = j.ticks;
      j.advance(run, 1.0 / 60.0);
      if (frame > 0) {
        ASSERT_LE(j.ticks - before, 1) << frame;
        if (j.ticks == before) {
          EXPECT_GT(frame, 49000) << "no early empty frame";
          ++empty_frames;
        }
      }
    }
    ASSERT_TRUE(run.loss_reason.empty());
    EXPECT_EQ(empty_frames, 2);
  }
}

TEST(RankedJournalTest, TimeEventsMergeUpTo120Steps) {
  EndlessRun run = standing_run();
  RankedJournal j;
  for (int i = 0; i < 121; ++i) j.advance(run, RankedJournal::STEP);
  EXPECT_EQ(j.events, (Events{{0, 16667, 120}, {0, 16667, 1}}));

  EndlessRun other = standing_run();
  RankedJournal k;
  for (int i = 0; i < 5; ++i) k.advance(other, RankedJournal::STEP);
  ASSERT_TRUE(other.queue({0, 1}));
  // The input is recorded at the step where the run took it. It splits the time events, so the 5
  // steps before it and the 3 after it are not merged into 8.
  k.record({RankedJournal::KIND_MOVE, 0, 1});
  for (int i = 0; i < 3; ++i) k.advance(other, RankedJournal::STEP);
  EXPECT_EQ(k.events, (Events{{0, 16667, 5}, {1, 0, 1}, {0, 16667, 3}}));
  EXPECT_EQ(k.events_json(), Json::parse("[[0, 16667, 5], [1, 0, 1], [0, 16667, 3]]"));
}

TEST(RankedJournalTest, StopsAtTheLosingStep) {
  EndlessRun run = standing_run();
  RankedJournal j;
  int calls = 0;
  while (run.loss_reason.empty()) {
    j.advance(run, 0.25);
    ++calls;
    ASSERT_LT(calls, 1000);
  }
  const int64_t ticks = j.ticks;
  const Events events = j.events;
  const double carried = j.accumulator;
  EXPECT_FALSE(j.advance(run, 0.25));
  EXPECT_EQ(j.ticks, ticks);
  EXPECT_EQ(j.events, events);
  EXPECT_NEAR(j.accumulator, carried + 0.25, 1e-12) << "frame time is kept, no step taken";
  int64_t written = 0;
  // No input was recorded here, so e[2] is a step count in each event.
  for (const auto& e : events) written += e[2];
  EXPECT_EQ(written, ticks) << "the losing step is the last one written";
}

TEST(RankedJournalTest, LimitsClearValidForGood) {
  {
    EndlessRun run = standing_run();
    run.decision_left = 1e9;
    RankedJournal j;
    j.ticks = RankedJournal::MAX_TICKS - 1;
    j.advance(run, RankedJournal::STEP);
    EXPECT_TRUE(j.valid) << "step 107,997 is allowed";
    const Events events = j.events;
    j.advance(run, RankedJournal::STEP);
    EXPECT_FALSE(j.valid) << "step 107,998";
    EXPECT_EQ(j.events, events);
    j.advance(run, 0.25);
    // The accumulator was empty, so 0.25 s gives 14 more steps on top of MAX_TICKS + 1.
    EXPECT_EQ(j.ticks, RankedJournal::MAX_TICKS + 15);
    EXPECT_EQ(j.events, events);
    j.record({RankedJournal::KIND_GO});
    EXPECT_EQ(j.events, events);
    EXPECT_FALSE(j.valid);
  }
  {
    EndlessRun run = standing_run();
    RankedJournal j;
    j.record({RankedJournal::KIND_MOVE, 0, 1});
    j.advance(run, RankedJournal::STEP);
    while (j.events.size() < RankedJournal::MAX_EVENTS) j.record({RankedJournal::KIND_UNDO});
    // A step merges only into a time event at the end, so the last undo is swapped for one; the
    // list stays exactly full.
    j.events.back() = {0, 16667, 1};
    j.advance(run, RankedJournal::STEP);
    EXPECT_TRUE(j.valid) << "merging into the last time event adds no event";
    EXPECT_EQ(j.events.back(), (RankedJournal::Event{0, 16667, 2}));
    j.record({RankedJournal::KIND_UNDO});
    EXPECT_FALSE(j.valid);
    EXPECT_EQ(j.events.size(), RankedJournal::MAX_EVENTS);
  }
  {
    EndlessRun run = standing_run();
    RankedJournal j;
    while (j.events.size() < RankedJournal::MAX_EVENTS) j.record({RankedJournal::KIND_UNDO});
    // Here the last event is an undo, so the step would need an event of its own.
    j.advance(run, RankedJournal::STEP);
    EXPECT_FALSE(j.valid) << "a new time event past the limit";
    EXPECT_EQ(j.events.size(), RankedJournal::MAX_EVENTS);
    EXPECT_EQ(j.ticks, 1) << "the run still advances";
  }
}

}  // namespace
}  // namespace velmor

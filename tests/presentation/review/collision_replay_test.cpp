/*
 * Checks the collision replay through its public calls, first how a recording is built and then
 * how it plays back. Small helpers build frames that tests feed to capture() and mark_impact(),
 * and history() shows what was kept. Timeline tests then call start() and read the cuts that
 * shorten idle planning and the holds that lengthen queue edits. Playback tests move the clock
 * with sample() or seek() and inspect the returned sample. Three clocks meet here: source time
 * stored in frames, compact time with the cuts removed, and elapsed time, which also includes the
 * holds.
 */
#include "presentation/review/collision_replay.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmor {
namespace {

// Tolerance for times that come from sums and differences of decimal fractions, such as 4.0 - 0.3,
// which need not be exact in binary.
constexpr double EPS = 1e-9;
using Queue = std::vector<GridCell>;
// In these tests the steps serve only as distinguishable queue entries; no frame moves along them.
const GridCell UP{-1, 0}, RIGHT{0, 1}, DOWN{1, 0};

// Sets valid, without which a frame would not be recorded. The default phase is DRIVING, so a
// plain frame never counts as idle planning and never opens a cut.
ReplayFrame frame(double time, SessionPhase phase = SessionPhase::DRIVING) {
  ReplayFrame f;
  f.valid = true;
  f.time = time;
  f.phase = phase;
  return f;
}

// Sets both the PLANNING phase and the idle flag. A planning frame made by frame() alone leaves
// idle_planning at its default.
ReplayFrame idle(double time) {
  ReplayFrame f = frame(time, SessionPhase::PLANNING);
  f.idle_planning = true;
  return f;
}

// Takes the frame by value, so a temporary from idle() or frame() can be decorated inline in a
// capture() call.
ReplayFrame with_edits(ReplayFrame f, std::vector<Queue> edits) {
  f.queue_edits = std::move(edits);
  return f;
}

std::vector<double> times(const CollisionReplay& r) {
  std::vector<double> out;
  for (const ReplayFrame& f : r.history()) out.push_back(f.time);
  return out;
}

TEST(CollisionReplayCapture, TakesMergesOrDropsByTimeAndForce) {
  struct Case {
    const char* what;
    double offset;
    bool force;
    std::vector<double> expected;
    Queue first_queue;  // what the first frame shows afterwards
  };
  // The first frame is at 1.0 s. A merge keeps that time but takes the newer queue, which is why
  // only the first row expects RIGHT. The 30 ms pair shows that force lifts the spacing limit,
  // while the 2 ms row shows that it does not let time run backwards.
  const Case cases[] = {
      {"forced 0.5 ms later merges", 0.0005, true, {1.0}, {RIGHT}},
      {"forced 2 ms earlier is dropped", -0.002, true, {1.0}, {UP}},
      {"ordinary 30 ms later is not taken", 0.030, false, {1.0}, {UP}},
      {"ordinary 1/24 s later is taken", 1.0 / 24.0, false, {1.0, 1.0 + 1.0 / 24.0}, {UP}},
      {"forced 30 ms later is taken", 0.030, true, {1.0, 1.030}, {UP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionReplay r;
    ReplayFrame first = frame(1.0);
    first.queue = {UP};
    r.capture(first);
    ReplayFrame next = frame(1.0 + c.offset);
    next.queue = {RIGHT};
    r.capture(next, c.force);
    EXPECT_EQ(times(r), c.expected);
    EXPECT_EQ(r.history().front().queue, c.first_queue);
  }
}

TEST(CollisionReplayCapture, EmptyFramesAreIgnored) {
  CollisionReplay r;
  // Force bypasses the spacing limit but not the check for an empty frame. start() then has
  // nothing to play and returns false.
  r.capture(ReplayFrame{}, true);
  r.mark_impact(ReplayFrame{}, {1, 1}, "obstáculo");
  EXPECT_TRUE(r.empty());
  EXPECT_TRUE(r.impacts().empty());
  EXPECT_FALSE(r.start());
}

// A merge normally lets the newer frame's state win. An exact contact is the exception: its player
// and traffic placement must survive, or the replay would show the collision somewhere else.
TEST(CollisionReplayCapture, MergeKeepsPreservationEditsAndTheContactPlacement) {
  CollisionReplay r;
  ReplayFrame contact = frame(2.0);
  contact.player = Transform3D::from_translation({3, 0, 4});
  contact.traffic = {{true, Transform3D::from_translation({1, 0, 1}), true}};
  contact.preserve = true;
  std::vector<Queue> many(20, Queue{UP});
  contact.queue_edits = many;
  r.mark_impact(contact, {2, 3}, "veículo em movimento");

  // Only 0.4 ms after the contact, so it merges instead of adding a second frame.
  ReplayFrame later = frame(2.0004);
  later.player = Transform3D::from_translation({9, 0, 9});
  later.traffic = {{true, Transform3D::from_translation({7, 0, 7}), false}};
  later.queue_edits = std::vector<Queue>(10, Queue{DOWN});
  r.capture(later, true);

  ASSERT_EQ(r.history().size(), 1u);
  const ReplayFrame& f = r.history().back();
  EXPECT_DOUBLE_EQ(f.time, 2.0);
  EXPECT_TRUE(f.preserve);
  EXPECT_TRUE(f.exact_contact);
  EXPECT_EQ(f.player.origin, glm::vec3(3, 0, 4));
  ASSERT_EQ(f.traffic.size(), 1u);
  EXPECT_EQ(f.traffic[0].transform.origin, glm::vec3(1, 0, 1));
  // The newest 24 of 30: the last 14 of the contact's, then the 10 new ones.
  ASSERT_EQ(f.queue_edits.size(), CollisionReplay::MAX_EDITS_PER_SAMPLE);
  // Of 20 UP edits followed by 10 DOWN, the oldest 6 are discarded. Index 13 is therefore the last
  // UP and index 14 the first DOWN.
  EXPECT_EQ(f.queue_edits[13], Queue{UP});
  EXPECT_EQ(f.queue_edits[14], Queue{DOWN});
}

TEST(CollisionReplayCapture, OrderFrameReplacesThePlanningFramesOfItsTick) {
  CollisionReplay r;
  r.capture(idle(0.50));
  r.capture(with_edits(idle(0.97), {{UP}}), true);
  r.capture(with_edits(idle(1.00), {{UP, RIGHT}}), true);
  // The order is stamped 0.96, before the planning frames at 0.97 and 1.00. Those two are removed
  // so that time keeps rising, and their edits move to the order frame in recorded order. The
  // frame at 0.50 is older than the order and stays.
  ReplayFrame order = frame(0.96, SessionPhase::PLANNING);
  order.starts_order = true;
  order.preserve = true;
  r.capture(order, true);

  EXPECT_EQ(times(r), (std::vector<double>{0.50, 0.96}));
  EXPECT_TRUE(r.history().back().starts_order);
  EXPECT_EQ(r.history().back().queue_edits, (std::vector<Queue>{{UP}, {UP, RIGHT}}));

  // An exact contact is never taken back by a launch.
  CollisionReplay c;
  c.capture(idle(0.5));
  ReplayFrame hit = idle(1.0);
  c.mark_impact(hit, {0, 0}, "obstáculo");
  // The same order frame is now 40 ms older than the last frame, which is a contact. The contact
  // stays and the order frame is not stored, even though it is forced.
  c.capture(order, true);
  EXPECT_EQ(times(c), (std::vector<double>{0.5, 1.0}));
}

TEST(CollisionReplayCapture, ImpactTakesBackLaterFramesAndBecomesTheContact) {
  CollisionReplay r;
  for (double t : {1.0, 1.1, 1.2, 1.3}) r.capture(with_edits(frame(t), {{UP}}), true);
  // The contact time lies between two recorded frames, so 1.2 and 1.3 are removed and the history
  // ends exactly at the impact.
  r.mark_impact(frame(1.15), {4, 2}, "fim da rua");
  EXPECT_EQ(times(r), (std::vector<double>{1.0, 1.1, 1.15}));
  EXPECT_TRUE(r.history().back().exact_contact);
  ASSERT_EQ(r.impacts().size(), 1u);
  EXPECT_DOUBLE_EQ(r.impacts()[0].time, 1.15);
  EXPECT_EQ(r.impacts()[0].cell, (GridCell{4, 2}));
  EXPECT_EQ(r.impacts()[0].kind, "fim da rua");
}

TEST(CollisionReplayCapture, ThinningKeepsTheNewerHalfAndEveryOtherOlderFrame) {
  CollisionReplay r;
  // Steps of 0.05 s exceed the 1/24 s spacing, so every frame is taken without force. The last one
  // triggers the thinning: positions 0 to 1024 keep their 513 even entries and the 1024 newer
  // frames all stay, giving 1537.
  for (int i = 0; i < 2049; ++i) r.capture(frame(i * 0.05));
  ASSERT_EQ(r.history().size(), 1537u);
  const auto t = times(r);
  EXPECT_DOUBLE_EQ(t[0], 0.0);
  EXPECT_DOUBLE_EQ(t[1], 2 * 0.05);       // position 1 went
  EXPECT_DOUBLE_EQ(t[512], 1024 * 0.05);  // the last even position of the older half
  EXPECT_DOUBLE_EQ(t[513], 1025 * 0.05);  // then every frame of the newer half
  EXPECT_DOUBLE_EQ(t.back(), 2048 * 0.05);

  // Preserved frames and contacts of the older half survive.
  CollisionReplay p;
  for (int i = 0; i < 2049; ++i) {
    ReplayFrame f = frame(i * 0.05);
    // Positions 7 and 9 are odd and would otherwise be thinned out, so keeping them raises the
    // total by two. The kept positions begin 0, 2, 4, 6, 7, 8, 9, which puts 7 at index 4 and 9 at
    // index 6.
    f.preserve = i == 7;
    f.exact_contact = i == 9;
    p.capture(f);
  }
  EXPECT_EQ(p.history().size(), 1539u);
  EXPECT_DOUBLE_EQ(p.history()[4].time, 7 * 0.05);
  EXPECT_DOUBLE_EQ(p.history()[6].time, 9 * 0.05);
}

TEST(CollisionReplayTimeline, PlanningCuts) {
  struct Case {
    const char* what;
    double boundary;
    bool impact_at_start;
    std::vector<CollisionReplay::Cut> expected;
  };
  // Idle planning starts at 2.0, and 0.3 s stays visible at each end: a boundary at 3.0 gives 2.3
  // to 2.7. With a boundary at 2.8 only 0.2 s would go, and no cut is made. An impact at the start
  // extends the first margin to 0.65 s, so that cut begins at 2.65.
  const Case cases[] = {
      {"a second of idle planning", 3.0, false, {{2.3, 2.7}}},
      {"too short to cut", 2.8, false, {}},
      {"an impact protects 0.65 s", 4.0, true, {{2.65, 3.7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionReplay r;
    r.capture(frame(1.0));
    ReplayFrame start = idle(2.0);
    if (c.impact_at_start) {
      r.mark_impact(start, {1, 1}, "obstáculo");
    } else {
      r.capture(start, true);
    }
    // The 0.05 margin keeps accumulated rounding in t from placing an idle frame practically on
    // the boundary.
    for (double t = 2.1; t < c.boundary - 0.05; t += 0.1) r.capture(idle(t), true);
    r.capture(frame(c.boundary), true);
    r.capture(frame(c.boundary + 1.0), true);
    ASSERT_TRUE(r.start());
    ASSERT_EQ(r.cuts().size(), c.expected.size());
    double removed = 0.0;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(r.cuts()[i].from, c.expected[i].from, EPS);
      EXPECT_NEAR(r.cuts()[i].to, c.expected[i].to, EPS);
      removed += c.expected[i].to - c.expected[i].from;
    }
    EXPECT_NEAR(r.removed_time(), removed, EPS);
    // The recording runs from 1.0 to one second past the boundary. For the first case that is 3.0
    // s less 0.4 s, or 2.6 s.
    EXPECT_NEAR(r.duration(), c.boundary + 1.0 - 1.0 - removed, EPS);
  }
}

TEST(CollisionReplayTimeline, ARunEndsAtAQueueEditAndTimeMapsSkipTheCut) {
  CollisionReplay r;
  r.capture(idle(0.0));
  r.capture(idle(1.0), true);
  r.capture(with_edits(idle(2.0), {{UP}}), true);  // ends the run: the boundary
  r.capture(frame(2.5), true);
  ASSERT_TRUE(r.start());
  ASSERT_EQ(r.cuts().size(), 1u);
  EXPECT_NEAR(r.cuts()[0].from, 0.3, EPS);
  EXPECT_NEAR(r.cuts()[0].to, 1.7, EPS);
  EXPECT_NEAR(r.source_to_compact(0.2), 0.2, EPS);
  EXPECT_NEAR(r.source_to_compact(1.0), 0.3, EPS);  // inside the cut: its beginning
  // The cut removes 1.4 s, so source time 2.0 becomes 0.6, and the inverse mapping below must
  // return to 2.0.
  EXPECT_NEAR(r.source_to_compact(2.0), 0.6, EPS);
  EXPECT_NEAR(r.compact_to_source(0.6), 2.0, EPS);
  EXPECT_NEAR(r.compact_to_source(0.2), 0.2, EPS);
}

TEST(CollisionReplayTimeline, QueueEditsGetHoldsUnlessTheFrameShowsTheLast) {
  for (SessionPhase phase : {SessionPhase::PLANNING, SessionPhase::DRIVING}) {
    SCOPED_TRACE(phase_name(phase));
    CollisionReplay r;
    r.capture(frame(0.0));
    ReplayFrame f = frame(1.0, phase);
    f.queue = {UP, RIGHT, DOWN};
    f.queue_edits = {{UP}, {UP, RIGHT}, {UP, RIGHT, DOWN}};
    r.capture(f, true);
    r.capture(frame(2.0), true);
    ASSERT_TRUE(r.start());
    // The planning frame already shows the third queue, so only the first two edits need a hold.
    // The driving frame does not present planning, so all three are held.
    const size_t expected = phase == SessionPhase::PLANNING ? 2 : 3;
    ASSERT_EQ(r.holds().size(), expected);
    EXPECT_NEAR(r.inserted_time(), 0.16 * double(expected), EPS);
    // Holds are laid end to end from the frame's time: the second begins at 1.0 + 0.16, and its
    // shift is the time inserted before it.
    EXPECT_NEAR(r.holds()[1].at, 1.16, EPS);
    EXPECT_NEAR(r.holds()[1].shift, 0.16, EPS);
    EXPECT_EQ(r.holds()[1].queue, (Queue{UP, RIGHT}));
    EXPECT_NEAR(r.duration(), 2.0 + 0.16 * double(expected), EPS);

    // Inside a hold the sample shows that queue on the frame, planning and not moving.
    r.seek(1.2 / r.duration());
    ReplaySample s = r.sample(0.0);
    EXPECT_EQ(s.left.queue, (Queue{UP, RIGHT}));
    EXPECT_EQ(s.left.phase, SessionPhase::PLANNING);
    EXPECT_DOUBLE_EQ(s.weight, 0.0);
    EXPECT_DOUBLE_EQ(s.time, 1.0);
  }
}

TEST(CollisionReplayPlayback, StartSeekPauseAndSpeed) {
  CollisionReplay empty;
  EXPECT_FALSE(empty.start());
  EXPECT_DOUBLE_EQ(empty.duration(), 0.0);

  CollisionReplay r;
  r.capture(frame(1.0));
  r.capture(frame(3.0), true);
  ASSERT_TRUE(r.start());
  EXPECT_FALSE(r.start());  // already playing
  EXPECT_DOUBLE_EQ(r.duration(), 2.0);

  r.sample(0.5);
  EXPECT_DOUBLE_EQ(r.elapsed(), 0.5);
  r.toggle_pause();
  EXPECT_TRUE(r.paused());
  r.sample(0.5);
  EXPECT_DOUBLE_EQ(r.elapsed(), 0.5);
  r.toggle_pause();
  r.cycle_speed();
  EXPECT_DOUBLE_EQ(r.speed(), 2.0);
  r.sample(0.5);
  // At double speed the 0.5 s step adds 1.0 s to the 0.5 s already played.
  EXPECT_DOUBLE_EQ(r.elapsed(), 1.5);
  r.sample(10.0);
  EXPECT_DOUBLE_EQ(r.elapsed(), 2.0);  // never beyond the end
  EXPECT_FALSE(r.paused());

  // At the end the play control rewinds and plays.
  r.set_paused(true);
  r.toggle_pause();
  EXPECT_DOUBLE_EQ(r.elapsed(), 0.0);
  EXPECT_FALSE(r.paused());

  r.cycle_speed();
  EXPECT_DOUBLE_EQ(r.speed(), 0.5);
  r.cycle_speed();
  EXPECT_DOUBLE_EQ(r.speed(), 1.0);

  // Fractions outside 0 to 1 are clamped to the end and the beginning.
  r.seek(1.5);
  EXPECT_DOUBLE_EQ(r.elapsed(), 2.0);
  r.seek(-1.0);
  EXPECT_DOUBLE_EQ(r.elapsed(), 0.0);

  // Stopping keeps the recording; a new start plays it again from the beginning.
  r.sample(1.0);
  r.stop();
  EXPECT_DOUBLE_EQ(r.duration(), 2.0);
  ASSERT_TRUE(r.start());
  EXPECT_DOUBLE_EQ(r.elapsed(), 0.0);
}

TEST(CollisionReplayPlayback, SampleBlendsNeighbouringFrames) {
  CollisionReplay r;
  r.capture(frame(1.0));
  r.capture(frame(1.5), true);
  r.capture(frame(2.5), true);
  ASSERT_TRUE(r.start());
  // Elapsed 0.75 s from the start at 1.0 is source time 1.75, a quarter of the way from 1.5 to
  // 2.5. Past the end, both sides become the last frame with weight 0.
  ReplaySample s = r.sample(0.75);
  EXPECT_DOUBLE_EQ(s.time, 1.75);
  EXPECT_DOUBLE_EQ(s.left.time, 1.5);
  EXPECT_DOUBLE_EQ(s.right.time, 2.5);
  EXPECT_DOUBLE_EQ(s.weight, 0.25);
  s = r.sample(5.0);
  EXPECT_DOUBLE_EQ(s.left.time, 2.5);
  EXPECT_DOUBLE_EQ(s.right.time, 2.5);
  EXPECT_DOUBLE_EQ(s.weight, 0.0);
}

TEST(CollisionReplayPlayback, AnImpactShowsFor065Seconds) {
  CollisionReplay r;
  r.capture(frame(0.0));
  r.mark_impact(frame(1.0), {2, 2}, "barricada");
  r.capture(frame(3.0), true);
  ASSERT_TRUE(r.start());
  struct Case {
    double at;
    bool shown;
  };
  // With no cuts or holds and a first frame at 0.0, elapsed time equals source time. The values
  // bracket both ends of the window from 1.0 to 1.65.
  for (Case c : {Case{0.99, false}, {1.0, true}, {1.3, true}, {1.649, true}, {1.66, false}}) {
    SCOPED_TRACE(c.at);
    r.seek(c.at / r.duration());
    ReplaySample s = r.sample(0.0);
    ASSERT_EQ(s.impact.has_value(), c.shown);
    if (c.shown) {
      EXPECT_EQ(s.impact->kind, "barricada");
      EXPECT_EQ(s.impact->cell, (GridCell{2, 2}));
    }
  }
}

TEST(CollisionReplayPlayback, EditsBeforeALaunchShowBeforeTheOrderAndItsImpact) {
  CollisionReplay r;
  r.capture(frame(0.0, SessionPhase::PLANNING));
  ReplayFrame launch = frame(1.0, SessionPhase::PLANNING);
  launch.starts_order = true;
  launch.queue = {UP, UP};
  launch.queue_edits = {{UP}, {UP, UP}};
  r.capture(launch, true);
  r.record_order(1.0);
  // The van hits the board's edge in the launch's own tick: the impact frame merges into the
  // launch frame, which now drives, so both edits are held.
  r.mark_impact(frame(1.0, SessionPhase::DRIVING), {0, 0}, "fim da rua");
  r.capture(frame(2.0), true);
  ASSERT_TRUE(r.start());
  ASSERT_EQ(r.holds().size(), 2u);

  // The holds cover 1.0 to 1.16 and 1.16 to 1.32. At 1.05 the first edit is showing, so neither
  // the order nor the impact may appear yet, although all share source time 1.0.
  ReplaySample held = r.sample(1.05);
  EXPECT_EQ(held.order, 0);
  EXPECT_FALSE(held.impact.has_value());
  EXPECT_EQ(held.left.queue, Queue{UP});

  // Elapsed 1.55 less 0.32 s of holds is source time 1.23, still within the 0.65 s during which
  // the impact shows.
  ReplaySample after = r.sample(0.5);  // past both holds
  EXPECT_EQ(after.order, 1);
  EXPECT_TRUE(after.impact.has_value());

  // The jump to the last order lands on the launch, after its edits, and plays.
  r.set_paused(true);
  r.jump_to_last_order();
  EXPECT_NEAR(r.elapsed(), 1.32, EPS);
  EXPECT_FALSE(r.paused());
  ReplaySample landed = r.sample(0.0);
  EXPECT_EQ(landed.order, 1);
  EXPECT_DOUBLE_EQ(landed.time, 1.0);
}

TEST(CollisionReplayPlayback, ResetForgetsTheAttempt) {
  CollisionReplay r;
  r.capture(frame(0.0));
  r.record_order(0.0);
  r.mark_impact(frame(0.5), {1, 1}, "obstáculo");
  // Playback is started first so that reset() has a running replay to end as well as a recording
  // to clear.
  ASSERT_TRUE(r.start());
  r.reset();
  EXPECT_TRUE(r.empty());
  EXPECT_TRUE(r.order_starts().empty());
  EXPECT_TRUE(r.impacts().empty());
  EXPECT_FALSE(r.playing());
  EXPECT_DOUBLE_EQ(r.duration(), 0.0);
}

}  // namespace
}  // namespace velmor

/*
 * Checks the strings and the timeline fraction that replay_text derives from plain numbers and
 * from a ReplaySample, without building any scene. The first test feeds it times, speeds and play
 * states. The second builds samples with at() and compares whole captions, passing a translator
 * that wraps each key in angle brackets, so translated parts can be told from literal ones.
 */
#include "presentation/review/attempt_replay_text.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using Queue = std::vector<GridCell>;
// The first number steps vertically, with -1 going up, and the second horizontally, with -1 going
// left.
const GridCell UP{-1, 0}, DOWN{1, 0}, LEFT{0, -1}, RIGHT{0, 1};

TEST(AttemptReplayText, ClockSpeedAndPlayLabels) {
  struct Clock {
    double seconds;
    const char* shown;
  };
  // Seconds are cut, not rounded, except just below the next whole one: 59.998 stays at 0:59 while
  // 59.9995 already reads 1:00. A negative time shows as zero.
  for (Clock c : {Clock{0, "0:00"},
                  {59.998, "0:59"},
                  {59.9995, "1:00"},
                  {61.2, "1:01"},
                  {600, "10:00"},
                  {-3, "0:00"}}) {
    EXPECT_EQ(replay_text::clock(c.seconds), c.shown) << c.seconds;
  }
  EXPECT_EQ(replay_text::clock_pair(0, 0), "0:00 / 0:00");
  EXPECT_EQ(replay_text::clock_pair(5.5, 72), "0:05 / 1:12");

  EXPECT_EQ(replay_text::speed(0.5), "\u00BD\u00D7");
  EXPECT_EQ(replay_text::speed(1), "1\u00D7");
  EXPECT_EQ(replay_text::speed(2), "2\u00D7");

  struct Play {
    double elapsed, duration;
    bool paused;
    const char* label;
  };
  // The end has a small tolerance too: 4.9995 of 5 counts as finished and offers a rerun, as does
  // a replay of zero length.
  for (Play p : {Play{0, 0, false, "REVER"},
                 {4.9995, 5, false, "REVER"},
                 {2, 5, true, "CONTINUAR"},
                 {2, 5, false, "PAUSAR"}}) {
    EXPECT_EQ(replay_text::play(p.elapsed, p.duration, p.paused), p.label) << p.elapsed;
  }
  // A zero duration gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(replay_text::progress(3, 0), 0.0);
  EXPECT_DOUBLE_EQ(replay_text::progress(3, 12), 0.25);
}

// The left frame must be complete before it is copied to the right one, so that both sides of the
// sample agree.
ReplaySample at(SessionPhase phase, Queue queue = {}, GridCell active = {}) {
  ReplaySample s;
  s.left.valid = true;
  s.left.phase = phase;
  s.left.queue = std::move(queue);
  s.left.active = active;
  s.right = s.left;
  return s;
}

TEST(AttemptReplayText, CaptionSaysWhatTheMomentShows) {
  // Keys come back marked so the test sees what was translated.
  const auto translate = [](const std::string& key) { return "<" + key + ">"; };
  // Eleven queued arrows plus the active one: the caption shows LEFT, then the first eight of the
  // queue, and counts the other 11 - 8 = 3 as +3.
  ReplaySample eleven = at(SessionPhase::DRIVING,
                           {UP, UP, RIGHT, RIGHT, DOWN, DOWN, LEFT, LEFT, UP, RIGHT, DOWN}, LEFT);
  eleven.order = 2;
  ReplaySample hit = eleven;
  hit.impact = ReplayImpact{3.0, {1, 2}, "veículo em movimento"};
  ReplaySample lost_hit = at(SessionPhase::LOST);
  lost_hit.impact = hit.impact;
  struct Case {
    const char* what;
    ReplaySample sample;
    std::string text;
    bool impact;
  };
  const Case cases[] = {
      {"planning with nothing queued", at(SessionPhase::PLANNING), "<Replay  ·  ><Planejamento>",
       false},
      {"planning shows the queue", at(SessionPhase::PLANNING, {UP, RIGHT}),
       "<Replay  ·  ><Planejamento>  ·  ↑ →", false},
      {"driving: the active arrow, eight more and the rest counted", eleven,
       "<Replay  ·  ><IR 2>  ·  ← ↑ ↑ → → ↓ ↓ ← ← +3", false},
      // The obstacle is a name of the tables too: it reads in the player's language.
      {"an impact hides the arrows", hit, "<Replay  ·  ><Impacto: ><veículo em movimento>", true},
      {"an impact after the end", lost_hit, "<Replay  ·  ><Impacto: ><veículo em movimento>", true},
      {"won", at(SessionPhase::WON, {UP}), "<Replay  ·  ><Entregue!>", false},
      {"lost", at(SessionPhase::LOST), "<Replay  ·  ><Fim da tentativa>", false},
      {"the extra-order decision shows its identifier", at(SessionPhase::IR_CONTINUE, {UP}),
       "<Replay  ·  ><ir_continue>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto caption = replay_text::caption(c.sample, translate);
    EXPECT_EQ(caption.text, c.text);
    EXPECT_EQ(caption.impact, c.impact);
  }
}

}  // namespace
}  // namespace velmor

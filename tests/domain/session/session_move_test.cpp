// The one move entry of the session: a move's record form, what the session answers for each
// move in each situation, and the recorder and replay that go through it.

#include "domain/session_move.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/move_recording.h"
#include "session_test_maps.h"

namespace velmor {
namespace {

using namespace velmor::testing;
using Op = SessionMove::Op;
using R = MoveRefusal;

// A record is [tick, operation], and a queued arrow adds its row and column step: S is (1, 0), so
// queueing it at tick 7 gives [7, 0, 1, 0]. The literal records at the end pin the numbers
// themselves, since a round trip would still pass if both directions changed together.
TEST(SessionMove, RecordsReadBackAsTheSameMove) {
  const SessionMove moves[] = {SessionMove::queue(7, S),
                               SessionMove::queue(0, W),
                               SessionMove::of(3, Op::UNDO),
                               SessionMove::of(3, Op::CLEAR),
                               SessionMove::of(30000, Op::GO),
                               SessionMove::of(9, Op::FINISH),
                               SessionMove::of(12, Op::ACCEPT_EXTRA)};
  for (const SessionMove& m : moves) {
    EXPECT_EQ(SessionMove::from_json(m.to_json()), m) << m.to_json().dump();
  }
  EXPECT_EQ(SessionMove::queue(7, S).to_json(), Json::parse("[7, 0, 1, 0]"));
  EXPECT_EQ(SessionMove::of(12, Op::ACCEPT_EXTRA).to_json(), Json::parse("[12, 5]"));
}

// decode() answers on two levels: nothing when the tick or the operation cannot be read, otherwise
// the header with a flag telling whether the rest fits too. from_json() gives a move just when
// that flag is set. The last tick is included: 30000 passes, 30001 does not even yield a header.
TEST(SessionMove, DecodingTellsTheHeaderFromTheWholeEvent) {
  struct Case {
    const char* event;
    bool header;  // a tick and an operation could be read
    bool whole;
  };
  const Case cases[] = {
      {"[4, 0, 0, 1]", true, true},    {"[4.0, 0, -1.0, 0]", true, true},  // whole reals count
      {"[4, 3]", true, true},          {"[30000, 4]", true, true},
      {"[4, 3, 1]", true, false},     // an extra element
      {"[4, 0, 1, 1]", true, false},  // diagonal
      {"[4, 0, 0, 0]", true, false},   {"[4, 0, 0, 2]", true, false},
      {"[4, 0, 0]", true, false},      {"[4, 0, 0, \"1\"]", true, false},
      {"[30001, 3]", false, false},  // past the proof's last tick
      {"[-1, 3]", false, false},       {"[4.5, 3]", false, false},
      {"[4, 6]", false, false},        {"[4, true]", false, false},
      {"[\"4\", 3]", false, false},    {"[4]", false, false},
      {"{\"tick\": 4}", false, false},
  };
  for (const Case& c : cases) {
    std::optional<SessionMove::Decoded> d = SessionMove::decode(Json::parse(c.event), 30000);
    EXPECT_EQ(d.has_value(), c.header) << c.event;
    if (d) {
      EXPECT_EQ(d->whole, c.whole) << c.event;
    }
    EXPECT_EQ(SessionMove::from_json(Json::parse(c.event), 30000).has_value(), c.whole) << c.event;
  }
}

// A strip of six cells with one score item, three orders and the extra order on offer.
Json offer_strip() { return strip_level(6, {{"pickups", Json::array({pickup(E, "coins")})}}); }

// The cases refer to a situation by its name, and reach() brings a new session built from the
// level into it.
struct Situation {
  const char* name;
  Json level;
  std::function<void(VelmorSession&)> reach;
};

std::vector<Situation> situations() {
  return {
      {"preview", strip_level(4), [](VelmorSession&) {}},
      {"planning, empty queue", strip_level(4), [](VelmorSession& s) { s.begin_planning(); }},
      {"planning, one arrow", strip_level(4),
       [](VelmorSession& s) {
         s.begin_planning();
         s.enqueue(E);
       }},
      {"paused, one arrow", strip_level(4),
       [](VelmorSession& s) {
         s.begin_planning();
         s.enqueue(E);
         s.set_paused(true);
       }},
      {"driving", strip_level(4),
       [](VelmorSession& s) {
         s.begin_planning();
         order(s, {E, E});
       }},
      {"queue full", strip_level(4),
       [](VelmorSession& s) {
         s.begin_planning();
         // 512 arrows fill the queue. Arrows are not checked against the board when queued: the
         // first W points off the strip from the start cell and is taken all the same.
         for (int i = 0; i < 512; ++i) s.enqueue(i % 2 ? E : W);
       }},
      {"order limit reached",
       strip_level(4, {{"pickups", Json::array({pickup(E, "move_limit", 1)})}}),
       [](VelmorSession& s) {
         s.begin_planning();
         // Picking up the move_limit item of value 1 caps later orders at one arrow. The arrow
         // queued below uses that up, so another is refused while IR is still allowed.
         order(s, {E});
         drive_out(s);
         s.enqueue(E);
       }},
      {"waiting at B", window_level(),
       [](VelmorSession& s) {
         s.begin_planning();
         order(s, {E, E, E});
         drive_out(s);
         // Keeps the queue from being empty, so that a refused IR can be put down to the closed
         // window and not to missing arrows.
         s.enqueue(E);
       }},
      {"waiting at the final stop", window_level(true),
       [](VelmorSession& s) {
         s.begin_planning();
         order(s, {E, E, E, E, E});
         drive_out(s);
       }},
      {"extra order on offer", offer_strip(),
       [](VelmorSession& s) {
         s.begin_planning();
         // Three one-cell orders use up the supply and leave the van at (0, 3), short of the end
         // at (0, 5), which brings up the offer.
         for (int i = 0; i < 3; ++i) {
           order(s, {E});
           drive_out(s);
         }
       }},
      {"won", strip_level(3),
       [](VelmorSession& s) {
         s.begin_planning();
         order(s, {E, E});
         drive_out(s);
       }},
  };
}

// check() has to predict the answer of apply() without changing the session, and a refused move
// has to leave the queue, the orders and the extra order as they were.
TEST(SessionMoveEntry, EachMoveInEachSituation) {
  const SessionMove queue_east = SessionMove::queue(0, E);
  const SessionMove queue_diagonal = SessionMove::queue(0, {1, 1});
  const SessionMove undo = SessionMove::of(0, Op::UNDO);
  const SessionMove clear = SessionMove::of(0, Op::CLEAR);
  const SessionMove go = SessionMove::of(0, Op::GO);
  const SessionMove finish = SessionMove::of(0, Op::FINISH);
  const SessionMove accept = SessionMove::of(0, Op::ACCEPT_EXTRA);
  struct Case {
    const char* situation;
    SessionMove move;
    MoveRefusal refusal;
  };
  const Case cases[] = {
      {"preview", queue_east, R::WRONG_PHASE},
      {"preview", go, R::WRONG_PHASE},
      {"planning, empty queue", queue_east, R::NONE},
      {"planning, empty queue", queue_diagonal, R::NOT_A_STEP},
      {"planning, empty queue", undo, R::EMPTY_QUEUE},
      {"planning, empty queue", clear, R::EMPTY_QUEUE},
      {"planning, empty queue", go, R::EMPTY_QUEUE},
      {"planning, empty queue", finish, R::NOT_WON},
      {"planning, empty queue", accept, R::WRONG_PHASE},
      {"planning, one arrow", undo, R::NONE},
      {"planning, one arrow", clear, R::NONE},
      {"planning, one arrow", go, R::NONE},
      {"paused, one arrow", queue_east, R::PAUSED},
      {"paused, one arrow", go, R::PAUSED},
      {"paused, one arrow", undo, R::NONE},
      {"paused, one arrow", clear, R::NONE},
      {"driving", queue_east, R::WRONG_PHASE},
      {"driving", go, R::WRONG_PHASE},
      {"queue full", queue_east, R::QUEUE_FULL},
      {"order limit reached", queue_east, R::ORDER_LIMIT},
      {"order limit reached", go, R::NONE},
      {"waiting at B", queue_east, R::NONE},
      {"waiting at B", go, R::WAITING_FOR_WINDOW},
      {"waiting at the final stop", queue_east, R::AT_FINAL_STOP},
      {"extra order on offer", queue_east, R::WRONG_PHASE},
      {"extra order on offer", accept, R::NONE},
      {"won", queue_east, R::ATTEMPT_OVER},
      {"won", go, R::ATTEMPT_OVER},
      {"won", accept, R::ATTEMPT_OVER},
      {"won", finish, R::NONE},
  };
  // Held in a local because the pointers taken below point into it.
  const std::vector<Situation> all = situations();
  for (const Case& c : cases) {
    const Situation* situation = nullptr;
    for (const Situation& s : all) {
      if (std::string(s.name) == c.situation) situation = &s;
    }
    ASSERT_NE(situation, nullptr) << c.situation;
    const std::string name = std::string(c.situation) + " / " + c.move.to_json().dump();

    // A new session for each case, since apply() changes it. The true permits the extra order,
    // which the accepting case needs.
    VelmorSession s(situation->level, true);
    situation->reach(s);
    const size_t queued = s.queue().size();
    const int orders = s.orders_left();
    EXPECT_EQ(s.check(c.move).refusal, c.refusal) << name;
    if (c.move.op == Op::GO) {
      EXPECT_EQ(s.can_execute_order(), c.refusal == R::NONE) << name;
    }
    EXPECT_EQ(s.apply(c.move).refusal, c.refusal) << name;

    // What the operation did agrees with the answer.
    const bool taken = c.refusal == R::NONE;
    switch (c.move.op) {
      case Op::QUEUE:
        EXPECT_EQ(s.queue().size(), queued + (taken ? 1 : 0)) << name;
        break;
      case Op::UNDO:
        // One is subtracted just for a taken undo; on an empty queue the unsigned size would wrap
        // around.
        EXPECT_EQ(s.queue().size(), taken ? queued - 1 : queued) << name;
        break;
      case Op::CLEAR:
        // Holds for both answers: a taken clear empties the queue, and the refused one in the
        // table starts with an empty queue.
        EXPECT_EQ(s.queue().empty(), true) << name;
        break;
      case Op::GO:
        EXPECT_EQ(s.orders_left(), taken ? orders - 1 : orders) << name;
        break;
      case Op::ACCEPT_EXTRA:
        EXPECT_EQ(s.used_ir_continue(), taken) << name;
        break;
      case Op::FINISH:
        break;
    }
  }
}

// A refused IR replaces the feedback and notifies once. The log is attached after
// begin_planning(), so that notification is the first one counted, and the refused diagonal leaves
// the count at 1.
TEST(SessionMoveEntry, ARefusedGoStillExplainsItself) {
  VelmorSession s(strip_level(4));
  s.begin_planning();
  NotificationLog log(s);
  EXPECT_EQ(s.apply(SessionMove::of(0, Op::GO)).refusal, R::EMPTY_QUEUE);
  EXPECT_EQ(s.feedback(), "Escolha pelo menos uma seta antes de pressionar IR.");
  EXPECT_EQ(log.count("changed"), 1);
  // A queued diagonal is refused silently, as the operation refuses it.
  EXPECT_EQ(s.apply(SessionMove::queue(0, {1, 1})).refusal, R::NOT_A_STEP);
  EXPECT_EQ(log.count("changed"), 1);
}

// The recorder passes each move to the session and keeps the ones taken, stamped with the
// session's tick. Six attempts leave two events here: the arrow [2, 0, 0, 1] and the order [2, 3].
TEST(MoveRecording, KeepsWhatTheSessionTookAtItsTicks) {
  VelmorSession s(offer_strip(), true);
  s.begin_planning();
  MoveRecorder recorder;
  s.advance_sim(2);
  EXPECT_TRUE(recorder.apply(s, Op::QUEUE, E).taken());
  EXPECT_EQ(recorder.apply(s, Op::QUEUE, {0, 2}).refusal, R::NOT_A_STEP);
  EXPECT_EQ(recorder.apply(s, Op::ACCEPT_EXTRA).refusal, R::WRONG_PHASE);
  EXPECT_TRUE(recorder.apply(s, Op::GO).taken());
  EXPECT_EQ(recorder.apply(s, Op::GO).refusal, R::WRONG_PHASE);  // already driving
  drive_out(s);
  EXPECT_EQ(recorder.apply(s, Op::UNDO).refusal, R::EMPTY_QUEUE);
  EXPECT_EQ(recorder.events(), Json::parse("[[2, 0, 0, 1], [2, 3]]"));

  // The record replays to the same attempt.
  VelmorSession again(offer_strip(), true);
  again.begin_planning();
  // A record of taken moves should replay without a refusal, so STOP turns one into a failure. The
  // replay ends with the order on tick 2, and the drive must still be run before the results are
  // compared.
  EXPECT_TRUE(replay_moves(again, recorder.events(), OnRefusal::STOP).complete());
  drive_out(again);
  EXPECT_EQ(again.sim_tick(), s.sim_tick());
  EXPECT_EQ(again.position(), s.position());
  EXPECT_EQ(again.score(), s.score());
}

// stopped_at is the index of the event that went wrong, or the number of events when none did.
// GO_ON passes over a refused move, but not over a malformed event or a tick that cannot be
// reached.
TEST(MoveRecording, ReplayStopsWhereTheEventsGoWrong) {
  struct Case {
    const char* name;
    const char* events;
    OnRefusal on_refusal;
    size_t stopped_at;
    bool malformed;
    MoveRefusal refusal;
  };
  // Two E win on this strip after eight ticks. Ordered at tick 1, the win and the accepted finish
  // fall on 9. Ordered at tick 0, the win falls on 8 and the simulation stops there, so the event
  // at 9 is out of reach.
  const Case cases[] = {
      {"all taken", "[[0, 0, 0, 1], [0, 0, 0, 1], [1, 3], [9, 4]]", OnRefusal::STOP, 4, false,
       R::NONE},
      {"a refused undo stops", "[[0, 1], [0, 0, 0, 1]]", OnRefusal::STOP, 0, false, R::EMPTY_QUEUE},
      {"or is passed over", "[[0, 1], [0, 0, 0, 1]]", OnRefusal::GO_ON, 2, false, R::NONE},
      {"a finish before the win", "[[0, 4]]", OnRefusal::STOP, 0, false, R::NOT_WON},
      {"a tick after the attempt ended", "[[0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [8, 4], [9, 4]]",
       OnRefusal::GO_ON, 4, false, R::TICK_NOT_REACHED},
      {"a tick gone by", "[[5, 0, 0, 1], [4, 3]]", OnRefusal::GO_ON, 1, false, R::TICK_NOT_REACHED},
      {"not a move", "[[0, 0, 0, 1], [0, 0, 1, 1]]", OnRefusal::GO_ON, 1, true, R::NONE},
  };
  for (const Case& c : cases) {
    VelmorSession s(strip_level(3));
    s.begin_planning();
    const MovesReplayed r = replay_moves(s, Json::parse(c.events), c.on_refusal);
    EXPECT_EQ(r.stopped_at, c.stopped_at) << c.name;
    // A malformed event has its own flag and leaves the refusal at NONE, because there was no move
    // to put to the session.
    EXPECT_EQ(r.malformed, c.malformed) << c.name;
    EXPECT_EQ(r.refused.refusal, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace velmor

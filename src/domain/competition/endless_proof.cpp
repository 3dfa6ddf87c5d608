/*
 * Scores an endless run by simulating it again from its seed and input events, so the result comes
 * from the replay and no score in the payload is read. The seed, layout version and event list are
 * checked before a run is started, and then each event is checked just before it is applied. The
 * first failed check ends the work with an error code. The run's loss_reason links the two halves:
 * it must stay empty until the last event has done its work, and be set after it.
 */
#include "domain/competition/endless_proof.h"

#include "domain/competition/proof_input.h"
#include "domain/endless/endless_generator.h"
#include "domain/endless/endless_run.h"

namespace velmor {

Json EndlessProof::invalid(const std::string& reason) {
  return Json{{"ok", false}, {"error", reason}};
}

Json EndlessProof::verify(const Json& payload) {
  if (!payload.is_object()) return invalid("invalid_payload");

  auto seed_it = payload.find("seed");
  if (seed_it == payload.end() || !ProofInput::integer_between(*seed_it, MIN_SEED, MAX_SEED)) {
    return invalid("invalid_seed");
  }
  const int64_t seed = ProofInput::whole(*seed_it);

  // A record without the key is judged as layout 3; a key that is present must pass both the range
  // check and the generator's own list.
  int64_t version = DEFAULT_LAYOUT_VERSION;
  auto version_it = payload.find("layout_version");
  if (version_it != payload.end()) {
    if (!ProofInput::integer_between(*version_it, 3, 7)) return invalid("invalid_layout_version");
    version = ProofInput::whole(*version_it);
  }
  if (!EndlessGenerator::is_official_version(version)) return invalid("invalid_layout_version");

  auto events_it = payload.find("events");
  if (events_it == payload.end() || !events_it->is_array() || events_it->empty() ||
      static_cast<int64_t>(events_it->size()) > MAX_EVENTS) {
    return invalid("invalid_events");
  }

  // A missing, non-string or unknown board is not refused: the run is then replayed as the regular
  // one.
  bool continuous = false;
  auto board_it = payload.find("board");
  if (board_it != payload.end() && board_it->is_string()) {
    continuous = board_it->get<std::string>() == CONTINUOUS_BOARD;
  }

  EndlessRun run;
  run.start(seed, continuous, false, false, version >= EndlessGenerator::CIRCUIT_VERSION,
            version >= EndlessGenerator::FUEL_VERSION);

  int64_t steps = 0;
  int64_t duration_us = 0;
  for (const Json& event : *events_it) {
    if (!run.loss_reason.empty()) return invalid("trailing_events");
    if (!event.is_array() || event.empty() || !ProofInput::integer_between(event[0], 0, 4)) {
      return invalid("invalid_event");
    }
    const int64_t kind = ProofInput::whole(event[0]);
    const size_t size = event.size();
    switch (kind) {
      case 0: {
        if (size != 2 && size != 3) return invalid("invalid_event");
        if (!ProofInput::integer_between(event[1], 0, MAX_TICK_US)) return invalid("invalid_event");
        int64_t repeats = 1;
        if (size == 3) {
          if (!ProofInput::integer_between(event[2], 1, MAX_TICK_REPEATS)) {
            return invalid("invalid_event");
          }
          repeats = ProofInput::whole(event[2]);
        }
        const int64_t step_us = ProofInput::whole(event[1]);
        // Both totals are checked before any tick runs, so an oversized event costs no simulation.
        // Sixty events of 250000 us repeated 120 times reach exactly 1800000000 us and pass; one
        // more positive step gives time_limit.
        steps += repeats;
        if (steps > MAX_TICKS) return invalid("tick_limit");
        duration_us += step_us * repeats;
        if (duration_us > MAX_DURATION_US) return invalid("time_limit");
        // The same expression the journal uses, so both feed the run bit-identical steps.
        const double step = static_cast<double>(step_us) / 1000000.0;
        for (int64_t k = 0; k < repeats; ++k) {
          // A loss on repeat 5 of 8 refuses the record: the repeats must end on the losing tick.
          if (!run.loss_reason.empty()) return invalid("trailing_events");
          run.tick(step);
        }
        break;
      }
      case 1: {
        if (size != 3 || !ProofInput::integer_between(event[1], -1, 1) ||
            !ProofInput::integer_between(event[2], -1, 1)) {
          return invalid("invalid_event");
        }
        const int lane = static_cast<int>(ProofInput::whole(event[1]));
        const int row = static_cast<int>(ProofInput::whole(event[2]));
        // Exactly one axis may move: (0, -1) sums to 1 and passes, while (0, 0) and (1, 1) do not.
        if ((lane < 0 ? -lane : lane) + (row < 0 ? -row : row) != 1)
          return invalid("invalid_event");
        if (!run.queue({lane, row})) return invalid("illegal_input");
        break;
      }
      case 2:
        if (size != 1) return invalid("invalid_event");
        if (run.commands.empty()) return invalid("illegal_input");
        run.undo();
        break;
      case 3:
        if (size != 1) return invalid("invalid_event");
        if (!run.launch()) return invalid("illegal_input");
        break;
      // Only kind 4 gets here, since the range check above the switch refuses the rest.
      default:
        if (size != 1) return invalid("invalid_event");
        if (run.continuous || !run.driving) return invalid("illegal_input");
        run.brake();
        break;
    }
  }
  if (run.loss_reason.empty()) return invalid("incomplete");
  return Json{{"ok", true}, {"score", run.score}, {"deliveries", run.checkpoints}};
}

}  // namespace velmor

#include "domain/competition/ranked_journal.h"

#include <algorithm>
#include <string>

#include "domain/endless/endless_run.h"

namespace velmor {

void RankedJournal::record(const Event& event) {
  if (valid && events.size() < MAX_EVENTS) {
    events.push_back(event);
  } else {
    valid = false;
  }
}

bool RankedJournal::advance(EndlessRun& run, double delta) {
  accumulator += std::clamp(delta, 0.0, MAX_FRAME);
  bool changed = false;
  std::string latest;
  while (accumulator >= STEP && run.loss_reason.empty()) {
    accumulator -= STEP;
    ticks += 1;
    if (ticks > MAX_TICKS) valid = false;
    if (valid) {
      if (!events.empty() && events.back().size() == 3 && events.back()[0] == KIND_TIME &&
          events.back()[2] < REPEAT_LIMIT) {
        events.back()[2] += 1;
      } else {
        record({KIND_TIME, STEP_US, 1});
      }
    }
    // The step is written before the run takes it, so the losing step is the list's last.
    if (run.tick(STEP)) changed = true;
    if (!run.last_event.empty()) latest = run.last_event;
  }
  // The run clears its event every step; keep the newest one of this frame visible.
  if (changed && !latest.empty()) run.last_event = latest;
  return changed;
}

Json RankedJournal::events_json() const {
  Json out = Json::array();
  for (const auto& event : events) out.push_back(event);
  return out;
}

}  // namespace velmor

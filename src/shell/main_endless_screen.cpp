/*
 * Makes an EndlessPilot for each opening, sets it up for a ranked ticket or a weekly route, and
 * places it among the layer's children. The layer owns the node while _pilot refers to it, and the
 * pilot's signals carry results back to the caller. A pilot queued for deletion counts as closed
 * in open and is_open, so a new one can open before the old one is gone.
 */
#include "main_endless_screen.h"

#include "presentation/endless/endless_pilot.h"

namespace velmor {

SceneEndless::SceneEndless(ui::Control& layer, ui::Control& below, AudioDirector* director,
                           const DeviceQueries& device)
    : _layer(layer), _below(below), _director(director), _device(device) {}

SceneEndless::~SceneEndless() = default;

bool SceneEndless::open(const EndlessOpening& opening, std::function<void(bool)> closed) {
  EndlessPilot* open_now = _pilot.get();
  if (open_now && !open_now->is_queued_for_deletion()) return false;
  auto made = std::make_unique<EndlessPilot>();
  made->configure_audio(_director);
  made->set_device_queries(_device);
  if (!opening.ticket.empty()) {
    made->configure_ranked(opening.ticket, opening.controller);
    if (opening.ranked_finished) {
      made->ranked_finished.connect_forever(
          [finished = opening.ranked_finished](std::string run_id, Json events) {
            finished(run_id, events);
          });
    }
  } else {
    made->configure_route(opening.controller, opening.route, opening.continuous, opening.archived);
  }
  EndlessPilot* pilot = made.get();
  // exit_to_home is read when the signal fires, not now; the signal is the pilot's own, so the raw
  // pointer is used while the pilot emits.
  made->closed.connect_forever([pilot, closed] {
    if (closed) closed(pilot->exit_to_home);
  });
  _pilot = _layer.add_child(std::move(made));
  // add_child appends, so the pilot is moved: with the game UI at index 1 it goes to 2, before the
  // later siblings.
  _layer.move_child(pilot, static_cast<size_t>(_below.index() + 1));
  return true;
}

bool SceneEndless::is_open() const {
  EndlessPilot* p = _pilot.get();
  return p && !p->is_queued_for_deletion();
}

void SceneEndless::focus_lost() {
  if (EndlessPilot* p = _pilot.get()) p->application_focus_lost();
}

void SceneEndless::show_ranked_status(const std::string& message) {
  if (EndlessPilot* p = _pilot.get(); p && !p->is_queued_for_deletion())
    p->show_ranked_status(message);
}

std::string SceneEndless::state() const {
  EndlessPilot* p = _pilot.get();
  return p && !p->is_queued_for_deletion() ? p->state : "";
}

bool SceneEndless::continuous() const {
  EndlessPilot* p = _pilot.get();
  return p && p->run.continuous;
}

int64_t SceneEndless::run_serial() const {
  EndlessPilot* p = _pilot.get();
  return p ? p->playtime_serial : 0;
}

}  // namespace velmor

// The endless screen's face: what every input does (direction buttons and keys, map taps, undo,
// go and brake, the key table), the HUD lines and the controls' states after each change, the
// hint line with its transient messages, the run's events as sounds and captions, and the map
// axis that follows the window.
#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/audio/android_haptics.h"
#include "presentation/endless/endless_audio.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_controls.h"
#include "presentation/endless/endless_map_area.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/endless/endless_reward_picker.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/endless/endless_tips.h"
#include "presentation/ui/localization.h"

namespace velmor {

using namespace velmor::ui;
using Action = EndlessControls::Action;

// ---------------------------------------------------------------- inputs

bool EndlessPilot::queue_screen_move(glm::ivec2 step) {
  // Outside play, or while a start is being prepared, the call returns false before it touches the
  // hint, the sounds or the journal.
  if (state != "play" || _preparing) return false;
  // The step is a direction on the screen, but the run and the journal work in the board's own
  // lanes and rows, so it is converted once here and the same cell goes to both.
  const EndlessCell move = board().to_canonical(step);
  _hint_hold = 0.0;
  const bool accepted = run.queue(move);
  // The journal is written only after the run has accepted the move, so a refused step leaves no
  // entry.
  if (accepted) {
    AndroidHaptics::arrow();
    if (_audio) _audio->play_arrow();
    update_engine();
    if (_journal) _journal->record({RankedJournal::KIND_MOVE, move.lane, move.row});
    // A zero hold with empty text lets refresh_hud below write the default hint at once; a message
    // with a hold above zero is left standing.
    set_hint("", 0.0);
  } else {
    cue("queue_rejected");
    set_hint(Localization::text("ENDLESS_ROAD_CLOSED"), ROAD_CLOSED_HOLD);
  }
  refresh_hud();
  return accepted;
}

// Extends the plan by one cell towards the tapped place. The tap is already turned into a board
// cell by cell_at, so unlike a direction button it needs no to_canonical.
void EndlessPilot::tap_map(glm::vec2 point) {
  if (state != "play" || _preparing) return;
  const EndlessCell cell = board().cell_at(point);
  const EndlessCell end = run.endpoint();
  // A tap on the plan's own end is neither a move nor an error: no sound, no message, and a held
  // hint stays.
  if (cell == end) return;
  _hint_hold = 0.0;
  // Only an open neighbour of the plan's end is a move; anything else, a miss included, is
  // refused like a closed road.
  const EndlessCell move = cell - end;
  // With the end at lane 2, row 5, a tap on lane 3, row 5 gives a difference of 1 + 0 = 1 and may
  // be queued, while lane 3, row 6 gives 2 and is refused. MISS is tested by name so that its
  // coordinates are not read as a real cell, and the && below keeps run.queue from seeing anything
  // but a unit step.
  const bool unit = cell != EndlessFrames::MISS && std::abs(move.lane) + std::abs(move.row) == 1;
  const bool accepted = unit && run.queue(move);
  if (accepted) {
    if (_audio) _audio->play_arrow();
    update_engine();
    if (_journal) _journal->record({RankedJournal::KIND_MOVE, move.lane, move.row});
    set_hint("", 0.0);
  } else {
    cue("queue_rejected");
    set_hint(Localization::text("ENDLESS_ROAD_CLOSED"), ROAD_CLOSED_HOLD);
  }
  refresh_hud();
}

void EndlessPilot::undo_move() {
  if (state != "play" || _preparing) return;
  _hint_hold = 0.0;
  // The list is tested before run.undo() changes it, so an undo with nothing queued gets no sound
  // and no journal entry, yet still clears the hint.
  if (!run.commands.empty()) {
    cue("queue_undo");
    if (_journal) _journal->record({RankedJournal::KIND_UNDO});
  }
  run.undo();
  set_hint("", 0.0);
  refresh_hud();
}

// One control with two meanings: it brakes a driving run and launches a standing one. In
// continuous mode it does nothing, and refresh_hud hides its button.
void EndlessPilot::go() {
  if (state != "play" || _preparing || _continuous) return;
  if (run.driving) {
    run.brake();
    cue("brake");
    if (_journal) _journal->record({RankedJournal::KIND_BRAKE});
    set_hint(Localization::text("ENDLESS_BRAKE_HINT"), BRAKE_HOLD);
    refresh_hud();
    return;
  }
  // A refused launch ends here, before the sound and the journal, so KIND_GO stands only for a
  // real start.
  if (!run.launch()) return;
  if (!_archived) AndroidHaptics::pulse(false);
  if (_audio) _audio->play_launch();
  update_engine();
  if (_journal) _journal->record({RankedJournal::KIND_GO});
  _hint_hold = 0.0;
  set_hint("", 0.0);
  refresh_hud();
}

// ---------------------------------------------------------------- keys

void EndlessPilot::input(const InputEvent& event) {
  // Losing the focus is handled ahead of the other tests, so it gets through even when the screen
  // is closing or hidden.
  if (event.type == InputEventType::FOCUS_OUT) {
    application_focus_lost();
    return;
  }
  if (event.type != InputEventType::KEY || _closing || !is_visible_in_tree()) return;
  UiRoot* root = ui_root();
  // The leave question answers its own keys.
  if (root && root->top_popup()) return;
  // Space and Enter press a focused help opener or home button; every other key of the table
  // is the screen's before the UI would move the focus with it.
  const bool accept =
      event.key == Key::SPACE || event.key == Key::ENTER || event.key == Key::KP_ENTER;
  // Only a visible focus inside this screen counts. A control focused elsewhere does not take
  // Space or Enter away from the key table.
  Control* focus = root ? root->focus_owner() : nullptr;
  const bool focus_here = focus && focus->is_visible_in_tree() && is_ancestor_of(focus);
  if (accept && focus_here) return;
  // The seed field types its own keys (Backspace, the letters, the arrows); Escape still leaves.
  if (focus_here && focus->wants_text_input() && event.key != Key::ESCAPE) return;
  handle_key(event);
}

// The state decides who reads the key: preparation and open tips swallow every key, the reward
// state knows only its choice keys, and the rest goes through the action table. A key with no use
// in the present state is left unhandled for others.
void EndlessPilot::handle_key(const InputEvent& event) {
  SceneTree* t = tree();
  auto consume = [t] {
    if (t) t->set_input_as_handled();
  };
  // Releases and auto-repeats are taken but do nothing.
  const bool press = event.pressed && !event.echo;
  if (_preparing || _tips) {
    // Escape closes open tips; during preparation alone it is swallowed like the other keys.
    if (_tips && press && event.key == Key::ESCAPE) close_tips();
    consume();
    return;
  }
  // This branch returns in every case, so the action table, and with it pausing by key, is not
  // reached while a reward is being chosen.
  if (state == "reward") {
    const int index = EndlessControls::reward_index(event.key);
    if (index < 0) return;
    consume();
    if (press) {
      // The picker may already be gone; the key is then still consumed and nothing is chosen.
      if (EndlessRewardPicker* picker = _picker.get()) picker->select_index(index);
    }
    return;
  }
  const Action action = EndlessControls::action_for(event.key);
  if (action == Action::NONE) return;
  consume();
  if (!press) return;
  switch (action) {
    case Action::LEFT:
    case Action::RIGHT:
    case Action::UP:
    case Action::DOWN:
      if (state == "play") queue_screen_move(EndlessControls::screen_step(action));
      break;
    case Action::UNDO:
      undo_move();
      break;
    case Action::GO:
      // The same key starts a run from the chooser and launches or brakes during play; in other
      // states go() returns by itself.
      if (state == "choose") {
        request_start();
      } else {
        go();
      }
      break;
    case Action::ESCAPE:
      // Before and after a run Escape leaves the screen; in between it goes to the pause toggle.
      if (state == "choose" || state == "result") {
        request_close();
      } else {
        toggle_pause();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- the hint line

void EndlessPilot::set_hint(const std::string& text, double hold) {
  // While the hold is above zero refresh_hud does not replace the text. The text also becomes the
  // tooltip, as the line may be cut short.
  _hint_hold = hold;
  EndlessPilotView::set_line(*_view.hint, text, false, true);
}

std::string EndlessPilot::hint_text() const { return _view.hint->text(); }

void EndlessPilot::report_event(bool lost_now) {
  // A run just lost gets no event sound here, since show_result plays its own, but the summary
  // below is written in both cases.
  if (!lost_now && _audio) {
    const std::string event = EndlessTexts::sounding_event(run);
    if (event == "delivery") {
      _audio->play_cue("delivery");
    } else if (event == "parcel") {
      _audio->play_cue("parcel");
    } else if (event == "pothole") {
      _audio->play_cue("pothole");
    } else if (event == "barricade" || event == "traffic") {
      _audio->play_collision();
    } else if (event == "shield") {
      _audio->play_cue("shield_block");
    } else if (event == "fuel") {
      _audio->play_pickup("fuel");
    } else if (event == "time") {
      _audio->play_pickup("clock");
    }
  }
  set_hint(EndlessTexts::summary(run), EndlessTexts::summary_hold(run));
}

// ---------------------------------------------------------------- the HUD

void EndlessPilot::update_timer_line() {
  EndlessPilotView::set_line(*_view.timer, EndlessTexts::timer(run),
                             EndlessTexts::timer_warning(run));
}

void EndlessPilot::refresh_hud() {
  // The view's pointers are filled when it is built, so an earlier call has nothing to write to.
  if (!_built) return;
  const bool play = state == "play";
  const bool choose = state == "choose";
  EndlessPilotView::set_line(*_view.status, choose
                                                ? EndlessTexts::seed(_seed)
                                                : EndlessTexts::status(run.score, run.checkpoints));
  // On the chooser only the status line, showing the seed, is written; the lines about the run are
  // not touched.
  if (!choose) {
    EndlessPilotView::set_line(*_view.fuel, EndlessTexts::fuel(run),
                               EndlessTexts::fuel_warning(run), true);
    update_timer_line();
    // The radar is searched again only when what it depends on changed.
    const std::string key = std::to_string(run.cell.lane) + ":" + std::to_string(run.cell.row) +
                            ":" + std::to_string(run.graph_revision) + ":" +
                            std::to_string(run.features_revision) + ":" +
                            std::to_string(run.checkpoints);
    // At lane 3, row 12, graph revision 4, features revision 7 and 2 checkpoints the key is
    // "3:12:4:7:2". The colons keep lane 1, row 23 apart from lane 12, row 3.
    if (key != _radar_key) {
      _radar_key = key;
      EndlessPilotView::set_line(*_view.radar, EndlessTexts::radar(run.nearest_pickups()), false,
                                 true);
    }
    EndlessPilotView::set_line(
        *_view.queue, EndlessTexts::queue(run.commands, board().horizontal()), false, true);
    // The default hint needs both play and an expired hold, so a pause leaves the last message in
    // place.
    if (play && _hint_hold <= 0.0)
      EndlessPilotView::set_line(*_view.hint, EndlessTexts::default_hint(run), false, true);
  }

  const bool ready = play && !_preparing;
  for (Button* b : _view.directions)
    if (b) b->set_disabled(!ready);
  _view.undo->set_disabled(!ready || run.commands.empty());
  _view.go->set_visible(!_continuous);
  _view.go->set_text(run.driving ? "ENDLESS_STOP" : "IR");
  // While driving the button brakes, so it works even with an empty queue; at rest it needs at
  // least one queued move to launch.
  _view.go->set_disabled(!ready || (!run.driving && run.commands.empty()));
  _view.pause->set_disabled(!(state == "play" || state == "paused"));
  EndlessBoard& b = board();
  b.floating_pad = false;
  b.set_planning(play);
  b.set_plan(run.plan_cells());
}

// ---------------------------------------------------------------- the map axis

void EndlessPilot::apply_axis() {
  if (!_built) return;
  const bool horizontal = horizontal_axis();
  const bool live = state == "play" || state == "paused" || state == "reward";
  // The layout is applied in every state, but the board is turned only in a live one. The last
  // argument also keeps the hint's wrapping from following the axis on the chooser and the result.
  _view.apply_layout(size(), horizontal, live);
  if (!live) return;
  EndlessBoard& b = board();
  // After a turn, taps begun under the old axis no longer fit the map and are dropped. The HUD is
  // refreshed because the queue line is written for the board's current axis.
  if (b.set_horizontal(horizontal)) {
    _view.map->reset_taps();
    b.update_pose(run.position_in_cells(), run.cell - run.previous_cell, 0.0);
    refresh_hud();
  }
}

}  // namespace velmor

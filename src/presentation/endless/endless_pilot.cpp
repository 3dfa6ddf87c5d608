// The endless screen's configuration, states and run flow: the chooser, the start routine and
// the staging of a run, the per-frame loop, pause, help, reinforcements, the result, retry and
// closing. Its controls, keys, taps and HUD lines are in endless_pilot_hud.cpp.
#include "presentation/endless/endless_pilot.h"

#include <algorithm>

#include "domain/competition/proof_input.h"
#include "domain/endless/endless_generator.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/core/user_args.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "persistence/endless_record.h"
#include "presentation/audio/android_haptics.h"
#include "presentation/competition/competition_score_attempt.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/endless/endless_audio.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_map_area.h"
#include "presentation/endless/endless_modifier_picker.h"
#include "presentation/endless/endless_reward_picker.h"
#include "presentation/endless/endless_seed_picker.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/endless/endless_tips.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The key is translated first and the arguments are filled into the result, so placeholders belong
// in the translated text, not in the key.
std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

}  // namespace

// The handlers are matched to the fields of Handlers by position alone. Most share one signature,
// so two entries in the wrong order would still compile and wire a button to the wrong action. The
// two open_tips entries differ only in the card they serve: false for the chooser, true for the
// pause card.
EndlessPilot::EndlessPilot()
    : Control(std::string(NODE_NAME)),
      _view(*this, EndlessPilotView::Handlers{
                       [this] { request_close(); },
                       [this] { toggle_pause(); },
                       [this] { undo_move(); },
                       [this] { go(); },
                       [this](glm::ivec2 step) { queue_screen_move(step); },
                       [this] { request_start(); },
                       [this] { open_tips(false); },
                       [this] { request_free_practice(); },
                       [this] { request_circuit_preview(); },
                       [this] { open_tips(true); },
                       [this] { toggle_pause(); },
                       [this] { request_home(); },
                       [this] { retry(); },
                       [this] { open_challenge(); },
                       [this] { open_share(); },
                   }) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
}

// Defined here because the header only forward-declares EndlessAudio, and destroying the
// unique_ptr that holds it needs the complete type.
EndlessPilot::~EndlessPilot() = default;

// ---------------------------------------------------------------- configuration

void EndlessPilot::configure_audio(AudioDirector* director) {
  // A null director leaves the link null. The uses of _audio in this file test for that, so the
  // screen then runs without sound.
  _audio = director ? endless_audio_link(*director) : nullptr;
}

void EndlessPilot::configure_audio(std::unique_ptr<EndlessAudio> audio) {
  _audio = std::move(audio);
}

// A route that is not an object becomes an empty one, which later code reads as "no route". The
// classic variant takes "seed" or 642817. The continuous one takes 287604 without a route; with
// one it prefers "seed_continuous", then "seed", then 642817. A continuous route holding only a
// seed of 5 is therefore played on 5.
void EndlessPilot::configure_route(Competition* controller, const Json& route, bool continuous,
                                   bool archived) {
  _competition = controller;
  _route = route.is_object() ? route : Json::object();
  _continuous = continuous;
  _archived = archived;
  if (!_continuous) {
    _seed = json::get_int(_route, "seed", DEFAULT_SEED);
  } else if (_route.empty()) {
    _seed = DEFAULT_CONTINUOUS_SEED;
  } else {
    _seed = json::get_int(_route, "seed_continuous", json::get_int(_route, "seed", DEFAULT_SEED));
  }
  _layout_version = json::get_int(_route, "layout_version", EndlessGenerator::VERSION);
}

// Drops any route set earlier, so a ranked run depends on its ticket alone. The ticket's seed and
// variant are not read here but in enter_tree(), where a bad seed can also be refused.
void EndlessPilot::configure_ranked(const Json& ticket, Competition* controller) {
  _competition = controller;
  _ticket = ticket.is_object() ? ticket : Json::object();
  _route = Json::object();
  _layout_version = json::get_int(_ticket, "layout_version", EndlessGenerator::VERSION);
}

std::optional<int64_t> EndlessPilot::ticket_seed(const Json& ticket) {
  if (!ticket.is_object()) return std::nullopt;
  auto it = ticket.find("seed");
  if (it == ticket.end() || !ProofInput::integer_between(*it, MIN_TICKET_SEED, MAX_TICKET_SEED))
    return std::nullopt;
  // Converted only after the range check has passed: 99999 gives nothing, 100000 is returned as it
  // is.
  return ProofInput::whole(*it);
}

// True when the seed was given to the player rather than chosen. The archived flag counts by
// itself because retry() empties a ranked ticket and sets that flag, and the layout must go on
// counting as shared.
bool EndlessPilot::shared_layout() const { return !_route.empty() || ranked() || _archived; }

// Asked at two moments, when stage_run() reads the old record and when request_close() stores the
// score, so the flags behind it must not change in the middle of a run.
bool EndlessPilot::keeps_personal_records() const {
  return !ranked() && !_free_practice && !_archived && !_closed_before_start;
}

EndlessBoard& EndlessPilot::board() { return _view.map->board(); }
EndlessTips* EndlessPilot::tips() const { return _tips.get(); }
EndlessRewardPicker* EndlessPilot::picker() const { return _picker.get(); }
PreparationCover* EndlessPilot::cover() const { return _cover.get(); }

// The clock counts seconds, so 12.5 becomes 12500. Outside the tree there is no clock and the
// answer is 0.
int64_t EndlessPilot::now_ms() const {
  SceneTree* t = tree();
  return t ? static_cast<int64_t>(t->clock_now(Clock::REAL) * 1000.0) : 0;
}

// ---------------------------------------------------------------- life

void EndlessPilot::enter_tree() {
  // Entering the tree a second time must not build the controls or connect the signals again.
  if (_built) return;
  _built = true;
  if (!_device) _device = &desktop_device_queries();
  if (ranked()) {
    // The seed the verifier will replay: a ticket without a valid one is refused here rather
    // than played on a seed the server must later turn down.
    if (std::optional<int64_t> seed = ticket_seed(_ticket)) {
      _seed = *seed;
    } else {
      _ticket_refused = true;
      log::warning("Endless screen: ranked ticket refused, its seed is missing or invalid.");
    }
    // The ticket's board decides the variant and overrides what was configured; any other text, or
    // none, means the classic one.
    _continuous = json::get_text(_ticket, "board") == "endless_continuous";
  }
  _view.build();
  // The condition reads the live state whenever it is called, so it turns false in pause, reward,
  // result and preparation without anyone having to reset it.
  _view.map->accepting = [this] { return state == "play" && !_preparing; };
  _view.map->tapped.connect_forever([this](glm::vec2 point) { tap_map(point); });
  if (!picker_factory) picker_factory = [] { return std::make_unique<ModifierPicker>(); };
  {
    // A factory may return null. The screen then works without a picker, and show_reward() logs
    // that once.
    if (std::unique_ptr<EndlessRewardPicker> made = picker_factory()) {
      made->set_visible(false);
      made->set_anchors_preset(LayoutPreset::FULL_RECT);
      made->selected.connect_forever([this](std::string id) { choose_reinforcement(id); });
      _picker = _view.overlay_layer->add_child(std::move(made));
    }
  }
  // Needs the final seed and the refusal flag from the ranked branch above, and has to precede
  // show_chooser(), which lays out the finished card.
  place_seed_picker();
  apply_safe_margins();
  show_chooser();
}

void EndlessPilot::resized_hook() {
  // A resize can arrive before enter_tree() has built the controls that both calls below work on.
  if (!_built) return;
  apply_safe_margins();
  apply_axis();
}

// Works out the left, top, right and bottom margins in that order. On Android each border outside
// the safe area is scaled from screen to window pixels, rounded up and given 5 more. With a window
// 1200 wide on a screen of 2400 the scale is 0.5, so a left border of 101 gives 50.5, then 51,
// then 56. SAFE_MARGIN stays the least value.
void EndlessPilot::apply_safe_margins() {
  float sides[4] = {EndlessPilotView::SAFE_MARGIN, EndlessPilotView::SAFE_MARGIN,
                    EndlessPilotView::SAFE_MARGIN, EndlessPilotView::SAFE_MARGIN};
  if (_device && _device->is_android()) {
    const SafeArea safe = _device->safe_area();
    const glm::ivec2 screen = _device->screen_size();
    // Sizes of zero mean the device gave no usable answer; skipping them keeps the plain margins
    // and avoids a division by zero.
    if (screen.x > 0 && screen.y > 0 && safe.width > 0 && safe.height > 0) {
      const float to_window = size().x / static_cast<float>(screen.x);
      const float border[4] = {static_cast<float>(safe.x), static_cast<float>(safe.y),
                               static_cast<float>(screen.x - safe.x - safe.width),
                               static_cast<float>(screen.y - safe.y - safe.height)};
      for (int i = 0; i < 4; ++i)
        sides[i] = std::max(EndlessPilotView::SAFE_MARGIN,
                            std::ceil(std::max(0.0f, border[i]) * to_window) + 5.0f);
    }
  }
  _view.set_safe_margins(sides[0], sides[1], sides[2], sides[3]);
}

// A square window counts as vertical.
bool EndlessPilot::horizontal_axis() const { return size().x > size().y; }

// ---------------------------------------------------------------- the chooser

EndlessSeedPicker* EndlessPilot::seed_picker() const { return _seed_picker.get(); }

void EndlessPilot::place_seed_picker() {
  // Only a local run plays a seed of the player's choosing; a route's or a ticket's seed is the
  // one the leaderboard knows.
  if (shared_layout() || _ticket_refused) return;
  auto made = std::make_unique<EndlessSeedPicker>();
  // Set before seed_changed is connected, so filling in the first seed cannot come back through
  // the handler below.
  made->set_practice_seed(_seed, false);
  // Like every button of this screen they leave the keys to steering; only the field types.
  made->choice()->set_focus_mode(ui::FocusMode::NONE);
  made->reroll()->set_focus_mode(ui::FocusMode::NONE);
  made->seed_changed.connect_forever([this](int64_t seed) {
    // start_routine() may wait several frames before stage_run() reads _seed, so a change arriving
    // in between is ignored.
    if (state != "choose" || _preparing) return;
    _seed = seed;
    // Mirrors the test in request_start(), which refuses a seed of zero or less.
    _view.chooser.start->set_disabled(seed <= 0);
    refresh_hud();
  });
  made->submitted.connect_forever([this] { request_start(); });
  _seed_picker = _view.chooser.box->add_child(std::move(made));
  _view.chooser.box->move_child(_seed_picker.get(), 2);
}

void EndlessPilot::show_chooser() {
  state = "choose";
  auto& c = _view.chooser;
  c.heading->set_text(
      Localization::text(_continuous ? "ENDLESS_MODE_CONTINUOUS" : "ENDLESS_WEEKLY_REGULAR"));
  // The first match wins: a local preview outranks an archived route, which outranks an active
  // one. The hint further down has its own order, with a refused ticket first.
  std::string note = "ENDLESS_WEEKLY_UNAVAILABLE";
  if (json::get_bool(_route, "local_preview")) {
    note = "ENDLESS_EDITOR_LOCAL";
  } else if (_archived) {
    note = "ENDLESS_WEEKLY_REPLAY_NOTE";
  } else if (!_route.empty() || ranked()) {
    note = "ENDLESS_WEEKLY_ACTIVE";
  }
  c.route_note->set_text(Localization::text(note));
  const bool practice_offered = !_route.empty() && !_archived && !ranked();
  c.free_practice->set_visible(practice_offered);
  c.free_practice_note->set_visible(practice_offered);
  c.free_practice_note->set_text(Localization::text("ENDLESS_WEEKLY_PRACTICE_NOTE"));
  // From CIRCUIT_VERSION on, stage_run() turns circuits on by itself, so the preview is offered
  // only for older layouts.
  c.circuit_preview->set_visible(!_archived && !ranked() &&
                                 _layout_version < EndlessGenerator::CIRCUIT_VERSION);
  c.start->set_disabled(_ticket_refused || _seed <= 0);
  _view.show_card(EndlessPilotView::Card::CHOOSER);
  _view.show_lines(EndlessPilotView::Lines::CHOOSER);
  apply_axis();
  std::string hint;
  if (_ticket_refused) {
    hint = std::string(TICKET_REFUSED);
  } else if (json::get_bool(_route, "local_preview")) {
    hint = "ENDLESS_EDITOR_LOCAL";
  } else if (ranked()) {
    hint = "COMP_RANKED_HINT";
  } else if (!_route.empty() && !_archived) {
    hint = "ENDLESS_SCOREBOARD_SEED_HINT";
  } else {
    hint = _continuous ? "ENDLESS_CONTINUOUS_HELP" : "ENDLESS_CHOOSE_HINT";
  }
  EndlessPilotView::set_line(*_view.hint, Localization::text(hint), _ticket_refused, true);
  refresh_hud();
}

void EndlessPilot::request_start() {
  // The start button, the seed field and both practice requests all pass through this test, so a
  // double click or a click during closing starts nothing.
  if (state != "choose" || _preparing || _ticket_refused || _closing || _seed <= 0) return;
  if (SceneTree* t = tree()) t->start(start_routine(), this);
}

void EndlessPilot::request_free_practice() {
  if (state != "choose" || _preparing || _closing || _seed <= 0) return;
  // Set before the start because stage_run() reads it. retry() does not clear it, so the next
  // attempt is practice again.
  _free_practice = true;
  request_start();
}

void EndlessPilot::request_circuit_preview() {
  if (state != "choose" || _preparing || _closing || _seed <= 0) return;
  // A preview also counts as practice, which keeps its score out of the personal records.
  _free_practice = true;
  _circuit_preview = true;
  request_start();
}

// ---------------------------------------------------------------- starting a run

Task<void> EndlessPilot::start_routine() {
  if (_preparing) co_return;
  // Set before the first co_await, so a second routine started meanwhile stops at the test above.
  _preparing = true;
  reservation_step();
  // Without the cover none of the frame waits take place, so a headless run with no pending
  // reservation is staged without waiting for a frame.
  const bool with_cover = !(_device && _device->headless()) && !has_user_arg("--no-preparacao");
  if (with_cover) {
    auto made = std::make_unique<PreparationCover>();
    made->set_step("Preparando a corrida…", 0, 2);
    _cover = add_child(std::move(made));
    // Lets the cover reach the screen before the heavy work below holds up the frames.
    co_await frame_drawn();
    co_await next_frame();
    if (_audio && _audio->can_prepare_stage() && !_closing)
      co_await _audio->prepare_stage_audio("", play_mode(), 0);
    // The cover is looked up again after each wait, since it may have gone in the meantime.
    if (PreparationCover* c = _cover.get()) c->set_step("Montando modelos e texturas…", 1, 2);
    co_await next_frame();
  }
  // The player may have left during the waits; a closing screen must not stage a run or start its
  // music.
  if (_closing) {
    _preparing = false;
    co_return;
  }
  // This copy keeps the attempt alive while the routine waits. It also lets the code below see
  // whether _attempt still points to the same one before dropping it.
  if (std::shared_ptr<ScoreAttempt> attempt = _attempt) {
    if (attempt->pending) {
      if (PreparationCover* c = _cover.get()) {
        c->set_step(Localization::text("ENDLESS_WEEKLY_RESERVING"), 1, 2);
      } else {
        set_hint(Localization::text("ENDLESS_WEEKLY_RESERVING"), 0.0);
      }
      // A named awaiter: g++ 12 can destroy a capturing temporary inside co_await twice.
      auto settled = until([attempt] { return !attempt->pending; });
      co_await settled;
      if (_closing) {
        _preparing = false;
        co_return;
      }
    }
    // Refused, or answered with a ticket that does not match: the run is played unscored.
    if (attempt == _attempt && attempt->ticket.empty()) {
      // The notice replaces the usual note on the pause card and is shown as the first hint.
      // Dropping the attempt afterwards means stage_run() makes no journal for it.
      _local_notice = attempt->reservation_error.empty()
                          ? std::string("COMP_SCORE_LOCAL")
                          : tr("COMP_LOCAL_REASON", {attempt->reservation_error});
      _attempt.reset();
    }
  }
  // Runs while the cover is still up; the cover goes only after a frame with the new board has
  // been drawn.
  stage_run();
  if (with_cover) {
    co_await frame_drawn();
    co_await next_frame();
    if (PreparationCover* c = _cover.get()) c->queue_free();
    _cover.reset();
  }
  // Cleared last: the state is already "play", but process(), taps and pause stay blocked by this
  // flag until the cover is gone.
  _preparing = false;
  refresh_hud();
}

// Serves the first start and every retry alike, so whatever the previous run left in the screen
// has to be reset here.
void EndlessPilot::stage_run() {
  const bool shared = shared_layout();
  // The third and fourth arguments differ only for practice on a shared layout: a local run passes
  // true and true, a scored route false and false, free practice on a route true and false.
  run.start(_seed, _continuous, _free_practice || !shared, !shared,
            _circuit_preview || _layout_version >= EndlessGenerator::CIRCUIT_VERSION,
            _layout_version >= EndlessGenerator::FUEL_VERSION);

  auto& p = _view.pause_card;
  p.rules->set_text(Localization::text(_layout_version >= EndlessGenerator::FUEL_VERSION
                                           ? "ENDLESS_RULES_FUEL_PRESSURE"
                                           : "ENDLESS_RULES"));
  std::string note;
  if (!_local_notice.empty()) {
    note = _local_notice;
  } else if (_free_practice) {
    note = _circuit_preview ? "ENDLESS_CIRCUIT_PREVIEW_NOTE" : "ENDLESS_WEEKLY_PRACTICE_NOTE";
  } else if (_closed_before_start) {
    note = "ENDLESS_WEEKLY_CLOSED";
  } else if (_archived) {
    note = "ENDLESS_WEEKLY_REPLAY_NOTE";
  } else if (shared) {
    note = "ENDLESS_WEEKLY_ACTIVE";
  } else {
    note = "ENDLESS_WEEKLY_UNAVAILABLE";
  }
  p.route_note->set_text(Localization::text(note));

  // Rises with each staged run, so a reader can tell a retry from the run before it.
  playtime_serial += 1;
  _record_read = keeps_personal_records() ? EndlessRecord::read(_continuous) : 0;
  _record_shown = _record_read;
  // Only a ranked or reserved run gets a journal, and process() chooses by it how the run is
  // advanced.
  _journal = ranked() || _attempt ? std::make_unique<RankedJournal>() : nullptr;

  board().reset(horizontal_axis());
  // Forgets the last run's revisions, so process() hands the new blocks and spent features to the
  // reset board even if the numbers happen to repeat.
  _seen_graph = -1;
  _seen_features = -1;
  _radar_key.clear();
  _hint_hold = 0.0;

  // Must come before update_engine(), which reads the state.
  state = "play";
  _deadline_warned = false;
  _fuel_warned = false;
  set_music("gameplay");
  update_engine();
  _view.map->reset_taps();

  if (EndlessRewardPicker* picker = _picker.get()) picker->set_visible(false);
  _view.show_card(EndlessPilotView::Card::NONE);
  _view.show_lines(EndlessPilotView::Lines::PLAY);
  apply_axis();
  // show_reward() disables this button, so a new run has to enable it again.
  _view.pause->set_disabled(false);

  std::string notice = _local_notice;
  if (notice.empty() && _closed_before_start) notice = "ENDLESS_WEEKLY_CLOSED";
  set_hint(notice.empty() ? "" : Localization::text(notice), notice.empty() ? 0.0 : NOTICE_HOLD);
  refresh_hud();
}

// ---------------------------------------------------------------- the frame

void EndlessPilot::process(double delta) {
  if (_preparing || state != "play" || _closing) return;
  if (_hint_hold > 0.0) {
    // Clamping at zero makes the exact comparison below reliable, so the hint is cleared once, in
    // the frame its time runs out.
    _hint_hold = std::max(0.0, _hint_hold - delta);
    if (_hint_hold == 0.0) {
      set_hint("", 0.0);
      refresh_hud();
    }
  }
  // Remembered before the step, because a drop across it is what triggers the vibration.
  const int integrity = run.integrity;
  bool changed;
  if (_journal) {
    // The journal advances the run itself; calling tick() as well would pass the same time twice.
    changed = _journal->advance(run, delta);
  } else {
    changed = run.tick(delta);
  }
  if (run.integrity < integrity && !_archived) AndroidHaptics::pulse(true);
  update_engine();

  const bool lost = !run.loss_reason.empty();
  if (!lost) {
    const double limit = _continuous ? CONTINUOUS_DEADLINE_WARNING : CLASSIC_DEADLINE_WARNING;
    const bool deadline = !run.driving && run.decision_left > 0.0 && run.decision_left <= limit;
    const bool low_fuel = run.fuel <= LOW_FUEL;
    // Each warning sounds only on crossing its limit. Fuel going from 4 to 3 gives the cue and 3
    // to 2 does not, but after refuelling to 5 a new fall to 3 gives it again.
    if (deadline && !_deadline_warned) cue("deadline_warning");
    if (low_fuel && !_fuel_warned) cue("fuel_low");
    _deadline_warned = deadline;
    _fuel_warned = low_fuel;
  }
  if (changed) {
    // A hint that is still being held survives the change. The clearing comes before
    // report_event(), so it cannot wipe what that call writes.
    if (_hint_hold <= 0.0) set_hint("", 0.0);
    if (!run.last_event.empty()) report_event(lost);
    refresh_hud();
  }
  EndlessBoard& b = board();
  // Comparing revisions spares the board an update in frames where nothing changed.
  if (run.features_revision != _seen_features) {
    _seen_features = run.features_revision;
    b.set_spent_features(run.spent_features);
  }
  if (run.graph_revision != _seen_graph) {
    _seen_graph = run.graph_revision;
    b.sync_blocks(run.blocks, run.leading_block);
  }
  // The difference of the two cells is the last step: from (3,4) to (4,4) it is (1,0).
  b.update_pose(run.position_in_cells(), run.cell - run.previous_cell, delta);
  if (run.local_modifiers) b.update_traffic(run.traffic_clock);
  update_timer_line();
  // Comes last, so the board already shows the final position. A loss outranks an offer made in
  // the same frame.
  if (lost) {
    show_result();
  } else if (!run.offered_modifiers.empty()) {
    show_reward();
  }
}

void EndlessPilot::update_engine() {
  const bool on = state == "play" && run.driving && !_closing;
  // Callers may ask after any change of state; the audio hears only of real switches between on
  // and off.
  if (on == _engine_on) return;
  _engine_on = on;
  if (_audio) _audio->set_engine_active(on);
}

// ---------------------------------------------------------------- pause and help

void EndlessPilot::toggle_pause() {
  if (_tips || (state != "play" && state != "paused") || _preparing) return;
  // Flipped first, as the state, music and card below all follow from it.
  run.paused = !run.paused;
  _view.map->reset_taps();
  state = run.paused ? "paused" : "play";
  cue("pause_resume");
  set_music(run.paused ? "pause" : "gameplay");
  update_engine();
  _view.show_card(run.paused ? EndlessPilotView::Card::PAUSE : EndlessPilotView::Card::NONE);
  refresh_hud();
}

void EndlessPilot::application_focus_lost() {
  // Testing for "play" makes this a one-way use of the toggle: losing the focus while paused does
  // not resume the run.
  if (state == "play" && !_preparing) toggle_pause();
}

void EndlessPilot::open_tips(bool from_pause) {
  if (_tips || _preparing || _closing) return;
  if (state != (from_pause ? "paused" : "choose")) return;
  auto overlay = std::make_unique<EndlessTips>();
  // From the pause card the running game knows its own rules. In the chooser no run has been
  // staged yet, so the answer comes from the configuration.
  const bool practice = from_pause ? run.local_modifiers : !shared_layout();
  overlay->configure(_continuous, _layout_version >= EndlessGenerator::FUEL_VERSION, practice);
  overlay->closed.connect_forever([this] { close_tips(); });
  _tips_opener = from_pause ? _view.pause_card.tips : _view.chooser.tips;
  _tips = _view.overlay_layer->add_child(std::move(overlay));
  _view.map->reset_taps();
}

void EndlessPilot::close_tips() {
  EndlessTips* overlay = _tips.get();
  if (!overlay) return;
  // Cleared before the overlay is freed, so a second call returns early and toggle_pause() works
  // again at once.
  _tips.reset();
  overlay->set_visible(false);
  overlay->queue_free();
  if (Button* opener = _tips_opener.get(); opener && opener->is_visible_in_tree())
    opener->grab_focus();
}

// ---------------------------------------------------------------- reinforcements

void EndlessPilot::show_reward() {
  state = "reward";
  cue("reward_offer");
  update_engine();
  _view.map->reset_taps();
  _view.pause->set_disabled(true);
  _view.show_card(EndlessPilotView::Card::NONE);
  if (EndlessRewardPicker* picker = _picker.get()) {
    // The number passed is one above the checkpoints reached: with none behind the player, the
    // offer is for district 1.
    picker->offer(run.offered_modifiers, run.checkpoints + 1, _continuous);
    picker->set_visible(true);
  } else if (!_warned_no_picker) {
    _warned_no_picker = true;
    log::warning("Endless screen: reinforcements offered with no picker to choose them.");
  }
  refresh_hud();
}

void EndlessPilot::choose_reinforcement(const std::string& id) {
  // The state is tested first, so a late choice does not reach the run. If the run rejects the id,
  // the offer stays open.
  if (state != "reward" || !run.choose_modifier(id)) return;
  state = "play";
  cue("reward_chosen");
  _view.pause->set_disabled(false);
  if (EndlessRewardPicker* picker = _picker.get()) picker->set_visible(false);
  // The name comes from a static function, so it is found even when a factory supplied another
  // kind of picker.
  set_hint(tr("ENDLESS_MOD_SELECTED", {Localization::text(ModifierPicker::title(id))}),
           MOD_SELECTED_HOLD);
  update_engine();
  refresh_hud();
}

// ---------------------------------------------------------------- retry

void EndlessPilot::retry() {
  if (state != "result" || _preparing || _closing) return;
  if (ranked()) {
    // The same seed and layout again, played as a replay of an archived route.
    _ticket = Json::object();
    // With the ticket emptied the run is no longer ranked, while this flag keeps the layout shared
    // and the score out of the personal records. The seed and layout version are left untouched.
    _archived = true;
  }
  // Starts the routine directly, because request_start() accepts only the "choose" state.
  if (SceneTree* t = tree()) t->start(start_routine(), this);
}

// ---------------------------------------------------------------- closing

void EndlessPilot::request_home() {
  if (state != "paused") return;
  VelmorUI::confirm_pause_home(*this, [this] {
    // The answer comes some time after the question, so the state is tested again before leaving.
    if (state != "paused" || _closing) return;
    // Must be set before request_close(), which reads it to decide whether the score is kept.
    exit_to_home = true;
    request_close();
  });
}

void EndlessPilot::request_close() {
  if (_closing) return;
  // Set first: it makes further calls return and stops a start_routine() that is still waiting.
  _closing = true;
  if (_audio) _audio->set_engine_active(false);
  _engine_on = false;
  // A run left with the back button counts the score it reached; the home button's does not.
  if (!exit_to_home && state != "choose" && keeps_personal_records())
    EndlessRecord::keep(run.score, _continuous);
  set_processing(false);
  set_visible(false);
  queue_free();
  // Emitted last, when the score is stored and the screen hidden, so listeners find the closing
  // complete.
  closed.emit();
}

// ---------------------------------------------------------------- sound

void EndlessPilot::set_music(const std::string& mode) {
  if (_audio) _audio->set_mode(mode, "", play_mode(), 0);
}

void EndlessPilot::cue(const std::string& name) {
  if (_audio) _audio->play_cue(name);
}

}  // namespace velmor

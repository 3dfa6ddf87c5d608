// What the atelier's controller (MainEditorHost) and the online roads (ShellRoadsHost) reach
// of the rest of the main controller: each answer forwards to the part that holds it.

#include "engine/core/files.h"
#include "main.h"

namespace velmor {

// ---------------------------------------------------------------- rights and profile

bool Main::can_access_atelier() const { return _online->can_access_atelier(); }

// Asked of the online part on each call and kept nowhere here, so a change of rights shows in the
// next answer. Parts that have already drawn themselves from an older answer are told through
// _refresh_player_access.
bool Main::can_access_developer_tools() const { return _online->can_access_developer_tools(); }

std::string Main::active_profile_local_id() const { return _online->active_profile_local_id(); }

std::string Main::_atelier_denial_key() const { return _online->_atelier_denial_key(); }

// ---------------------------------------------------------------- files and catalogue

std::filesystem::path Main::user_data_dir() const { return files::user_data_dir(); }

// Passes on the catalogue's reference. A caller that works on past a catalogue update, for
// instance across a frame, should keep its own copy or the level's key, since an update can move a
// map to another index.
const Json& Main::levels() const { return _catalog.levels(); }

const Json& Main::editor_templates() const { return _catalog.editor_templates(); }

void Main::set_current_level_index(int index) { _catalog.set_current_level_index(index); }

int64_t Main::_campaign_catalog_revision() const { return _catalog._campaign_catalog_revision(); }

// ---------------------------------------------------------------- the attempt

bool Main::testing_custom_map() const { return _attempt.testing_custom_map(); }

void Main::set_testing_custom_map(bool testing) { _attempt.set_testing_custom_map(testing); }

// A plain pointer that gives no ownership. It can be null, and a session can end within a frame,
// so ask again after any call that may drop it instead of keeping the pointer.
VelmorSession* Main::session() const { return _attempt.session(); }

// Ownership passes to the attempt: the caller's pointer is empty afterwards, and the session is
// reached through session().
void Main::start_test_attempt(std::unique_ptr<VelmorSession> test_session) {
  _attempt.start_test_attempt(std::move(test_session));
}

void Main::drop_session() { _attempt.drop_session(); }

// ---------------------------------------------------------------- the game UI

std::string Main::ui_screen() const { return _services.ui().screen(); }

void Main::show_map_editor(const Json& map, const std::vector<std::string>& saved,
                           const std::string& status) {
  _services.ui().show_map_editor(map, saved, status);
}

void Main::set_editor_history_available(bool can_undo, bool can_redo) {
  _services.ui().set_editor_history_available(can_undo, can_redo);
}

// The handler comes by value and is moved on, so whatever it captures must live as long as the UI
// may call it.
void Main::set_editor_traffic_handler(TrafficCommit commit) {
  _services.ui().set_editor_traffic_handler(std::move(commit));
}

// Both callbacks are moved into the UI, while the title is passed as a reference. The same
// lifetime rule holds for their captures as for the traffic handler.
void Main::set_editor_campaign_publish(PublishRequest publish, bool pending, AdoptSaved adopt_saved,
                                       const std::string& title) {
  _services.ui().set_editor_campaign_publish(std::move(publish), pending, std::move(adopt_saved),
                                             title);
}

void Main::set_editor_campaign_organizer(OrganizerOpen organise, bool busy) {
  _services.ui().set_editor_campaign_organizer(std::move(organise), busy);
}

void Main::set_editor_publish_status(const std::string& message) {
  _services.ui().set_editor_publish_status(message);
}

void Main::show_menu() { _services.ui().show_menu(); }

void Main::show_level_selection() {
  // The atlas the editor returns to shows the catalogue the server sent meanwhile.
  _catalog._apply_campaign_catalog_update();
  // Main::process applies a pending catalogue on the menu, modes, selection and unnamed screens,
  // not in the editor, so an update that came during editing may still be waiting when this road
  // is taken.
  _catalog.show_level_selection();
}

bool Main::phase_tips_need_intro(const Json& level) const {
  return _services.ui().phase_tips_need_intro(level);
}

// The last argument is false because the board is taken as ready. The map opener passes true while
// it still builds the board, and then has to call reveal_prepared_preview.
void Main::show_preview(const Json& level, int level_index) {
  _services.ui().show_preview(level, level_index, false);
}

// The attempt is lent by reference: its owner must keep it alive for as long as the game screen
// uses it.
void Main::show_game(VelmorSession& attempt, int level_index) {
  _services.ui().show_game(attempt, level_index);
}

bool Main::notice_open(const std::string& name) const { return _services.ui().notice_open(name); }

void Main::open_notice(const std::string& name, const std::string& title, const std::string& text) {
  _services.ui().open_notice(name, title, text);
}

// The result is the UI's own answer on whether the organizer opened. The two callbacks are moved
// away in either case, so a caller cannot try again with the same objects.
bool Main::open_campaign_organizer(SnapshotProvider load_snapshot, OrganizerSubmit submit,
                                   const std::string& draft_name, const std::string& initial_id) {
  return _services.ui().open_campaign_organizer(std::move(load_snapshot), std::move(submit),
                                                draft_name, initial_id);
}

bool Main::campaign_organizer_open() const { return _services.ui().campaign_organizer_open(); }

void Main::close_campaign_organizer() { _services.ui().close_campaign_organizer(); }

// ---------------------------------------------------------------- board and sound

void Main::board_show_level(const Json& level) { _services.board().show_level(level); }

void Main::board_set_suggested_route_visible(bool visible) {
  _services.board().set_suggested_route_visible(visible);
}

void Main::board_update_session(VelmorSession& attempt) {
  _services.board().update_session(attempt);
}

// Without an audio director the cue is dropped silently, so callers need no check. The view is
// turned into a string of its own, which frees the cue from the lifetime of the caller's text.
void Main::play_audio_cue(std::string_view cue) {
  if (_services.has_audio()) _services.audio().play_cue(std::string(cue));
}

// ---------------------------------------------------------------- the game server

void Main::_submit_campaign_map(const std::string& id, int64_t expected_revision,
                                const Json& payload, PublishCompleted completed) {
  _online->_submit_campaign_map(id, expected_revision, payload, std::move(completed));
}

Json Main::_campaign_editor_snapshot() const { return _online->_campaign_editor_snapshot(); }

void Main::_send_editor_catalog(const std::string& method, const std::string& path,
                                const Json& payload, CatalogReply done) {
  _online->_send_editor_catalog(method, path, payload, std::move(done));
}

// ---------------------------------------------------------------- the online roads

void Main::begin_ranked_map(const Json& ticket, const std::string& mode, int index) {
  // The order matters here. The ticket, the mode and the index are set first, because the level
  // lookup below is given the index alone. The former session goes before the board changes maps,
  // so that no old attempt is left to be ticked against the new map.
  _attempt.begin_ranked_run(ticket);
  _catalog.assign_game_mode(mode);
  _catalog.set_current_level_index(index);
  _attempt.drop_session();
  // A ranked run may follow a test from the atelier, whose flag would otherwise stay set.
  _attempt.set_testing_custom_map(false);
  // A hidden game UI counts as an overlay in _update_native_board_visibility, which would hide the
  // progressive board again on the next frame. The UI is therefore made visible along with the
  // board.
  _services.ui().set_visible(true);
  _backdrop._set_native_board_visible(true);
  // The ticket opens its map whether or not the campaign has reached it.
  Json level = _catalog._campaign_level_for_mode(index);
  _services.board().show_level(level);
  _services.board().set_suggested_route_visible(false);
  _services.ui().show_preview(level, index, false);
}

void Main::_refresh_player_access() {
  // Access can change while the start-up is still running. There is nothing to refresh then, so
  // the call does nothing.
  if (!_runtime_initialized) return;
  _atelier._access_changed();
  _catalog._queue_campaign_redraw();
}

// Stops both things that may still act on the board, the build in progress and a gesture half
// made, so that neither carries on over what comes next.
void Main::cancel_board_work() {
  _backdrop._cancel_native_board();
  _services.gestures().cancel();
}

}  // namespace velmor

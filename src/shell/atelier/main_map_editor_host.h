#pragma once
// What the atelier's controller (MainMapEditor) needs from the rest of the main controller: the
// player's rights, the user data folder, the level list, the attempt a test drive runs in, the
// screen, board and sound services it drives, and the game server's campaign calls. The editor
// reaches the rest only through this interface: the main controller answers it, and the
// editor's tests answer it with a recording stand-in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/game_session.h"
#include "engine/core/json_util.h"

namespace velmor {

class MainEditorHost {
 public:
  // The callbacks the editor hands to its screen.
  using TrafficCommit = std::function<void(const Json& draft)>;
  using PublishRequest = std::function<void(const Json& payload, bool tips_only)>;
  using AdoptSaved = std::function<void(const std::string& file_name)>;
  using OrganizerOpen = std::function<void(const Json& draft)>;
  // The organiser panel's answer to one change: {"ok": true, "revision", "map_id"} or
  // {"ok": false, "error"}.
  using OrganizerReply = std::function<void(const Json& reply)>;
  using OrganizerSubmit =
      std::function<void(const std::string& action, const std::string& id, int64_t expected,
                         const Json& fields, OrganizerReply done)>;
  using SnapshotProvider = std::function<Json()>;
  // The server's answers: a publication's outcome (the new revision on success, the error code
  // otherwise) and a catalogue change's reply ({"ok", "revision"} or {"ok": false, "error"}).
  using PublishCompleted = std::function<void(bool ok, int64_t revision, const std::string& error)>;
  using CatalogReply = std::function<void(const Json& reply)>;

  virtual ~MainEditorHost() = default;

  // ---- Rights and profile.
  virtual bool can_access_atelier() const = 0;
  virtual bool can_access_developer_tools() const = 0;
  // "visitor" without an online session, else the account's profile key.
  virtual std::string active_profile_local_id() const = 0;
  // The notice text (a translation key) shown when the atelier is refused.
  virtual std::string _atelier_denial_key() const = 0;

  // ---- Files and catalogue.
  virtual std::filesystem::path user_data_dir() const = 0;
  // The current level list (packaged or campaign catalogue).
  virtual const Json& levels() const = 0;
  // The maps offered as editor templates.
  virtual const Json& editor_templates() const = 0;
  // The index in levels() of the map being prepared (-1 for a test drive's map).
  virtual void set_current_level_index(int index) = 0;
  // The campaign catalogue's revision in force (-1 when none came from the server).
  virtual int64_t _campaign_catalog_revision() const = 0;

  // ---- The attempt. A test drive's session, created by the editor, is handed over with
  // start_test_attempt: the attempt starts the play log with the custom-map flag, takes the
  // change marks from the session and connects its notifications to the attempt's handlers.
  // The editor then begins planning on session().
  virtual bool testing_custom_map() const = 0;  // an editor map is being test-played
  virtual void set_testing_custom_map(bool testing) = 0;
  virtual VelmorSession* session() const = 0;  // the current attempt, if any
  virtual void start_test_attempt(std::unique_ptr<VelmorSession> test_session) = 0;
  virtual void drop_session() = 0;

  // ---- The game UI.
  // The screen shown: "editor", "home", "selection", "preview", "game", … ("" with no UI).
  virtual std::string ui_screen() const = 0;
  virtual void show_map_editor(const Json& map, const std::vector<std::string>& saved_maps,
                               const std::string& status) = 0;
  virtual void set_editor_history_available(bool can_undo, bool can_redo) = 0;
  virtual void set_editor_traffic_handler(TrafficCommit commit) = 0;
  // Empty callbacks withdraw the controls.
  virtual void set_editor_campaign_publish(PublishRequest publish, bool pending,
                                           AdoptSaved adopt_saved, const std::string& title) = 0;
  virtual void set_editor_campaign_organizer(OrganizerOpen organise, bool busy) = 0;
  virtual void set_editor_publish_status(const std::string& message) = 0;
  virtual void show_menu() = 0;
  // The level selection for the current mode, at the chapter of the current level, with the
  // catalogue the server sent meanwhile.
  virtual void show_level_selection() = 0;
  virtual bool phase_tips_need_intro(const Json& level) const = 0;
  virtual void show_preview(const Json& level, int level_index) = 0;
  virtual void show_game(VelmorSession& attempt, int level_index) = 0;
  // The small notice pop-up, by name.
  virtual bool notice_open(const std::string& name) const = 0;
  virtual void open_notice(const std::string& name, const std::string& title,
                           const std::string& text) = 0;
  // The campaign organiser panel; false when it cannot be opened.
  virtual bool open_campaign_organizer(SnapshotProvider load_snapshot, OrganizerSubmit submit,
                                       const std::string& draft_name,
                                       const std::string& initial_id) = 0;
  virtual bool campaign_organizer_open() const = 0;
  virtual void close_campaign_organizer() = 0;

  // ---- The board view.
  virtual void board_show_level(const Json& level) = 0;
  virtual void board_set_suggested_route_visible(bool visible) = 0;
  virtual void board_update_session(VelmorSession& attempt) = 0;

  // ---- Sound.
  virtual void play_audio_cue(std::string_view cue) = 0;

  // ---- The game server's campaign calls (offline they answer "network").
  virtual void _submit_campaign_map(const std::string& id, int64_t expected_revision,
                                    const Json& payload, PublishCompleted completed) = 0;
  virtual Json _campaign_editor_snapshot() const = 0;
  virtual void _send_editor_catalog(const std::string& method, const std::string& path,
                                    const Json& payload, CatalogReply done) = 0;
};

}  // namespace velmor

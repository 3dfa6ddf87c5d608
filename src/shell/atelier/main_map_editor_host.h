#pragma once
// What the atelier's controller needs from the rest of the main controller: the player's rights,
// the user data folder, the level list, the attempt a test drive runs in, and the screen, board
// and sound services it drives. The main controller is one object written in links; this is the
// seam under the editor's link (MainMapEditor), where the core link slots in. Every operation
// here answers as an offline game with no screen would: the atelier is open, no developer tools,
// the profile is "visitor", nothing is shown. The core link replaces the screen, board, sound
// and attempt operations; the top link replaces the rights.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/game_session.h"
#include "engine/core/files.h"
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

  virtual ~MainEditorHost() = default;

  // ---- Shared state of the main controller that the editor reads and writes.
  Json editor_map = Json::object();        // the map being edited
  bool testing_custom_map = false;         // an editor map is being test-played
  int current_level_index = 0;             // index in levels() of the map being prepared
  std::unique_ptr<VelmorSession> session;  // the current attempt

  // ---- Rights and profile.
  virtual bool can_access_atelier() const { return true; }
  virtual bool can_access_developer_tools() const { return false; }
  // "visitor" without an online session, else the account's profile key.
  virtual std::string active_profile_local_id() const { return "visitor"; }

  // ---- Files and catalogue.
  virtual std::filesystem::path user_data_dir() const { return files::user_data_dir(); }
  // The current level list (packaged or campaign catalogue).
  virtual const Json& levels() const { return _no_levels; }
  // The maps offered as editor templates.
  virtual const Json& editor_templates() const { return _no_levels; }

  // ---- The attempt. A test drive's session, created by the editor, is handed over here: the
  // core starts the play log with the custom-map flag, takes the change marks from the session
  // and connects its notifications to the attempt's handlers. The editor then begins planning.
  virtual void start_test_attempt(std::unique_ptr<VelmorSession> test_session) {
    session = std::move(test_session);
  }
  virtual void drop_session() { session.reset(); }

  // ---- The game UI.
  // The screen shown: "editor", "home", "selection", "preview", "game", … ("" with no UI).
  virtual std::string ui_screen() const { return ""; }
  virtual void show_map_editor(const Json& /*map*/, const std::vector<std::string>& /*saved_maps*/,
                               const std::string& /*status*/) {}
  virtual void set_editor_history_available(bool /*can_undo*/, bool /*can_redo*/) {}
  virtual void set_editor_traffic_handler(TrafficCommit /*commit*/) {}
  // Empty callbacks withdraw the controls.
  virtual void set_editor_campaign_publish(PublishRequest /*publish*/, bool /*pending*/,
                                           AdoptSaved /*adopt_saved*/,
                                           const std::string& /*title*/) {}
  virtual void set_editor_campaign_organizer(OrganizerOpen /*organise*/, bool /*busy*/) {}
  virtual void set_editor_publish_status(const std::string& /*message*/) {}
  virtual void show_menu() {}
  // The level selection for the current mode, at the chapter of current_level_index.
  virtual void show_level_selection() {}
  virtual bool phase_tips_need_intro(const Json& /*level*/) const { return false; }
  virtual void show_preview(const Json& /*level*/, int /*level_index*/) {}
  virtual void show_game(VelmorSession& /*attempt*/, int /*level_index*/) {}
  // The small notice pop-up, by name.
  virtual bool notice_open(const std::string& /*name*/) const { return false; }
  virtual void open_notice(const std::string& /*name*/, const std::string& /*title*/,
                           const std::string& /*text*/) {}
  // The campaign organiser panel; false when it cannot be opened.
  virtual bool open_campaign_organizer(SnapshotProvider /*load_snapshot*/,
                                       OrganizerSubmit /*submit*/,
                                       const std::string& /*draft_name*/,
                                       const std::string& /*initial_id*/) {
    return false;
  }
  virtual bool campaign_organizer_open() const { return false; }
  virtual void close_campaign_organizer() {}

  // ---- The board view.
  virtual void board_show_level(const Json& /*level*/) {}
  virtual void board_set_suggested_route_visible(bool /*visible*/) {}
  virtual void board_update_session(VelmorSession& /*attempt*/) {}

  // ---- Sound.
  virtual void play_audio_cue(std::string_view /*cue*/) {}

 private:
  Json _no_levels = Json::array();
};

}  // namespace velmor

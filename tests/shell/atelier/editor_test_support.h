#pragma once
// The atelier's controller on a recording stand-in for the rest of the main controller: a host
// whose rights the test sets and whose screen, board, sound, attempt and server calls are
// recorded. Its server calls hold the replies back until the test releases them.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/file_dialog_recording.h"
#include "engine/ui/translation_server.h"
#include "shell/atelier/main_map_editor.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/atelier/main_map_editor_routes.h"
#include "support/test_support.h"

namespace velmor::testing {

// A small Portuguese table for the upper-case keys the editor shows, so the tests see where
// each value lands without depending on the wording of the game's tables.
inline void load_source_translations() {
  static bool loaded = [] {
    ui::PoTable table;
    table.locale = "pt_BR";
    table.entries = {{"FUEL_EDITOR_SIMPLE", "Rota de %d passos · %d L"},
                     {"FUEL_EDITOR_EXPORT", "EXPORT %d %d"},
                     {"FUEL_EDITOR_INVALID", "INVALID %d %d"},
                     {"AT_TRAFFIC_SAVED", "Trânsito salvo."},
                     {"COMP_ATELIER_LOCK_TITLE", "Ateliê"},
                     {"COMP_ATELIER_BLOCKED", "Bloqueado."}};
    ui::translation_server().add_table("pt_BR", std::move(table));
    ui::translation_server().set_locale("pt_BR");
    return true;
  }();
  (void)loaded;
}

inline Json cell(int row, int col) { return Json::array({row, col}); }

// The starter map with its route stored, as a catalogue level carries one.
inline Json starter_with_route() {
  Json map = EditorCells::new_editor_map();
  map["route"] = EditorRecords::cells_json(EditorRoutes::find_path(map));
  return map;
}

// Built before the editor and gone after it, so a dialog still open at the end closes cleanly.
struct RecordedDialogs {
  RecordingFileDialogs dialogs;
};

class RecordingEditor : private RecordedDialogs, public MainEditorHost {
 public:
  using RecordedDialogs::dialogs;
  struct Shown {
    Json map;
    std::vector<std::string> saved;
    std::string status;
  };
  struct Publication {
    std::string id;
    int64_t expected = 0;
    Json payload;
    PublishCompleted completed;
  };
  struct CatalogRequest {
    std::string method;
    std::string path;
    Json payload;
    CatalogReply done;
  };

  explicit RecordingEditor(const std::filesystem::path& data_dir)
      : data_dir(data_dir), controller(*this, dialogs) {
    load_source_translations();
  }

  // What the test sets.
  std::filesystem::path data_dir;
  bool hold_server_replies = true;  // false: the server answers at once, as offline
  std::string screen;
  bool atelier = true;
  bool developer = false;
  std::string scope = "visitor";
  bool tips_intro = false;
  Json level_list = Json::array();
  Json templates = Json::array();
  int64_t catalog_revision = -1;
  bool organizer_open = false;

  // What the editor did.
  std::vector<Shown> shown;
  std::vector<std::string> cues;
  std::vector<Json> board_levels;
  bool suggested_route = false;
  bool can_undo = false;
  bool can_redo = false;
  TrafficCommit traffic_commit;
  bool publish_offered = false;
  bool publish_pending = false;
  bool adopt_offered = false;
  std::string publish_title;
  OrganizerOpen organise;
  std::vector<std::string> publish_status;
  std::vector<std::pair<std::string, std::string>> notices;  // name, text
  int menus = 0;
  int selections = 0;
  std::vector<Json> previews;
  std::vector<VelmorSession*> games;
  std::deque<Publication> publications;
  std::deque<CatalogRequest> catalog_requests;
  SnapshotProvider organizer_snapshot;
  OrganizerSubmit organizer_submit;
  int current_level_index = 0;

  // The controller under test, on this host.
  MainMapEditor controller;

  const std::string& status() const { return shown.back().status; }
  // The status line's first line: the message of the last refresh.
  std::string message() const { return status().substr(0, status().find('\n')); }

  bool can_access_atelier() const override { return atelier; }
  bool can_access_developer_tools() const override { return developer; }
  std::string active_profile_local_id() const override { return scope; }
  std::string _atelier_denial_key() const override { return "COMP_ATELIER_BLOCKED"; }
  std::filesystem::path user_data_dir() const override { return data_dir; }
  const Json& levels() const override { return level_list; }
  const Json& editor_templates() const override { return templates; }
  void set_current_level_index(int index) override { current_level_index = index; }
  int64_t _campaign_catalog_revision() const override { return catalog_revision; }

  // The attempt of a test drive is kept as handed over.
  bool testing_custom_map() const override { return _testing; }
  void set_testing_custom_map(bool testing) override { _testing = testing; }
  VelmorSession* session() const override { return _session.get(); }
  void start_test_attempt(std::unique_ptr<VelmorSession> test_session) override {
    _session = std::move(test_session);
  }
  void drop_session() override { _session.reset(); }

  std::string ui_screen() const override { return screen; }
  void show_map_editor(const Json& map, const std::vector<std::string>& saved,
                       const std::string& status) override {
    screen = "editor";
    shown.push_back({map, saved, status});
  }
  void set_editor_history_available(bool undo, bool redo) override {
    can_undo = undo;
    can_redo = redo;
  }
  void set_editor_traffic_handler(TrafficCommit commit) override {
    traffic_commit = std::move(commit);
  }
  void set_editor_campaign_publish(PublishRequest publish, bool pending, AdoptSaved adopt,
                                   const std::string& title) override {
    publish_offered = static_cast<bool>(publish);
    adopt_offered = static_cast<bool>(adopt);
    publish_pending = pending;
    publish_title = title;
  }
  void set_editor_campaign_organizer(OrganizerOpen open, bool) override {
    organise = std::move(open);
  }
  void set_editor_publish_status(const std::string& message) override {
    publish_status.push_back(message);
  }
  void show_menu() override {
    screen = "home";
    ++menus;
  }
  void show_level_selection() override {
    screen = "selection";
    ++selections;
  }
  bool phase_tips_need_intro(const Json&) const override { return tips_intro; }
  void show_preview(const Json& level, int) override {
    screen = "preview";
    previews.push_back(level);
  }
  void show_game(VelmorSession& attempt, int) override {
    screen = "game";
    games.push_back(&attempt);
  }
  bool notice_open(const std::string& name) const override {
    for (const auto& notice : notices) {
      if (notice.first == name) return true;
    }
    return false;
  }
  void open_notice(const std::string& name, const std::string&, const std::string& text) override {
    notices.emplace_back(name, text);
  }
  bool open_campaign_organizer(SnapshotProvider snapshot, OrganizerSubmit submit,
                               const std::string&, const std::string&) override {
    organizer_snapshot = std::move(snapshot);
    organizer_submit = std::move(submit);
    organizer_open = true;
    return true;
  }
  bool campaign_organizer_open() const override { return organizer_open; }
  void close_campaign_organizer() override { organizer_open = false; }
  void board_show_level(const Json& level) override { board_levels.push_back(level); }
  void board_set_suggested_route_visible(bool visible) override { suggested_route = visible; }
  void board_update_session(VelmorSession&) override {}
  void play_audio_cue(std::string_view cue) override { cues.emplace_back(cue); }

  // The server answers only when the test releases the reply; otherwise at once, as the
  // offline game's roads answer (they cannot reach it).
  void _submit_campaign_map(const std::string& id, int64_t expected, const Json& payload,
                            PublishCompleted completed) override {
    if (!hold_server_replies) {
      if (completed) completed(false, -1, "network");
      return;
    }
    publications.push_back({id, expected, payload, std::move(completed)});
  }
  Json _campaign_editor_snapshot() const override {
    return Json{{"revision", -1},
                {"maps", Json::array()},
                {"chapters", Json::array()},
                {"placements", Json::array()}};
  }
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override {
    if (!hold_server_replies) {
      if (done) done(Json{{"ok", false}, {"error", "network"}});
      return;
    }
    catalog_requests.push_back({method, path, payload, std::move(done)});
  }
  void reply_publication(bool ok, int64_t revision, const std::string& error) {
    Publication next = std::move(publications.front());
    publications.pop_front();
    next.completed(ok, revision, error);
  }
  void reply_catalog(const Json& reply) {
    CatalogRequest next = std::move(catalog_requests.front());
    catalog_requests.pop_front();
    next.done(reply);
  }

  // Opens the atelier on the starter map, as the player would.
  void open() { controller._open_map_editor(); }
  // The screen's copy of the working map (what every notification carries).
  Json screen_map() const { return shown.empty() ? controller.editor_map() : shown.back().map; }

 private:
  bool _testing = false;
  std::unique_ptr<VelmorSession> _session;
};

}  // namespace velmor::testing

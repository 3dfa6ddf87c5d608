#pragma once
// The atelier's controller: it keeps the working map, changes it only through these handlers,
// refreshes the editor screen and the board after each change, and owns the undo history, the
// campaign draft binding and the map transfer. The map rules live in the concern classes it
// uses (EditorCells, EditorRoutes, EditorHistory, EditorTraffic, EditorMapFiles, EditorDrafts,
// EditorTransfer). It reaches the rest of the main controller only through the MainEditorHost
// it is given: the player's rights, the attempt of a test drive, the screens, the board, sound
// and the game server's campaign calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/file_dialog.h"
#include "main_map_editor_drafts.h"
#include "main_map_editor_history.h"
#include "main_map_editor_host.h"
#include "main_map_editor_records.h"
#include "main_map_editor_transfer.h"

namespace velmor {

class MainMapEditor {
 public:
  using PublishCompleted = MainEditorHost::PublishCompleted;
  using CatalogReply = MainEditorHost::CatalogReply;
  using OrganizerSubmit = MainEditorHost::OrganizerSubmit;
  using OrganizerReply = MainEditorHost::OrganizerReply;

  MainMapEditor(MainEditorHost& host, FileDialogService& dialogs = platform_file_dialogs());
  ~MainMapEditor();
  MainMapEditor(const MainMapEditor&) = delete;
  MainMapEditor& operator=(const MainMapEditor&) = delete;

  // The map being edited ({} before the atelier first opens).
  const Json& editor_map() const { return _editor_map; }
  // Puts a map in the editor as it stands, outside the handlers (tests, and the restored edit).
  void set_editor_map(Json map) { _editor_map = std::move(map); }

  // ---- Opening, closing, cell tools, environment, templates.
  // Opens the atelier on the starter map, or resumes the edit the same profile left open.
  void _open_map_editor();
  void _close_map_editor();
  // The player's account or rights changed while the editor shows: when the atelier is now
  // closed or the open edit belongs to another profile, the edit is interrupted (kept for its
  // owner to resume), the home menu opens and a closed atelier says so; otherwise only the
  // campaign controls follow the new rights.
  void _access_changed();
  void _edit_map_cell(int row, int col, const std::string& tool, const Json& map_data);
  void _set_editor_environment(const std::string& profile, const Json& map_data);
  void _use_level_template(int index);
  // Copies a catalogue level into the editor (template form, or the campaign draft form); false
  // when the level cannot be edited and the editor stays as it was.
  bool _copy_campaign_draft(const Json& source, bool campaign = false);
  Json _new_editor_map() const;
  void _show_atelier_denied();

  // ---- Size, route, fuel, refresh.
  void _resize_editor_map(int rows, int cols, const Json& map_data);
  std::vector<GridCell> _editor_find_path(const Json& map) const;
  Json _editor_route_fuel_summary(Json& map, const std::vector<GridCell>& route) const;
  void _refresh_map_editor(const std::string& message = "");

  // ---- Undo history.
  void _clear_editor_history();
  void _record_editor_change(const Json& before);
  void _restore_editor_change(bool redo, const Json& map_data);
  const EditorHistory& editor_history() const { return _history; }

  // ---- Traffic.
  void _apply_editor_traffic(const Json& draft);

  // ---- Test play, local files, import check, transfer.
  void _play_editor_map(const Json& map_data, bool show_intro = true);
  void _begin_editor_planning();
  // The test drive again from its start, without the tips.
  void _restart_editor_test();
  // The test drive ends: back to the edit when the same profile left it open, else home.
  void _leave_editor_test();
  void _save_editor_map(const Json& map_data);
  void _duplicate_editor_map(const Json& map_data);
  void _load_editor_map(const std::string& file_name, bool into_campaign = false);
  void _apply_imported_editor_map(const Json& map, const std::string& file_name);
  void _configure_editor_transfer();
  void _cancel_editor_transfer();
  bool _can_transfer_editor_map() const;
  bool _is_importable_map(const Json& value) const;
  std::vector<std::string> _saved_map_names() const;
  std::string _editor_file_id(const std::string& title) const;
  std::filesystem::path custom_map_dir() const;
  EditorTransfer& editor_transfer() { return *_editor_transfer; }
  const Json& editor_playable_map() const { return _editor_playable_map; }

  // ---- Campaign drafts and publishing.
  void _edit_campaign_from_atlas(int index);
  void _request_editor_campaign_publish(const Json& payload, bool tips_only = false);
  void _load_saved_into_campaign_draft(const std::string& file_name);
  void _open_campaign_organizer(const Json& draft);
  // The organiser panel's submit; draft and context are bound when the panel opens.
  void _edit_campaign_organization(const std::string& action, const std::string& id,
                                   int64_t expected, const Json& fields, const Json& draft,
                                   int64_t context, CatalogReply done);
  Json _prepare_new_campaign_draft(const Json& source) const;
  std::string _latest_local_draft_for_campaign() const;
  void _reset_campaign_editor_binding();
  bool _can_publish_editor_campaign() const;
  void _set_campaign_publish_ui();
  // The campaign controls again (the player's rights changed).
  void _refresh_editor_campaign_controls() { _set_campaign_publish_ui(); }
  void _return_to_atlas_after_editor();
  const EditorDrafts& campaign_binding() const { return _drafts; }

 private:
  // Takes the screen's copy of the map as the working map when it sent one.
  void adopt_screen_map(const Json& map_data);

  MainEditorHost& _host;
  Json _editor_map = Json::object();
  EditorHistory _history;
  EditorDrafts _drafts;
  Json _editor_playable_map = Json::object();
  std::unique_ptr<EditorTransfer> _editor_transfer;
  bool _transfer_configured = false;
  // The profile whose edit was left paused, and the profile the open edit belongs to.
  std::string _atelier_paused_for;
  std::string _atelier_editor_for;
  // Replies that arrive after this object is gone find it expired.
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace velmor

#pragma once
// The atelier's link of the main controller: it keeps the working map (`editor_map`), changes
// it only through these handlers, refreshes the editor screen and the board after each change,
// and owns the undo history, the campaign draft binding and the map transfer. The map rules live
// in the concern classes it uses (EditorCells, EditorRoutes, EditorHistory, EditorTraffic,
// EditorMapFiles, EditorDrafts, EditorTransfer).
//
// It stands on MainEditorHost, the seam where the core link of the main controller slots in;
// the top link overrides the rights and the four server hooks below, whose defaults here answer
// as an offline game.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/file_dialog.h"
#include "main_map_editor_drafts.h"
#include "main_map_editor_history.h"
#include "main_map_editor_records.h"
#include "main_map_editor_transfer.h"
#include "shell/main_core.h"

namespace velmor {

class MainMapEditor : public MainCore {
 public:
  // publication outcome: ok, the new revision on success, the error code otherwise.
  using PublishCompleted = std::function<void(bool ok, int64_t revision, const std::string& error)>;
  using CatalogReply = std::function<void(const Json& reply)>;

  explicit MainMapEditor(FileDialogService& dialogs = platform_file_dialogs());
  ~MainMapEditor() override;

  // ---- Opening, closing, cell tools, environment, templates.
  virtual void _open_map_editor();
  void _close_map_editor();
  void _edit_map_cell(int row, int col, const std::string& tool, const Json& map_data);
  void _set_editor_environment(const std::string& profile, const Json& map_data);
  void _use_level_template(int index);
  // Copies a catalogue level into the editor (template form, or the campaign draft form); false
  // when the level cannot be edited and the editor stays as it was.
  bool _copy_campaign_draft(const Json& source, bool campaign = false);
  Json _new_editor_map() const;
  void _show_atelier_denied();
  virtual std::string _atelier_denial_key() const { return "COMP_ATELIER_BLOCKED"; }

  // ---- Size, route, fuel, refresh.
  void _resize_editor_map(int rows, int cols, const Json& map_data);
  std::vector<GridCell> _editor_find_path(const Json& map) const;
  Json _editor_route_fuel_summary(Json& map, const std::vector<GridCell>& route) const;
  virtual void _refresh_map_editor(const std::string& message = "");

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
  virtual void _return_to_atlas_after_editor();
  const EditorDrafts& campaign_binding() const { return _drafts; }

  // Server hooks; the top link sends them to the game server.
  virtual int64_t _campaign_catalog_revision() const { return -1; }
  virtual void _submit_campaign_map(const std::string& id, int64_t expected_revision,
                                    const Json& payload, PublishCompleted completed);
  virtual Json _campaign_editor_snapshot() const;
  virtual void _send_editor_catalog(const std::string& method, const std::string& path,
                                    const Json& payload, CatalogReply done);

 protected:
  // Takes the screen's copy of the map as the working map when it sent one.
  void adopt_screen_map(const Json& map_data);

 private:
  EditorHistory _history;
  EditorDrafts _drafts;
  Json _editor_playable_map = Json::object();
  std::unique_ptr<EditorTransfer> _editor_transfer;
  bool _transfer_configured = false;
  // Replies that arrive after this object is gone find it expired.
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace velmor

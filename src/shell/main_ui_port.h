#pragma once
// The game UI as the main controller's screen service: its notifications are re-emitted into
// the port's, and the controller's calls reach the screens the UI has.

#include <vector>

#include "main_core_ports.h"

namespace velmor {

// Declared only by name, since the port holds a reference to it; files that include this header do
// not pull in the UI's own headers.
class VelmorGameUI;
namespace ui {
class Control;
}

class GameUiPort : public ShellUi {
 public:
  // Keeps a reference to `ui` without owning it, and connects to its signals at once.
  explicit GameUiPort(VelmorGameUI& ui);
  ~GameUiPort() override;

  std::string screen() const override;
  bool visible() const override;
  void set_visible(bool visible) override;

  void set_providers(ShellUiProviders providers) override;
  void set_levels(const Json& levels) override;
  void set_editor_templates(const Json& levels) override;
  void set_campaign_chapters(const Json& chapters) override;
  void set_device_profile(const std::string& profile) override;
  void set_language(const std::string& locale) override;
  void set_android_orientation(const std::string& orientation) override;
  void set_car_camera_enabled(bool enabled) override;
  void set_selected_game_mode(const std::string& mode) override;
  int campaign_current_tab() const override;
  int campaign_chapter_for_level(int index) const override;
  bool phase_tip_overlay_open() const override;
  bool phase_tips_need_intro(const Json& level) const override;
  bool map_gesture_available_at(glm::vec2 point) const override;

  // May be called before the UI is in the tree; the menu then appears when it enters.
  void show_menu() override;
  void update_home_profile(const Json& summary) override;
  void reveal_prepared_city_menu() override;
  void show_modes() override;
  void show_endless_routes(const std::string& page, const Json& routes, const Json& archived,
                           bool waiting) override;
  void show_options() override;
  void close_options() override;
  void refresh_android_rotation_tip() override;
  void show_logs(const Json& entries, const std::string& log_path) override;
  // A coroutine: the caller must await the task to know that the visuals are ready.
  Task<void> prepare_loading_visuals() override;

  void show_selection(const Json& progress_view, int requested_chapter) override;
  void show_preview(const Json& level, int index, bool preparing) override;
  void reveal_prepared_preview() override;
  void show_game(VelmorSession& session, int level_index) override;
  void update_game(VelmorSession& session) override;
  void show_pause() override;
  void show_result(bool won, const std::string& reason, VelmorSession& session) override;
  void set_result_rank_status(const std::string& text) override;
  void show_campaign_complete() override;
  bool result_rank_confirmed() const override;
  // False when no result view exists or the card could not be opened.
  bool open_result_share(const Json& data, std::function<Task<int>()> rank_lookup) override;
  void show_map_reset(bool shown) override;

  void show_map_editor(const Json& map, const std::vector<std::string>& saved,
                       const std::string& status) override;
  void request_editor_history(bool redo) override;
  void set_editor_history_available(bool can_undo, bool can_redo) override;
  void set_editor_traffic_handler(MainEditorHost::TrafficCommit commit) override;
  void set_editor_publish_status(const std::string& message) override;
  bool notice_open(const std::string& name) const override;
  // Takes the name that notice_open() later looks for.
  void open_notice(const std::string& name, const std::string& title,
                   const std::string& text) override;
  bool open_confirmation(const std::string& name, const std::string& title, const std::string& text,
                         const std::string& confirm, const std::string& cancel,
                         std::function<void(bool)> answered) override;
  void set_editor_campaign_publish(MainEditorHost::PublishRequest publish, bool pending,
                                   MainEditorHost::AdoptSaved adopt_saved,
                                   const std::string& title) override;
  void set_editor_campaign_organizer(MainEditorHost::OrganizerOpen organise, bool busy) override;
  bool open_campaign_organizer(MainEditorHost::SnapshotProvider load_snapshot,
                               MainEditorHost::OrganizerSubmit submit,
                               const std::string& draft_name,
                               const std::string& initial_id) override;
  bool campaign_organizer_open() const override;
  void close_campaign_organizer() override;

 private:
  // Returns the canvas's root, or the game UI when there is none, so that the notice and
  // confirmation calls share one choice of parent.
  ui::Control& _dialog_parent() const;

  VelmorGameUI& _ui;
  // Holds the tree_entered connection as well as the signal relays. Clearing it cuts the port off
  // from the UI, so nothing else may be expected to arrive in `signals` afterwards.
  std::vector<Connection> _relays;
  // The menu asked for before the UI had entered the tree (a start-up without the preparation
  // cover runs as the controller enters, before its UI child does): shown once the UI enters.
  bool _menu_pending = false;
};

}  // namespace velmor

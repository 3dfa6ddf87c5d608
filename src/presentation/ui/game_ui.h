#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "presentation/atelier/editor_sheets.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/menu/game_ui_menu.h"
#include "presentation/menu/game_ui_modes.h"
#include "presentation/menu/game_ui_phase_tips.h"
#include "presentation/menu/game_ui_preview.h"
#include "presentation/menu/game_ui_selection.h"
#include "presentation/play/game_ui_gameplay.h"
#include "presentation/result/game_ui_result.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/game_ui_warmup.h"
#include "presentation/ui/screen_navigation.h"

namespace velmor {

// The game UI, the main scene's child "GameUI": the one 2D layer over the board in which every
// screen is built, one at a time. It owns one part per screen family, each a room of its own
// with its own state:
//   menu/     GameUiMenu       home, options, how-to, play log, Android update dialog
//             GameUiPhaseTips  the phase-tip reader (and the atelier's tip pieces)
//             GameUiModes      mode screen, weekly endless route pages
//             GameUiSelection  campaign atlas
//             GameUiPreview    map briefing
//   play/     GameUiGameplay   the play screen's HUD
//   result/   GameUiResult     extra-order dialog, pause, result card, replay screen
//   atelier/  GameUiEditor     the editor screen
// and the loading warm-up (GameUiWarmup). What they all share lives in the context
// (GameUiContext: the root, the state, the notifications and providers, layout, builders and
// sounds), which each part is handed by reference with the few narrow interfaces it needs to
// reach another part (ScreenNavigation, PhaseTipCards, PlayHandOver) and nothing else. The
// operations, notifications and state the main controller, the tools and the tests use keep
// their names here and forward to the part or the context that holds them.
//
// A new screen family (the atelier, endless, competition screens) joins the same way: a class
// in its folder (presentation/atelier/, endless/, competition/) that implements ScreenPart
// (what the screen switch and the relayout ask of every part), takes the context and the
// narrow interfaces it needs in its constructor, is a member here registered with
// `_ctx.add_part`, and has its public operations forwarded below. No other part changes; one
// that must lead to the new screens gets a narrow interface for them.
class VelmorGameUI : public ui::Control {
 public:
  static constexpr const char* MENU_ART = GameUiContext::MENU_ART;
  static constexpr const char* BACKDROP_NAME = GameUiContext::BACKDROP_NAME;

  VelmorGameUI();
  ~VelmorGameUI() override;

 private:
  // The screens a part's buttons lead to, answered by the owning parts.
  class Navigation final : public ScreenNavigation {
   public:
    explicit Navigation(VelmorGameUI& ui) : _ui(ui) {}
    void show_menu() override;
    void show_options() override;
    void show_modes() override;
    void show_pause() override;

   private:
    VelmorGameUI& _ui;
  };

  // The atelier's overlays on the phase-tip part's sheet and its piece pictures.
  class EditorSheetsOfTips final : public EditorSheets {
   public:
    explicit EditorSheetsOfTips(GameUiPhaseTips& tips) : _tips(tips) {}
    ui::VBoxContainer* open_sheet() override { return _tips._phase_tip_sheet(); }
    void close_sheet() override { _tips._close_phase_tip_overlay(); }
    bool sheet_open() const override { return _tips.phase_tip_overlay_open(); }
    ui::BoxContainer* content_row(ui::Control& parent) override {
      return _tips._tip_content_row(parent);
    }
    std::unique_ptr<ui::Control> asset_card(const std::string& asset_id) override {
      return _tips._tip_asset_card(asset_id);
    }
    ui::TextureRef catalog_icon(const std::string& tool_id) override {
      return _tips._catalog_icon(tool_id);
    }

   private:
    GameUiPhaseTips& _tips;
  };

  // The context first: the parts and the names below refer to it.
  GameUiContext _ctx{*this};
  Navigation _navigation{*this};
  GameUiPhaseTips _phase_tips{_ctx};
  GameUiMenu _menu{_ctx, _navigation};
  GameUiModes _modes{_ctx, _navigation};
  GameUiSelection _selection{_ctx, _navigation};
  GameUiPreview _preview{_ctx, _phase_tips};
  GameUiResult _result{_ctx, _navigation, _phase_tips};
  GameUiGameplay _gameplay{_ctx, _result};
  GameUiWarmup _warmup{_ctx};
  EditorSheetsOfTips _editor_sheets{_phase_tips};
  GameUiEditor _editor{_ctx, _editor_sheets};

 public:
  // ---- state the screens share (the main controller writes the first group)
  ui::Control*& root = _ctx.root;     // "UIRoot": every screen's controls are its direct children
  std::string& screen = _ctx.screen;  // the screen shown; "" before the first one
  int& current_level_index = _ctx.current_level_index;
  Json& levels = _ctx.levels;
  Json& editor_template_levels = _ctx.editor_template_levels;
  std::string& language = _ctx.language;
  std::string& device_profile = _ctx.device_profile;
  bool& car_camera_enabled = _ctx.car_camera_enabled;
  bool& web_presentation = _ctx.web_presentation;
  std::string& android_orientation = _ctx.android_orientation;
  std::string& selected_game_mode = _ctx.selected_game_mode;
  int& selected_season_index = _ctx.selected_season_index;
  bool& compact_controls = _ctx.compact_controls;

  // ---- providers the main controller sets (fallbacks: game_ui_context.h)
  std::function<Json()>& menu_summary_provider = _ctx.menu_summary_provider;
  std::function<bool(bool, bool)>& city_menu_presenter = _ctx.city_menu_presenter;
  std::function<bool()>& developer_tools_provider = _ctx.developer_tools_provider;
  std::function<bool()>& atelier_access_provider = _ctx.atelier_access_provider;
  std::function<bool(int, const std::string&)>& campaign_grant_provider =
      _ctx.campaign_grant_provider;
  std::function<std::string()>& phase_tip_profile_provider = _ctx.phase_tip_profile_provider;
  std::function<ModeAccess::Status(const std::string&)>& mode_status_provider =
      _ctx.mode_status_provider;
  std::function<bool()>& android_rotation_locked_provider = _ctx.android_rotation_locked_provider;
  std::function<void()>& android_update_check = _ctx.android_update_check;
  std::function<int(const std::string&)>& android_update_open_url = _ctx.android_update_open_url;
  // The menu's (game_ui_menu.h).
  std::function<int(const std::string&)>& system_url_opener = _menu.system_url_opener;
  std::function<std::string(const std::string&, const std::string&)>& legal_url_provider =
      _menu.legal_url_provider;
  std::string& app_version = _menu.app_version;
  bool& legal_pages_enabled = _menu.legal_pages_enabled;
  // The phase-tip reader's (game_ui_phase_tips.h).
  std::optional<std::filesystem::path>& phase_tip_prefs_path = _phase_tips.phase_tip_prefs_path;
  // The replay screen's (game_ui_result.h).
  std::function<std::unique_ptr<AttemptReplayLayer>()>& replay_layer_maker =
      _result.replay_layer_maker;

  // ---- notifications (the main controller answers each one; game_ui_context.h)
  Signal<const std::string&>& language_requested = _ctx.language_requested;
  Signal<>& play_requested = _ctx.play_requested;
  Signal<int>& level_selected = _ctx.level_selected;
  Signal<>& planning_requested = _ctx.planning_requested;
  Signal<GridCell>& move_requested = _ctx.move_requested;
  Signal<>& go_requested = _ctx.go_requested;
  Signal<>& undo_requested = _ctx.undo_requested;
  Signal<>& clear_requested = _ctx.clear_requested;
  Signal<>& pause_requested = _ctx.pause_requested;
  Signal<>& resume_requested = _ctx.resume_requested;
  Signal<>& restart_requested = _ctx.restart_requested;
  Signal<>& menu_requested = _ctx.menu_requested;
  Signal<>& next_requested = _ctx.next_requested;
  Signal<>& editor_requested = _ctx.editor_requested;
  Signal<int>& editor_campaign_requested = _ctx.editor_campaign_requested;
  Signal<>& editor_closed = _ctx.editor_closed;
  Signal<int, int, const std::string&, const Json&>& editor_cell_requested =
      _ctx.editor_cell_requested;
  Signal<int, int, const Json&>& editor_resize_requested = _ctx.editor_resize_requested;
  Signal<const Json&>& editor_save_requested = _ctx.editor_save_requested;
  Signal<const Json&>& editor_export_requested = _ctx.editor_export_requested;
  Signal<>& editor_import_requested = _ctx.editor_import_requested;
  Signal<const std::string&>& editor_load_requested = _ctx.editor_load_requested;
  Signal<const Json&>& editor_play_requested = _ctx.editor_play_requested;
  Signal<int>& editor_template_requested = _ctx.editor_template_requested;
  Signal<const std::string&, const Json&>& editor_environment_requested =
      _ctx.editor_environment_requested;
  Signal<bool, const Json&>& editor_history_requested = _ctx.editor_history_requested;
  Signal<const Json&>& editor_duplicate_requested = _ctx.editor_duplicate_requested;
  Signal<>& map_recenter_requested = _ctx.map_recenter_requested;
  Signal<const std::string&>& device_profile_requested = _ctx.device_profile_requested;
  Signal<const std::string&>& android_orientation_requested = _ctx.android_orientation_requested;
  Signal<const std::string&>& game_mode_requested = _ctx.game_mode_requested;
  Signal<const std::string&>& competition_requested = _ctx.competition_requested;
  Signal<bool>& car_camera_requested = _ctx.car_camera_requested;
  Signal<double>& map_view_scale_requested = _ctx.map_view_scale_requested;
  Signal<double>& map_side_hud_requested = _ctx.map_side_hud_requested;
  Signal<double, double>& map_hud_band_requested = _ctx.map_hud_band_requested;
  Signal<bool>& traffic_routes_toggled = _ctx.traffic_routes_toggled;
  Signal<>& logs_requested = _ctx.logs_requested;
  Signal<>& logs_closed = _ctx.logs_closed;
  Signal<>& home_presented = _ctx.home_presented;
  Signal<const std::string&, const Json&>& endless_card_requested = _ctx.endless_card_requested;
  Signal<>& pause_home_requested = _ctx.pause_home_requested;
  Signal<>& share_delivery_result_requested = _ctx.share_delivery_result_requested;
  Signal<>& collision_replay_requested = _ctx.collision_replay_requested;
  Signal<>& collision_replay_closed = _ctx.collision_replay_closed;
  Signal<double>& collision_replay_seeked = _ctx.collision_replay_seeked;
  Signal<>& collision_replay_last_order_requested = _ctx.collision_replay_last_order_requested;
  Signal<>& collision_replay_camera_requested = _ctx.collision_replay_camera_requested;
  Signal<>& collision_replay_pause_requested = _ctx.collision_replay_pause_requested;
  Signal<>& collision_replay_speed_requested = _ctx.collision_replay_speed_requested;

  // ---- set-up by the main controller, layout and sound (the context)
  void set_levels(Json level_list);
  void set_editor_templates(Json level_list);
  void set_device_profile(const std::string& profile);
  void set_audio_director(AudioDirector* director);
  void set_audio(std::shared_ptr<ScreenSounds> audio);
  ScreenSounds* audio() const { return _ctx.audio(); }
  void set_device_queries(const DeviceQueries& device);
  const DeviceQueries& device() const { return _ctx.device(); }
  bool map_gesture_available_at(ui::Vec2 point) const;
  void show_map_reset(bool shown);
  void set_layout_size_override(std::optional<ui::Vec2> size);
  Json menu_summary() const { return _ctx.menu_summary(); }
  std::string tip_profile() const { return _ctx.tip_profile(); }
  ui::Vec2 _layout_viewport_size() const { return _ctx._layout_viewport_size(); }
  bool _is_mobile_layout() const { return _ctx._is_mobile_layout(); }
  float _touch_height() const { return _ctx._touch_height(); }
  bool browser_touch() const { return _ctx.browser_touch(); }
  // How many relayouts ran (a burst of size changes makes one).
  int relayouts_run() const { return _ctx.relayouts_run(); }

  // ---- the loading warm-up
  Task<void> prepare_loading_visuals();
  bool loading_visuals_prepared() const { return _warmup.loading_visuals_prepared(); }
  int loading_samples_built() const { return _warmup.loading_samples_built(); }
  int loading_frames_drawn() const { return _warmup.loading_frames_drawn(); }

  // ---- menu: home, options, how-to, play log, Android update dialog
  void show_menu();
  void update_home_profile(const Json& summary);
  void reveal_prepared_city_menu();
  void show_options();
  void close_options();
  void refresh_android_rotation_tip();
  void show_how_to();
  void show_logs(const Json& entries, const std::string& log_path);
  void _show_android_update_dialog();
  void show_android_update_status(const std::string& status, const AndroidRelease& release);
  bool android_update_dialog_open() const { return _menu.android_update_dialog_open(); }
  std::string android_update_installed_line() const {
    return _menu.android_update_installed_line();
  }

  // ---- phase tips
  bool phase_tip_overlay_open() const { return _phase_tips.phase_tip_overlay_open(); }
  bool phase_tips_need_intro(const Json& level) const;
  void _open_phase_tip_cards(const Json& level, bool intro_only = true);
  std::unique_ptr<ui::Control> _tip_asset_card(const std::string& asset_id);
  ui::TextureRef _catalog_icon(const std::string& tool_id);

  // ---- modes: the mode screen and the weekly route pages
  void show_modes();
  void show_endless_routes(const std::string& page, const Json& routes,
                           const Json& archived = Json::object(), bool waiting = false);
  const std::string& endless_page_shown() const { return _modes.endless_page_shown(); }

  // ---- selection: the campaign atlas
  void set_campaign_chapters(const Json& chapters);
  void show_selection(const Json& progress_view = Json::object(), int requested_chapter = -1);
  int campaign_current_tab() const { return _selection.campaign_current_tab(); }
  int campaign_chapter_for_level(int index) const;

  // ---- preview: the map briefing
  void show_preview(const Json& level, int index, bool preparing = false);
  void reveal_prepared_preview();
  bool preview_preparing() const { return _preview.preview_preparing(); }

  // ---- the atelier: the editor screen
  void show_map_editor(const Json& map_data, const std::vector<std::string>& saved_maps = {},
                       const std::string& message = "");
  void set_editor_history_available(bool can_undo, bool can_redo);
  void request_editor_history(bool redo);
  void set_editor_publish_status(const std::string& message);
  void set_editor_traffic_handler(std::function<void(const Json&)> commit);
  GameUiEditor& editor() { return _editor; }
  const GameUiEditor& editor() const { return _editor; }

  // ---- gameplay: the play screen
  void show_game(VelmorSession& session, int level_index);
  void update_game(VelmorSession& session);
  const play_layout::LayoutFlags& game_layout_flags() const {
    return _gameplay.game_layout_flags();
  }
  play_layout::LayoutClass game_layout_class() const { return _gameplay.game_layout_class(); }
  bool mobile_top_hud_collapsed() const { return _gameplay.mobile_top_hud_collapsed(); }
  bool mobile_bottom_hud_collapsed() const { return _gameplay.mobile_bottom_hud_collapsed(); }
  void _toggle_top_hud();
  void _toggle_bottom_hud();

  // ---- result and replay: the extra order, the pause, the result card, the replay screen
  // The play HUD (if the game shows) steps aside, then the pause screen comes.
  void show_pause();
  void show_result(bool won, const std::string& reason, VelmorSession& session);
  void set_result_rank_status(const std::string& message);
  void show_campaign_complete();
  std::string result_rank_status() const { return _result.result_rank_status(); }
  bool result_rank_confirmed() const { return _result.result_rank_confirmed(); }
  DeliveryResult* result_view() const { return _result.result_view(); }
  void set_collision_replay_available(bool available);
  bool collision_replay_available() const { return _result.collision_replay_available(); }
  void show_collision_replay(bool has_order);
  void update_collision_replay(const ReplaySample& sample, double elapsed, double duration,
                               double speed, bool paused);
  void set_collision_replay_following_car(bool active);
  void close_collision_replay();
  AttemptReplayLayer* collision_replay_layer() const { return _result.collision_replay_layer(); }
  void _show_ir_continue(VelmorSession& session);
  ui::ConfirmDialog* ir_continue_dialog() const { return _result.ir_continue_dialog(); }

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void process(double delta) override;

  // The shared services and the play part, for the tests that reach inside them.
  GameUiContext& context() { return _ctx; }
  GameUiGameplay& gameplay() { return _gameplay; }
};

}  // namespace velmor

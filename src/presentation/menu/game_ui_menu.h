#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/rect2.h"
#include "persistence/android_release_update.h"
#include "presentation/menu/android_update_dialog.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class ScreenNavigation;
class ToyNotice;

namespace ui {
class Control;
class Label;
}  // namespace ui

// The game UI's menu part: the home screen ("menu"), the options ("options"), the how-to
// ("howto"), the developers' play-log viewer ("logs") and the Android update dialog over the
// home. Everything here reports to the main controller through the context's notifications,
// or calls the owning service directly (audio volumes, haptics, the phase-tip preference); the
// options opened from the pause lead back to it through `screens`.
class GameUiMenu final : public ScreenPart {
 public:
  GameUiMenu(GameUiContext& context, ScreenNavigation& screens);
  ~GameUiMenu() override;

  // Opens an address with the system; 0 for success (the main controller sets it from its
  // platform; unset, nothing can be opened). The update dialog uses it unless
  // `android_update_open_url` is set, and so do the legal pages.
  std::function<int(const std::string& url)> system_url_opener;
  // The address of a legal page ("terms", "privacy") for a locale; "" for none. Set by the
  // competition's owner; only asked when the build enables legal pages.
  std::function<std::string(const std::string& document, const std::string& locale)>
      legal_url_provider;
  // The build's application version, as the home's footer and the update dialog show it.
  std::string app_version;
  // The options offer the legal pages (the build setting, by default).
  bool legal_pages_enabled = false;

  // ---- home
  void show_menu();
  void update_home_profile(const Json& summary);
  void reveal_prepared_city_menu();

  // ---- options
  void show_options();
  void close_options();
  void refresh_android_rotation_tip();
  std::string _tip_profile() const;

  // ---- how-to, logs and the update dialog
  void show_how_to();
  void show_logs(const Json& entries, const std::string& log_path);
  void _show_android_update_dialog();
  void show_android_update_status(const std::string& status, const AndroidRelease& release);
  bool android_update_dialog_open() const { return _update_model.is_open(); }
  // "ANDROID_UPDATE_INSTALLED" with the build's version: the dialog's first line.
  std::string android_update_installed_line() const { return _update_model.installed_line(); }

  // ---- rules the screens draw from (pure, for the screens and their tests)
  // What the account line shows for a menu summary: the name line, the status line and
  // whether the status line shows (it hides when it says what the name line says).
  struct AccountLine {
    std::string name;
    std::string status;
    bool status_visible = false;
  };
  static AccountLine account_line(const Json& summary);
  // The two lines of one play-log entry: its time and event, then its other fields as compact
  // JSON with sorted keys.
  static std::string log_entry_text(const Json& entry);
  // The home card's sizes for a layout class.
  struct HomeMetrics {
    float card_radius = 40, card_margin = 36, gap = 20;
    float badge = 76, badge_letter = 44, word_mark = 56, tagline = 22;
    float progress_margin = 16, progress_gap = 8, intro = 19;
    float primary_font = 26, primary_height = 68;
    float row_height = 56, row_font = 17, row_gap = 12, row_margin = 10;
  };
  static HomeMetrics home_metrics(bool compact_web, bool short_screen, bool portrait, bool narrow);

  // ---- the part: the city behind the home goes with it; the home and the options are built
  // again for a new size
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  void add_home_profile_card(ui::Control& parent, bool compact);
  // The home's frame, card and city tag for a layout size; `fit_short` takes the short card's
  // sizes whatever the size (the full card was taller than the window). Returns the frame.
  ui::Control* build_home(ui::Vec2 size, bool fit_short);
  void add_option_switch(ui::Control& parent, const std::string& name, const std::string& key,
                         bool on, std::function<void(bool)> changed);
  void add_audio_volume_slider(ui::Control& parent, bool music);
  void add_android_haptic_options(ui::Control& parent);
  void add_phase_tips_option(ui::Control& parent);
  void add_language_selector(ui::Control& parent);
  void reset_audio_sliders();

  GameUiContext& _ctx;
  ScreenNavigation& _screens;
  // The showcase city of the board view stands behind the home (else the painted title).
  bool _city_menu_active = false;
  bool _options_return_to_pause = false;
  ui::Label* _android_rotation_tip = nullptr;
  AndroidUpdateDialog _update_model;
  NodeRef<ToyNotice> _android_update_dialog;
  Connection _update_changed;
  Connection _update_dismiss;
};

}  // namespace velmor

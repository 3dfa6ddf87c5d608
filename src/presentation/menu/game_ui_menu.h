#pragma once
#include <functional>
#include <memory>
#include <string>

#include "presentation/menu/android_update_dialog.h"
#include "presentation/ui/game_ui_core.h"

namespace velmor {

class ToyNotice;

namespace ui {
class Slider;
}

// The game UI's menu link: the home screen ("menu"), the options ("options"), the how-to
// ("howto"), the developers' play-log viewer ("logs") and the Android update dialog over the
// home, plus the rebuild of whichever overlay screen shows when the layout size changes.
// Everything here reports to the main controller through the base's notifications, or calls
// the owning service directly (audio volumes, haptics, the phase-tip preference).
class GameUiMenu : public GameUiCore {
 public:
  GameUiMenu();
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
  void show_menu() override;
  void update_home_profile(const Json& summary) override;
  void reveal_prepared_city_menu() override;

  // ---- options
  void show_options() override;
  void close_options() override;
  void refresh_android_rotation_tip() override;
  std::string _tip_profile() const { return tip_profile(); }

  // ---- how-to, logs and the update dialog
  void show_how_to() override;
  void show_logs(const Json& entries, const std::string& log_path) override;
  void _show_android_update_dialog();
  void show_android_update_status(const std::string& status,
                                  const AndroidRelease& release) override;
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

 protected:
  void _reflow_visible_overlay() override;

  bool _options_return_to_pause = false;
  ui::Label* _android_rotation_tip = nullptr;

 private:
  void add_home_profile_card(ui::Control& parent, bool compact);
  void add_option_switch(ui::Control& parent, const std::string& name, const std::string& key,
                         bool on, std::function<void(bool)> changed);
  void add_audio_volume_slider(ui::Control& parent, bool music);
  void add_android_haptic_options(ui::Control& parent);
  void add_phase_tips_option(ui::Control& parent);
  void add_language_selector(ui::Control& parent);
  void reset_audio_sliders();

  AndroidUpdateDialog _update_model;
  NodeRef<ToyNotice> _android_update_dialog;
  Connection _update_changed;
  Connection _update_dismiss;
};

}  // namespace velmor

#pragma once
#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "persistence/android_release_update.h"

namespace velmor {

class Platform;

// The home menu's Android update dialog as state: whether it is open, its title, body and
// action, and the release address on offer. The game UI draws it as a notice popup named
// "AndroidUpdateDialog" (action button "AndroidUpdateDownload", hidden unless `action_visible`),
// redraws on `changed`, hides the popup on `dismiss_requested` and reports every hide with
// hidden(). Texts are translated when they are set.
class AndroidUpdateDialog {
 public:
  // Starts an update check (the checker's check()); its result comes back to show_status().
  using CheckFn = std::function<void()>;
  // Opens an address; 0 for success, another code for failure.
  using OpenUrlFn = std::function<int(const std::string&)>;

  // `app_version` is the build's application version text ("" when the build sets none).
  explicit AndroidUpdateDialog(std::string app_version);

  // Set by the shell only when the release check is enabled; without it the dialog is not
  // offered.
  void set_check(CheckFn check) { _check = std::move(check); }
  bool offered() const { return static_cast<bool>(_check); }
  void set_open_url(OpenUrlFn open_url) { _open_url = std::move(open_url); }
  // The platform's address opener as an OpenUrlFn.
  static OpenUrlFn system_opener(Platform& platform);

  // Opens the dialog showing "checking" and starts a check; false (nothing happens) when a
  // dialog is open already or no check is set.
  bool open();
  // Fills the open dialog with a check result; dropped while no dialog is open.
  void show_status(const std::string& status, const AndroidRelease& release);
  // The action button was pressed.
  void press_download();
  // The popup hid (closed by the player, dismissed, or taken down with the screen).
  void hidden();

  bool is_open() const { return _open; }
  const std::string& title() const { return _title; }
  const std::string& body() const { return _body; }
  const std::string& action_text() const { return _action_text; }
  bool action_visible() const { return _action_visible; }
  const std::string& offered_url() const { return _url; }
  // "ANDROID_UPDATE_INSTALLED" filled with the application version.
  std::string installed_line() const;

  Signal<> changed;
  Signal<> dismiss_requested;

 private:
  void set_body(const std::string& status_text);

  std::string _app_version;
  CheckFn _check;
  OpenUrlFn _open_url;
  bool _open = false;
  std::string _title;
  std::string _body;
  std::string _action_text;
  bool _action_visible = false;
  std::string _url;
};

}  // namespace velmor

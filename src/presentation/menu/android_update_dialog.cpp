/*
 * Holds the update dialog's state and tells the UI when to redraw or hide. open() resets the
 * contents and starts a check, show_status() fills in the answer, and press_download() passes the
 * offered address to the opener. Once hidden() has run, late answers are dropped.
 */
#include "presentation/menu/android_update_dialog.h"

#include "engine/core/text_util.h"
#include "engine/platform/platform.h"
#include "engine/ui/translation_server.h"

namespace velmor {

using ui::tr;

AndroidUpdateDialog::AndroidUpdateDialog(std::string app_version)
    : _app_version(std::move(app_version)) {}

AndroidUpdateDialog::OpenUrlFn AndroidUpdateDialog::system_opener(Platform& platform) {
  // The platform is captured by reference, so it must outlive the returned function.
  return [&platform](const std::string& url) { return platform.open_url(url) ? 0 : 1; };
}

std::string AndroidUpdateDialog::installed_line() const {
  return text::fill(tr("ANDROID_UPDATE_INSTALLED"), {_app_version});
}

void AndroidUpdateDialog::set_body(const std::string& status_text) {
  _body = installed_line() + "\n" + status_text;
}

bool AndroidUpdateDialog::open() {
  if (_open || !_check) return false;
  // Set before _check() runs, because an answer given during that call would be dropped by
  // show_status() while the dialog counts as closed.
  _open = true;
  _title = tr("ANDROID_UPDATE_TITLE");
  _action_text = tr("ANDROID_UPDATE_DOWNLOAD");
  _action_visible = false;
  _url.clear();
  set_body(tr("ANDROID_UPDATE_CHECKING"));
  changed.emit();
  // A check already under way ignores this; its answer fills the dialog.
  _check();
  return true;
}

void AndroidUpdateDialog::show_status(const std::string& status, const AndroidRelease& release) {
  if (!_open) return;
  _url.clear();
  std::string text;
  if (status == "checking") {
    text = tr("ANDROID_UPDATE_CHECKING");
  } else if (status == AndroidReleaseUpdate::STATUS_CURRENT) {
    text = tr("ANDROID_UPDATE_CURRENT");
  } else if (status == AndroidReleaseUpdate::STATUS_AVAILABLE) {
    _url = release.url;
    text = text::fill(tr("ANDROID_UPDATE_AVAILABLE"), {release.version});
  } else {
    text = tr("ANDROID_UPDATE_CHECK_FAILED");
  }
  set_body(text);
  // Only an available release sets _url, so every other status also hides the button.
  _action_visible = !_url.empty();
  changed.emit();
}

void AndroidUpdateDialog::press_download() {
  if (!_open || _url.empty() || !_action_visible) return;
  int code = _open_url ? _open_url(_url) : 1;
  if (code == 0) {
    dismiss_requested.emit();
    // A further hidden() from the UI then returns at once.
    hidden();
    return;
  }
  set_body(tr("ANDROID_UPDATE_OPEN_FAILED"));
  changed.emit();
}

void AndroidUpdateDialog::hidden() {
  if (!_open) return;
  _open = false;
  _action_visible = false;
  _url.clear();
}

}  // namespace velmor

/*
 * Runs one file dialog at a time and hands its outcome to the caller's callback. open starts the
 * first road that works and process polls it each frame; when none starts or the running one
 * fails, an EditorFilePicker child takes over. The handle in _open ties callbacks to the current
 * dialog, and NONE means that none is open. Results and cancellations leave through deliver, while
 * drop ends a dialog without answering.
 */
#include "presentation/atelier/atelier_file_dialogs.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "presentation/atelier/editor_file_picker.h"

namespace velmor {

AtelierFileDialogs::AtelierFileDialogs(std::vector<std::unique_ptr<FileChooserRoad>> roads)
    : Control("FileDialogs"), _roads(std::move(roads)) {
  set_anchors_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

AtelierFileDialogs::~AtelierFileDialogs() {
  // _road only points at an element of _roads, which still exists while this body runs.
  if (_road) _road->cancel();
}

FileDialogService::Handle AtelierFileDialogs::open(const FileDialogRequest& request,
                                                   Answer answer) {
  // The previous dialog's answer is discarded without being called. The new handle then differs
  // from the old one, so a late close or picker callback for the old dialog has no effect.
  drop();
  _open = _next++;
  _request = request;
  _answer = std::move(answer);
  _tried.clear();
  for (const auto& road : _roads) {
    if (!road->available()) {
      _tried.push_back(road->name() + ": unavailable");
      continue;
    }
    if (road->start(request)) {
      _tried.push_back(road->name() + ": started");
      _road = road.get();
      _road_name = road->name();
      return _open;
    }
    _tried.push_back(road->name() + ": failed to start");
  }
  open_picker();
  return _open;
}

void AtelierFileDialogs::open_picker() {
  _road = nullptr;
  _road_name = "picker";
  // Captured by value, because a replaced picker lives on until its queued deletion and may still
  // report; its handle then no longer equals _open.
  Handle handle = _open;
  auto picker = std::make_unique<EditorFilePicker>(
      _request, std::filesystem::path(), [this, handle](const std::optional<std::string>& path) {
        if (handle != _open) return;
        // The picker goes once its press has finished.
        if (EditorFilePicker* p = _picker.get()) p->queue_free();
        _picker.reset();
        deliver(path);
      });
  _picker = NodeRef<EditorFilePicker>(add_child(std::move(picker)));
  _picker->grab_focus();
}

void AtelierFileDialogs::process(double /*delta*/) {
  if (!_road || _open == NONE) return;
  FileChooserRoad::Poll polled = _road->poll();
  switch (polled.state) {
    case FileChooserRoad::State::WAITING:
      return;
    case FileChooserRoad::State::CANCELLED:
      // Cleared before the answer goes out, since the answer may open another dialog and set _road
      // anew.
      _road = nullptr;
      deliver(std::nullopt);
      return;
    case FileChooserRoad::State::FAILED:
      // The desktop's chooser broke down: the game's own picker takes over.
      log::warning("File chooser " + _road_name + " failed; using the game's picker");
      _tried.push_back(_road_name + ": failed");
      open_picker();
      return;
    case FileChooserRoad::State::CHOSEN: {
      std::error_code ec;
      const bool saving = _request.mode == FileDialogRequest::Mode::SAVE_FILE;
      // Saving to an existing "maps/a.json" through a road that does not confirm reopens the
      // picker in "maps" with "a.json" proposed. Opening a file, or saving under a new name, is
      // answered directly.
      if (saving && !_road->confirms_overwrite() && std::filesystem::exists(polled.path, ec)) {
        // Ask here: the game's picker, opened on the file, asks before replacing it.
        FileDialogRequest again = _request;
        again.proposed_name = std::filesystem::path(polled.path).filename().string();
        _request = again;
        _road = nullptr;
        _road_name = "picker";
        Handle handle = _open;
        auto picker = std::make_unique<EditorFilePicker>(
            again, std::filesystem::path(polled.path).parent_path(),
            [this, handle](const std::optional<std::string>& path) {
              if (handle != _open) return;
              if (EditorFilePicker* p = _picker.get()) p->queue_free();
              _picker.reset();
              deliver(path);
            });
        _picker = NodeRef<EditorFilePicker>(add_child(std::move(picker)));
        _picker->take();
        return;
      }
      _road = nullptr;
      deliver(polled.path);
      return;
    }
  }
}

void AtelierFileDialogs::deliver(const std::optional<std::string>& path) {
  // The callback is moved out and the state reset before the call, so the callback can safely call
  // open; resetting afterwards would wipe the new dialog.
  Answer answer = std::move(_answer);
  _answer = nullptr;
  _open = NONE;
  if (answer) answer(path);
}

void AtelierFileDialogs::drop() {
  if (_road) _road->cancel();
  _road = nullptr;
  _road_name.clear();
  if (EditorFilePicker* p = _picker.get()) p->queue_free();
  _picker.reset();
  _answer = nullptr;
  _open = NONE;
}

void AtelierFileDialogs::close(Handle handle) {
  if (handle == NONE || handle != _open) return;
  drop();
}

}  // namespace velmor

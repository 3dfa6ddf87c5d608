/*
 * Keeps each dialog as a record with its callback at the same index in a second list, so a test
 * can read the requests and play the player's part. Opening appends to both lists; closing or
 * answering only clears the record's open flag, so the whole history stays readable.
 */
#include "engine/platform/file_dialog_recording.h"

namespace velmor {

FileDialogService::Handle RecordingFileDialogs::open(const FileDialogRequest& request,
                                                     Answer answer) {
  if (!_available) return NONE;
  Opened entry;
  entry.handle = _next++;
  entry.request = request;
  _opened.push_back(entry);
  _answers.push_back(std::move(answer));
  return entry.handle;
}

void RecordingFileDialogs::close(Handle handle) {
  for (Opened& entry : _opened) {
    if (entry.handle == handle) entry.open = false;
  }
}

const RecordingFileDialogs::Opened* RecordingFileDialogs::current() const {
  for (auto it = _opened.rbegin(); it != _opened.rend(); ++it) {
    if (it->open) return &*it;
  }
  return nullptr;
}

size_t RecordingFileDialogs::open_count() const {
  size_t count = 0;
  for (const Opened& entry : _opened) count += entry.open ? 1 : 0;
  return count;
}

bool RecordingFileDialogs::choose(const std::string& path, Handle handle) {
  return answer(handle, path);
}

bool RecordingFileDialogs::cancel(Handle handle) { return answer(handle, std::nullopt); }

bool RecordingFileDialogs::answer(Handle handle, const std::optional<std::string>& path) {
  // Without a handle the newest open dialog answers: with 1 and 3 open and 2 closed, that is 3.
  if (handle == NONE) {
    const Opened* newest = current();
    if (!newest) return false;
    handle = newest->handle;
  }
  for (size_t i = 0; i < _opened.size(); ++i) {
    if (_opened[i].handle != handle) continue;
    if (!_opened[i].open) return false;
    _opened[i].open = false;
    // The flag is cleared and the callback copied before the call, since the callback may open
    // another dialog and the growing lists would move their entries.
    Answer callback = _answers[i];
    if (callback) callback(path);
    return true;
  }
  return false;
}

void RecordingFileDialogs::answer_late(Handle handle, const std::optional<std::string>& path) {
  for (size_t i = 0; i < _opened.size(); ++i) {
    if (_opened[i].handle == handle) {
      _opened[i].open = false;
      Answer callback = _answers[i];
      if (callback) callback(path);
    }
  }
}

}  // namespace velmor

#pragma once
// A file-dialog service for tests: it records every dialog opened and closed, and the test
// answers the open ones as a player would.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/file_dialog.h"

namespace velmor {

class RecordingFileDialogs : public FileDialogService {
 public:
  struct Opened {
    Handle handle = NONE;
    FileDialogRequest request;
    bool open = true;  // false once closed or answered
  };

  bool available() const override { return _available; }
  Handle open(const FileDialogRequest& request, Answer answer) override;
  void close(Handle handle) override;

  void set_available(bool value) { _available = value; }
  const std::vector<Opened>& opened() const { return _opened; }
  // The newest dialog still open, or nullptr.
  const Opened* current() const;
  size_t open_count() const;

  // Answers a dialog (the newest open one when no handle is given) with a path; false when
  // that dialog is not open. Answering a closed dialog is how a late platform answer looks.
  bool choose(const std::string& path, Handle handle = NONE);
  bool cancel(Handle handle = NONE);
  // Delivers an answer even to a dialog that was closed, as a platform might after the fact.
  void answer_late(Handle handle, const std::optional<std::string>& path);

 private:
  bool answer(Handle handle, const std::optional<std::string>& path);

  bool _available = true;
  Handle _next = 1;
  std::vector<Opened> _opened;
  std::vector<Answer> _answers;  // index for index with _opened
};

}  // namespace velmor

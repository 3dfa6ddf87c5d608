#pragma once
// Native dialogs to choose a file to save or to open. The answer comes later, on the main thread,
// through the callback given when the dialog opened; a dialog closed by its owner never answers.
// Platforms without such dialogs report themselves unavailable.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmor {

struct FileDialogRequest {
  enum class Mode { SAVE_FILE, OPEN_FILE };
  Mode mode = Mode::OPEN_FILE;
  std::string title;  // already translated
  // Filters as "patterns ; description", e.g. "*.json ; Mapa Velmor".
  std::vector<std::string> filters;
  std::string proposed_name;      // save dialogs: the file name offered
  double window_fraction = 0.72;  // share of the window the dialog covers, centred
};

class FileDialogService {
 public:
  using Handle = int64_t;
  // The chosen path, or nullopt when the player cancelled.
  using Answer = std::function<void(const std::optional<std::string>& path)>;
  static constexpr Handle NONE = 0;

  virtual ~FileDialogService() = default;
  virtual bool available() const = 0;
  // Opens a dialog; NONE when no dialog could be opened (the answer then never comes).
  virtual Handle open(const FileDialogRequest& request, Answer answer) = 0;
  // Hides and forgets a dialog; harmless for one that already answered.
  virtual void close(Handle handle) = 0;
};

// Platforms that offer no file dialogs (the desktop build for now): never opens one.
class NoFileDialogs : public FileDialogService {
 public:
  bool available() const override { return false; }
  Handle open(const FileDialogRequest&, Answer) override { return NONE; }
  void close(Handle) override {}
};

// The service of the running platform.
FileDialogService& platform_file_dialogs();

}  // namespace velmor

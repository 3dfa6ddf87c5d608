#pragma once
// One road to the desktop's own file chooser (the XDG desktop portal, a chooser program): it
// opens one chooser at a time and is polled on the main thread until the player answers. The
// game's file dialogs (presentation/atelier/atelier_file_dialogs.h) try the roads in order and
// fall back to their own picker when none is open to them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/file_dialog.h"

namespace velmor {

class FileChooserRoad {
 public:
  enum class State { WAITING, CHOSEN, CANCELLED, FAILED };
  struct Poll {
    State state = State::WAITING;
    std::string path;  // CHOSEN: an absolute path
  };

  virtual ~FileChooserRoad() = default;
  // "portal", "zenity", "kdialog", or a test's name.
  virtual std::string name() const = 0;
  // Whether the session offers this road at all (cheap enough to ask at every dialog).
  virtual bool available() = 0;
  // Shows a chooser; false when it could not be shown (the next road is tried).
  virtual bool start(const FileDialogRequest& request) = 0;
  virtual Poll poll() = 0;
  // Closes a chooser still open; nothing comes from it afterwards.
  virtual void cancel() = 0;
  // A save chooser of this road asks before it lets the player pick an existing file.
  virtual bool confirms_overwrite() const = 0;
};

// The roads of this desktop, in the order they are tried: the portal, then zenity, then
// kdialog. The portal is reached through the session bus with the system's sd-bus library,
// loaded when first needed; the programs are found on PATH and run with an argument vector.
std::vector<std::unique_ptr<FileChooserRoad>> desktop_file_chooser_roads();

// The filter of a request ("*.json ; Mapa Velmor") as (patterns, description).
std::pair<std::vector<std::string>, std::string> split_file_filter(const std::string& filter);

}  // namespace velmor

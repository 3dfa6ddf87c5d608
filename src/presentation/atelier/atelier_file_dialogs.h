#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/platform/file_chooser_road.h"
#include "engine/platform/file_dialog.h"
#include "engine/ui/control.h"

namespace velmor {

class EditorFilePicker;

// The game's file dialogs: the desktop's own chooser where the session offers one (the roads
// are tried in order: the portal, zenity, kdialog), otherwise, or when the chooser fails, the
// game's own picker over the screen. One dialog at a time; a new one closes the old. A saved
// file the chosen road did not ask about is asked about here before the answer goes out. It
// is a layer over the game UI (it must be in the tree for the game's picker to show and for
// the roads to be polled every frame).
class AtelierFileDialogs : public ui::Control, public FileDialogService {
 public:
  explicit AtelierFileDialogs(
      std::vector<std::unique_ptr<FileChooserRoad>> roads = desktop_file_chooser_roads());
  ~AtelierFileDialogs() override;

  bool available() const override { return true; }
  Handle open(const FileDialogRequest& request, Answer answer) override;
  void close(Handle handle) override;

  // The game's picker on screen, if any.
  EditorFilePicker* picker() const { return _picker.get(); }
  // The road the open dialog went by ("" for none, "picker" for the game's own).
  const std::string& road_in_use() const { return _road_name; }
  // Every road tried, with the outcome ("zenity: unavailable", "portal: started"), for the log.
  const std::vector<std::string>& tried() const { return _tried; }

 protected:
  void process(double delta) override;

 private:
  void open_picker();
  void deliver(const std::optional<std::string>& path);
  void drop();

  std::vector<std::unique_ptr<FileChooserRoad>> _roads;
  FileChooserRoad* _road = nullptr;
  std::string _road_name;
  std::vector<std::string> _tried;
  Handle _next = 1;
  Handle _open = NONE;
  FileDialogRequest _request;
  Answer _answer;
  NodeRef<EditorFilePicker> _picker;
};

}  // namespace velmor

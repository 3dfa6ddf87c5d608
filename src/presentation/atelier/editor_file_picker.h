#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/platform/file_dialog.h"
#include "engine/ui/control.h"

namespace velmor {

namespace ui {
class Button;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace ui

// The game's own file picker, for desktops that offer no chooser of their own: a card over
// the screen listing the folders and the files that match the request's filter (.json) of one
// folder, with a name field when saving. Folders open with a tap or a click; a file is chosen
// with a tap and taken with a second one or the action button; Enter takes, Escape cancels.
// Saving over an existing file asks first. The answer is an absolute path, or nothing when the
// player cancelled.
class EditorFilePicker : public ui::Control {
 public:
  using Answer = std::function<void(const std::optional<std::string>& path)>;
  struct Entry {
    std::string name;
    bool folder = false;
  };

  EditorFilePicker(FileDialogRequest request, std::filesystem::path folder, Answer answer);

  // ---- what a player does (the controls call these too)
  // Opens a folder of the list ("..": the folder above); false when it cannot be read.
  bool enter(const std::string& name);
  bool open_folder(const std::filesystem::path& folder);
  // Chooses a file of the list (a second choice of the same file takes it).
  void choose(const std::string& name);
  void set_file_name(const std::string& name);
  // The action button: open the chosen file, or save under the typed name (asking first when
  // the file exists). False when nothing could be taken (the message line says why).
  bool take();
  // Answers the overwrite question.
  void confirm_overwrite(bool replace);
  void cancel();

  // ---- what it shows
  const std::filesystem::path& folder() const { return _folder; }
  const std::vector<Entry>& entries() const { return _entries; }
  const std::string& chosen() const { return _chosen; }
  std::string file_name() const;
  bool asking_overwrite() const { return !_pending.empty(); }
  std::string message() const;
  bool saving() const { return _request.mode == FileDialogRequest::Mode::SAVE_FILE; }
  // The folder pickers open in first: the last one a picker answered from, else the home
  // folder.
  static std::filesystem::path start_folder();
  // Whether a file name matches one of the request's patterns ("*.json").
  static bool matches(const std::string& name, const std::vector<std::string>& filters);

  void gui_input(const InputEvent& event) override;
  void input(const InputEvent& event) override;

 private:
  void build();
  void fill_list();
  void refresh_actions();
  void finish(const std::optional<std::string>& path);
  void say(const std::string& key, const std::string& value = "");

  FileDialogRequest _request;
  std::filesystem::path _folder;
  Answer _answer;
  std::vector<Entry> _entries;
  std::string _chosen;
  std::string _pending;  // the path waiting for the overwrite answer
  bool _answered = false;

  NodeRef<ui::Label> _folder_label, _message_label, _question;
  NodeRef<ui::VBoxContainer> _list;
  NodeRef<ui::LineEdit> _name_field;
  NodeRef<ui::Button> _take_button;
  NodeRef<ui::Control> _actions, _confirm_row;
};

}  // namespace velmor

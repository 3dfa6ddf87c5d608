#pragma once
// Moves an editor map out of the game and back in as a transfer file: a JSON text file of one
// map record. Export writes the edited map with its route and schema version through a save
// dialog; import reads a file the player picks, checks it and hands the map to the editor. In a
// web page the file goes to the browser as a download and comes in through the page's file
// chooser instead.
// Every dialog remembers the generation it began in and acts only while that generation is
// current and the transfer is available; cancel_pending advances the generation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/platform/file_dialog.h"
#include "engine/platform/page_bridge.h"
#include "main_map_editor_records.h"

namespace velmor {

class EditorTransfer {
 public:
  // The largest transfer file accepted or written, in UTF-8 bytes.
  static constexpr size_t MAX_BYTES = 512 * 1024;
  static constexpr std::string_view FILTER = "*.json ; Mapa Velmor";
  static constexpr double DIALOG_WINDOW_FRACTION = 0.72;

  // Whether the editor screen shows and the player may use the atelier.
  using Available = std::function<bool()>;
  // Why the structural import check refuses a map; {} when it accepts it.
  using Validate = std::function<EditorText(const Json&)>;
  // The route through the map's stops; empty when there is none.
  using FindPath = std::function<std::vector<GridCell>(const Json&)>;
  // {"available", "required"} in gallons; converts the map's fuel to gallons in place.
  using FuelSummary = std::function<Json(Json&, const std::vector<GridCell>&)>;

  explicit EditorTransfer(FileDialogService& dialogs);
  // Leaving drops whatever is pending.
  ~EditorTransfer();
  EditorTransfer(const EditorTransfer&) = delete;
  EditorTransfer& operator=(const EditorTransfer&) = delete;

  void configure(Available available, Validate validate, FindPath find_path,
                 FuelSummary fuel_summary);
  // The web page to download to and pick files from (the web build); null uses the dialogs.
  void use_page(PageBridge* page) { _page = page; }

  void export_map(const Json& map_data);
  void import_map();
  // Checks the JSON text of a map and, when acceptable, emits map_imported; returns whether it
  // did.
  bool accept_json(std::string_view content, const std::string& name);
  // Drops whatever is pending: the open dialog closes and its late answer is ignored.
  void cancel_pending();

  int64_t generation() const { return _state->generation; }
  bool pending() const {
    return _dialog != FileDialogService::NONE || _pick != PageBridge::NO_PICK;
  }

  // One translated sentence for the editor's status line.
  Signal<const std::string&> feedback;
  // The accepted map and the name of the file it came from.
  Signal<const Json&, const std::string&> map_imported;

 private:
  struct State {
    int64_t generation = 0;
  };
  // What importing this text would give: the map, or the refusal the player is shown and, for
  // a map the structural check refuses, the check's own reason.
  struct Reading {
    Json map;
    EditorText refusal;
    EditorText reason;
  };

  bool available() const;
  Reading read_json(std::string_view content) const;
  void finish(int64_t generation);
  void say(const EditorText& text);
  void open_dialog(const FileDialogRequest& request, FileDialogService::Answer answer);
  void write_export(const std::string& path, const std::string& content);
  void read_import(const std::string& path);
  void pick_in_page();

  PageBridge* _page = nullptr;
  PageBridge::PickHandle _pick = PageBridge::NO_PICK;

  FileDialogService& _dialogs;
  std::shared_ptr<State> _state = std::make_shared<State>();
  FileDialogService::Handle _dialog = FileDialogService::NONE;
  Available _available;
  Validate _validate;
  FindPath _find_path;
  FuelSummary _fuel_summary;
};

}  // namespace velmor

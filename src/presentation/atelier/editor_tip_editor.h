#pragma once
#include <functional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class EditorSheets;
class GameUiContext;

namespace ui {
class Label;
}  // namespace ui

// The atelier's phase-tip overlay: a list of up to twelve cards, each explaining a piece or a
// mechanic with a title and a text, that the author adds, reorders and removes, and a chooser
// of the pieces a card may explain. It works on a private list and writes it into the editor
// screen's map only on apply; for a campaign draft that may be published it also offers to
// publish the tips alone.
class EditorTipEditor {
 public:
  // What the overlay uses of the editor screen.
  struct Hooks {
    std::function<const Json&()> map;                    // the screen's current map
    std::function<void(const Json& cards)> write_cards;  // its "phase_tips" becomes these
    std::function<void(const std::string&)> status;      // the editor's status line
    std::function<bool()> publish_offered;               // a publish callback is set
    std::function<bool()> publish_pending;               // a publication is running
    std::function<void()> confirm_tips_publication;      // the tips-only confirmation
  };

  EditorTipEditor(GameUiContext& context, EditorSheets& sheets, Hooks hooks);

  void _open_tip_editor();
  void _draw_tip_editor(const Json& working_list, int selection);
  bool _apply_tip_draft(const Json& working_list, ui::Label* note);
  void _choose_phase_tip_asset(const Json& working_list, int selected);
  static bool _is_teachable_asset(const std::string& asset);
  // The name the palette shows for a piece id.
  static std::string shown_name(const std::string& asset);
  // The list and card the open editor shows (tests).
  const Json& working_list() const { return _working; }
  int selection() const { return _selection; }

 private:
  GameUiContext& _ctx;
  EditorSheets& _sheets;
  Hooks _hooks;
  Json _working = Json::array();
  int _selection = 0;
};

}  // namespace velmor

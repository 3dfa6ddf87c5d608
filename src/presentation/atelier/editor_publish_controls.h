#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class GameUiContext;

namespace ui {
class Button;
class ConfirmDialog;
class Control;
}  // namespace ui

// The campaign controls of the editor screen for a developer account: "publish to the
// campaign" with its confirmation, "organise the campaign" and "take a saved map as this
// draft". The atelier's controller offers them by setting callbacks on every refresh and does
// the work; the screen shows the buttons, asks for confirmation and hands the confirmed choice
// on. Every press and confirmation checks again that the editor shows, the callback is set and
// no publication runs, so a publication never starts twice or from another screen.
class EditorPublishControls {
 public:
  using Publish = std::function<void(const Json& draft, bool tips_only)>;
  using AdoptSaved = std::function<void(const std::string& file_name)>;
  using Organise = std::function<void(const Json& payload)>;
  // What the controls read of the editor screen.
  struct Hooks {
    std::function<bool()> on_editor;                // the editor screen shows
    std::function<Json()> payload;                  // the editor payload now
    std::function<const Json&()> map;               // the screen's current map
    std::function<bool()> has_saved_maps;           // the saved list is not empty
    std::function<std::string()> chosen_saved_map;  // the saved map chosen, "" for none
  };

  EditorPublishControls(GameUiContext& context, Hooks hooks);
  ~EditorPublishControls();

  void set_editor_campaign_publish(Publish publish, bool pending, AdoptSaved adopt_saved,
                                   const std::string& target);
  void set_editor_campaign_organizer(Organise organise, bool busy);

  // The buttons of the MAPAS section (adopt-saved) and of the ARQUIVOS one (publish, organise),
  // built into the screen's campaign slots.
  void build_maps_slot(ui::Control& slot, bool mobile);
  void build_files_slot(ui::Control& slot, bool mobile);

  void _confirm_campaign_publish(bool tips_only = false);
  void _update_campaign_saved_button();
  void press_adopt_saved();
  void press_organise();

  bool publish_offered() const { return static_cast<bool>(_editor_campaign_publish); }
  bool pending() const { return _campaign_publish_pending; }
  const std::string& target() const { return _campaign_target; }
  ui::ConfirmDialog* confirmation() const { return _campaign_publish_confirm.get(); }

 private:
  void update_buttons();
  void close_confirmation();

  GameUiContext& _ctx;
  Hooks _hooks;
  Publish _editor_campaign_publish;
  bool _campaign_publish_pending = false;
  AdoptSaved _campaign_adopt_saved;
  std::string _campaign_target;
  Organise _campaign_organizer;
  bool _organizer_busy = false;
  NodeRef<ui::Button> _publish_button, _organize_button, _adopt_button;
  NodeRef<ui::ConfirmDialog> _campaign_publish_confirm;
};

}  // namespace velmor

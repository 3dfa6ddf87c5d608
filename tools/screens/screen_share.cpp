// The share dialog of a won packaged map over the home, the poster drawn by this window's GL
// context the way the game's draw pass draws it.
#include "engine/core/scene_tree.h"
#include "engine/render/gl_device.h"
#include "engine/ui/check_box.h"
#include "engine/ui/message_dialog.h"
#include "presentation/game_ui.h"
#include "presentation/result_share_card.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

void share(VelmorGameUI& ui, const Fixture& f, bool named, const std::string& challenge) {
  ui.show_menu();
  // A level list that is missing or empty leaves an empty object here, so the card shows the
  // fallback texts.
  const Json level = f.levels.is_array() && !f.levels.empty() ? f.levels[0] : Json::object();
  const Json data = {{"map_id", json::get_text(level, "id", "mapa")},
                     {"title", json::get_text(level, "name", "Mapa")},
                     {"score", 1850},
                     {"mode", "Clássico"},
                     {"alias", named ? "Marina Rota" : ""},
                     {"detail", "3 de 3 estrelas"}};
  // The task returns 3 without awaiting anything, so its value needs no reply from outside.
  ui::MessageDialog* dialog = ResultShareCard::open(
      ui, data, []() -> Task<int> { co_return 3; }, challenge);
  // A null dialog, an absent descendant or one of another type all end as a null box, and the
  // press is skipped. The box is pressed for an empty alias too.
  if (auto* box =
          dialog ? dynamic_cast<ui::CheckBox*>(dialog->find_descendant(ResultShareCard::ALIAS_NAME))
                 : nullptr)
    box->set_pressed(true);
  SceneTree* tree = ui.tree();
  GlDevice* device = GlDevice::current();
  // Eight steps of 0.02 s move the tree on by 0.16 s. Each serves the captures after the frame is
  // processed and before the tree is told it was drawn. Without a tree or device the loop does not
  // run.
  for (int i = 0; tree && device && i < 8; ++i) {
    tree->process_frame(0.02);
    share_poster::serve_captures(*device);
    tree->frame_drawn();
  }
}

}  // namespace

std::vector<ScreenMode> share_modes() {
  return {
      {"share", "the share dialog of a won map with the player's name ticked and a rank",
       [](VelmorGameUI& ui, const Fixture& f) { share(ui, f, true, ""); }},
      {"share-challenge", "the weekly challenge card with its link",
       [](VelmorGameUI& ui, const Fixture& f) {
         share(ui, f, false, "https://velmordrift.com/desafio/2026-23");
       }},
  };
}

}  // namespace velmor::screens

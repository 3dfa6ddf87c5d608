// The attempt review's screens: the replay overlay over a result, and the share dialog of a won
// packaged map over the home with the poster drawn by this window's GL context the way the
// game's draw pass draws it.
#include "engine/core/scene_tree.h"
#include "engine/render/gl_device.h"
#include "engine/ui/check_box.h"
#include "engine/ui/message_dialog.h"
#include "presentation/result/result_share_card.h"
#include "presentation/ui/game_ui.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

void share(VelmorGameUI& ui, const Fixture& f, bool named, const std::string& challenge) {
  ui.show_menu();
  const Json level = f.levels.is_array() && !f.levels.empty() ? f.levels[0] : Json::object();
  const Json data = {{"map_id", json::get_text(level, "id", "mapa")},
                     {"title", json::get_text(level, "name", "Mapa")},
                     {"score", 1850},
                     {"mode", "Clássico"},
                     {"alias", named ? "Marina Rota" : ""},
                     {"detail", "3 de 3 estrelas"}};
  ui::MessageDialog* dialog = ResultShareCard::open(
      ui, data, []() -> Task<int> { co_return 3; }, challenge);
  if (auto* box =
          dialog ? dynamic_cast<ui::CheckBox*>(dialog->find_descendant(ResultShareCard::ALIAS_NAME))
                 : nullptr)
    box->set_pressed(true);
  SceneTree* tree = ui.tree();
  GlDevice* device = GlDevice::current();
  for (int i = 0; tree && device && i < 8; ++i) {
    tree->process_frame(0.02);
    share_poster::serve_captures(*device);
    tree->frame_drawn();
  }
}

// The replay screen over the result card of a won attempt, a moment of its second order.
void replay(VelmorGameUI& ui, const Fixture& f, bool impact) {
  if (const ScreenMode* result = find_mode("result")) result->show(ui, f);
  ui.show_collision_replay(true);
  ReplaySample s;
  s.left.valid = true;
  s.left.phase = SessionPhase::DRIVING;
  s.left.active = {0, 1};
  s.left.queue = {{-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}, {0, -1}, {0, -1}, {-1, 0}};
  s.right = s.left;
  s.order = 2;
  if (impact) s.impact = ReplayImpact{4.2, {1, 3}, "veículo em movimento"};
  ui.update_collision_replay(s, 23.4, 71.2, 2, false);
}

}  // namespace

std::vector<ScreenMode> review_modes() {
  return {
      {"replay", "the attempt replay over a won result, a moment of its second order",
       [](VelmorGameUI& ui, const Fixture& f) { replay(ui, f, false); }},
      {"replay-impact", "the attempt replay showing an impact",
       [](VelmorGameUI& ui, const Fixture& f) { replay(ui, f, true); }},
      {"share", "the share dialog of a won map with the player's name ticked and a rank",
       [](VelmorGameUI& ui, const Fixture& f) { share(ui, f, true, ""); }},
      {"share-challenge", "the weekly challenge card with its link",
       [](VelmorGameUI& ui, const Fixture& f) {
         share(ui, f, false, "https://velmordrift.com/desafio/2026-23");
       }},
  };
}

}  // namespace velmor::screens

// The endless screens: the chooser, a run being planned, the pause card, the help overlay and
// the result card, on a local run from the default seed. The endless screen lies over the game
// UI, which hides, as the main controller does when it opens the screen.
#include "domain/endless/endless_run.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/ui/ui_root.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/ui/game_ui.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

// A fresh endless screen for local play over the hidden game UI.
EndlessPilot& open_pilot(VelmorGameUI& ui, bool continuous = false) {
  set_user_args({"--no-preparacao"});
  ui.set_visible(false);
  auto pilot = std::make_unique<EndlessPilot>();
  pilot->configure_route(nullptr, Json::object(), continuous, false);
  return *ui.parent()->add_child(std::move(pilot));
}

// Starts the run and queues the first moves of the first block's clean route.
void plan_moves(EndlessPilot& pilot, int moves) {
  pilot.request_start();
  const EndlessRun& run = pilot.run;
  auto block = run.blocks.find(0);
  if (block == run.blocks.end() || block->second.routes.empty()) return;
  const EndlessRoute& route = block->second.routes.front();
  EndlessBoard& board = pilot.board();
  for (size_t i = 1; i < route.size() && static_cast<int>(i) <= moves; ++i) {
    pilot.queue_screen_move(board.from_canonical(route[i] - route[i - 1]));
  }
  // One frame of play lays the blocks on the board before anything pauses the run.
  if (SceneTree* tree = pilot.tree()) tree->process_frame(1.0 / 60.0);
}

}  // namespace

std::vector<ScreenMode> endless_modes() {
  return {
      {"endless-choose", "the endless screen's chooser, local play",
       [](VelmorGameUI& ui, const Fixture&) { open_pilot(ui); }},
      {"endless", "a local endless run, the first moves planned",
       [](VelmorGameUI& ui, const Fixture&) { plan_moves(open_pilot(ui), 5); }},
      {"endless-pause", "the endless run paused",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 3);
         pilot.toggle_pause();
       }},
      {"endless-help", "the endless help overlay over a paused local run",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 3);
         pilot.toggle_pause();
         pilot.open_tips(true);
       }},
      {"endless-result", "the endless result card after a run ran out of time",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 0);
         // The decision time runs out in the frames before the picture.
         pilot.run.decision_left = 0.01;
       }},
  };
}

}  // namespace velmor::screens

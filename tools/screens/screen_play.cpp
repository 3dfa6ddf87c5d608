#include "screen_play.h"

#include <memory>
#include <optional>

#include "domain/game_session.h"
#include "domain/session_values.h"
#include "engine/ui/button.h"
#include "presentation/ui/game_ui.h"
#include "screen_board.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

// Arrows queued for the picture: the first steps of the map's route.
constexpr size_t PLANNED_STEPS = 7;

Json chosen_level(const Fixture& fixture) {
  if (!fixture.levels.is_array() || fixture.levels.empty()) return Json::object();
  for (const Json& level : fixture.levels)
    if (json::get_text(level, "id") == fixture.level_id) return level;
  return fixture.levels[0];
}

// Brings the attempt to the picture's moment (see Fixture::state).
void play_moment(VelmorGameUI& ui, VelmorSession& s, const std::string& state) {
  if (state == "crash") {
    // Into the first wall or board edge next to the start.
    for (GridCell move : {GridCell{-1, 0}, GridCell{0, -1}, GridCell{1, 0}, GridCell{0, 1}}) {
      GridCell to = s.position() + move;
      int64_t rows = json::get_int(s.level(), "rows"), cols = json::get_int(s.level(), "cols");
      bool outside = to.row < 0 || to.col < 0 || to.row >= rows || to.col >= cols;
      bool wall = false;
      for (const Json& w : json::get_array(s.level(), "walls"))
        wall = wall || session_values::cell_value(w) == to;
      if (!outside && !wall) continue;
      s.enqueue(move);
      s.execute_order();
      for (int i = 0; i < 40 && s.collision_count() == 0; ++i) s.advance_sim(1);
      break;
    }
    return;
  }
  if (state == "empty") return;
  const Json& route = json::get_array(s.level(), "route");
  auto route_move = [&](size_t i) -> std::optional<GridCell> {
    auto from = session_values::cell_value(route[i - 1]);
    auto to = session_values::cell_value(route[i]);
    if (!from || !to) return std::nullopt;
    return *to - *from;
  };
  if (state == "one") {
    if (route.is_array() && route.size() > 1)
      if (auto move = route_move(1)) s.enqueue(*move);
    return;
  }
  if (state == "leg") {
    // The first order drives the route to the first stop; the van waits there for the next.
    for (size_t i = 1; route.is_array() && i < route.size(); ++i)
      if (auto move = route_move(i)) s.enqueue(*move);
    s.execute_order();
    for (int i = 0; i < 4000 && s.phase() == SessionPhase::DRIVING; ++i) s.advance_sim(1);
    return;
  }
  if (state == "routes") {
    if (auto* toggle = dynamic_cast<ui::Button*>(ui.find_descendant("GameplayTrafficRoutes")))
      toggle->set_pressed(true);
  }
  if (state == "collapsed") {
    ui._toggle_top_hud();
    ui._toggle_bottom_hud();
  }
  for (size_t i = 1; route.is_array() && i < route.size() && i <= PLANNED_STEPS; ++i)
    if (auto move = route_move(i)) s.enqueue(*move);
  if (state == "driving") {
    s.execute_order();
    s.advance_sim(2);
  }
}

}  // namespace

void show_play(VelmorGameUI& ui, const Fixture& fixture) {
  static std::unique_ptr<VelmorSession> session;
  static Connection follow;
  Json level = chosen_level(fixture);
  if (fixture.board) fixture.board->show_level(level);
  session = std::make_unique<VelmorSession>(level, true);
  VelmorSession& s = *session;
  s.begin_planning();
  ui.web_presentation = ui.device().is_web();
  if (ui.web_presentation) ui.car_camera_enabled = false;
  ui.show_game(s, 0);
  // As the main controller does: the HUD follows every change of the session.
  follow = s.changed.connect([&ui] { ui.update_game(*session); });
  play_moment(ui, s, fixture.state);
  // Framed as the game frames the board at that moment of the attempt.
  if (fixture.board)
    fixture.board->frame_session(s, s.phase() == SessionPhase::DRIVING, ui.car_camera_enabled);
}

}  // namespace velmor::screens

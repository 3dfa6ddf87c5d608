// The screens around an attempt: the result card after a won and a lost delivery, the pause
// card and the extra-order dialog. Each plays a small attempt of its own to the state shown.
#include <memory>

#include "domain/game_session.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/game_ui.h"
#include "presentation/localization.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

constexpr GridCell EAST{0, 1};

Json cells(std::initializer_list<std::pair<int, int>> list) {
  Json out = Json::array();
  for (auto [r, c] : list) out.push_back(Json::array({r, c}));
  return out;
}

Json pickup(int r, int c, const char* kind) {
  return Json{{"at", Json::array({r, c})}, {"kind", kind}};
}

// A street of seven cells with two score items along it; `extra` replaces the defaults.
Json street(const Json& extra) {
  Json level = {{"id", "rua_das_amostras"},
                {"name", "Rua das Amostras"},
                {"rows", 3},
                {"cols", 7},
                {"fuel_unit", "gallons"},
                {"initial_fuel", 3},
                {"seconds", 40},
                {"initial_score", 1000},
                {"route", cells({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})},
                {"pickups", Json::array({pickup(1, 2, "collectible"), pickup(1, 4, "coins"),
                                         pickup(0, 5, "collectible")})}};
  for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
  return level;
}

// The sessions outlive the screens that point at them.
VelmorSession& keep(std::unique_ptr<VelmorSession> session) {
  static std::vector<std::unique_ptr<VelmorSession>> kept;
  kept.push_back(std::move(session));
  return *kept.back();
}

// Plays `steps` moves east as one order and drives until the attempt stops.
std::string drive_east(VelmorSession& s, int steps) {
  std::string reason;
  auto done = s.finished.connect([&](bool, const std::string& r) { reason = r; });
  s.begin_planning();
  for (int i = 0; i < steps; ++i) s.enqueue(EAST);
  s.execute_order();
  for (int i = 0; i < 5000 && s.phase() == SessionPhase::DRIVING; ++i) s.advance_sim(1);
  return reason;
}

// In the game the board shows behind these screens; the tool puts the painted city there.
void city_behind(VelmorGameUI& ui) {
  auto* holder = dynamic_cast<ui::Control*>(ui.parent());
  if (!holder) return;
  auto* art =
      holder->make_child<ui::TextureRect>(ui::load_texture(VelmorGameUI::MENU_ART), "ToolBackdrop");
  art->set_anchors_preset(ui::LayoutPreset::FULL_RECT);
  art->set_ignore_texture_size(true);
  art->set_stretch_mode(ui::StretchMode::COVER);
  art->set_mouse_filter(ui::MouseFilter::IGNORE);
  holder->move_child(art, 0);
}

void show_won(VelmorGameUI& ui) {
  // A delivery-window street won inside its window, with the pace bonus on.
  auto session = std::make_unique<VelmorSession>(
      street({{"game_mode", "delivery_window"},
              {"delivery_window_at_goal", true},
              {"delivery_windows_ticks", Json::parse("[[12, 200]]")}}),
      true);
  session->set_campaign_pace_enabled(true);
  VelmorSession& s = keep(std::move(session));
  std::string reason = drive_east(s, 6);
  city_behind(ui);
  ui.set_collision_replay_available(true);
  ui.show_result(s.phase() == SessionPhase::WON, reason, s);
  ui.set_result_rank_status(Localization::text("COMP_SCORE_SENT"));
}

void show_lost(VelmorGameUI& ui) {
  // OneShot: an item taken right before a barrier ends the only order.
  VelmorSession& s = keep(std::make_unique<VelmorSession>(
      street({{"game_mode", "oneshot"}, {"walls", cells({{1, 5}})}}), true));
  std::string reason = drive_east(s, 6);
  city_behind(ui);
  ui.set_collision_replay_available(true);
  ui.show_result(false, reason, s);
}

}  // namespace

std::vector<ScreenMode> result_modes() {
  std::vector<ScreenMode> table;
  table.push_back({"result", "the result card after a won delivery-window attempt",
                   [](VelmorGameUI& ui, const Fixture&) { show_won(ui); }});
  table.push_back({"result-lost", "the result card after a OneShot that hit a barrier",
                   [](VelmorGameUI& ui, const Fixture&) { show_lost(ui); }});
  table.push_back({"pause", "the pause card", [](VelmorGameUI& ui, const Fixture&) {
                     city_behind(ui);
                     ui.show_pause();
                   }});
  table.push_back({"extra-order", "the extra-order dialog after the last order stopped short",
                   [](VelmorGameUI& ui, const Fixture&) {
                     VelmorSession& s = keep(std::make_unique<VelmorSession>(
                         street({{"initial_score", 400}, {"pickups", Json::array()}}), true));
                     city_behind(ui);
                     ui._show_ir_continue(s);
                   }});
  return table;
}

}  // namespace velmor::screens

// The screens around an attempt: the result card after a won and a lost delivery, the pause
// card and the extra-order dialog. Each plays a small attempt of its own to the state shown.
#include <memory>

#include "domain/game_session.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/result/game_ui_result.h"
#include "presentation/result/game_ui_route_map.h"
#include "presentation/result/map_route_preview.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "screen_modes.h"
#include "screen_play.h"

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

// The chapter route map of the campaign's first chapter, two maps won, with the route
// swatches of its maps under it, on a paper card over the painted city.
void show_route_map(VelmorGameUI& ui, const Fixture& fixture) {
  auto* holder = dynamic_cast<ui::Control*>(ui.parent());
  if (!holder) return;
  city_behind(ui);
  ui::Vec2 size = holder->size();
  auto* center = holder->make_child<ui::CenterContainer>("RouteMapSample");
  center->set_anchors_preset(ui::LayoutPreset::FULL_RECT);
  auto* card = center->make_child<ui::PanelContainer>("Card");
  card->add_theme_stylebox_override("panel", Toy::card_box(32, 20));
  card->set_custom_minimum_size(ui::Vec2(std::min(size.x - 40, 1000.0f), 0));
  auto* column = card->make_child<ui::VBoxContainer>("Column");
  column->add_theme_constant_override("separation", 12);
  auto* map = column->make_child<RouteMapView>();
  std::set<std::string> won;
  std::map<std::string, int64_t> best;
  for (int i = 0; i < 2 && i < static_cast<int>(fixture.levels.size()); ++i) {
    std::string id = RouteMapView::map_id(fixture.levels[static_cast<size_t>(i)], i);
    won.insert(id);
    best[id] = 900 + 400 * i;
  }
  map->configure(fixture.levels, 0, won, best, size.x);
  auto* swatches = column->make_child<ui::HBoxContainer>("Swatches");
  swatches->add_theme_constant_override("separation", 10);
  for (int i = 0; i < 6 && i < static_cast<int>(fixture.levels.size()); ++i) {
    auto* swatch = swatches->make_child<VelmorMapRoutePreview>();
    swatch->configure(fixture.levels[static_cast<size_t>(i)]);
    swatch->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    swatch->set_custom_minimum_size(ui::Vec2(10, 90));
  }
}

}  // namespace

std::vector<ScreenMode> result_modes() {
  std::vector<ScreenMode> table;
  table.push_back({"result", "the result card after a won delivery-window attempt",
                   [](VelmorGameUI& ui, const Fixture&) { show_won(ui); }});
  table.push_back({"campaign-complete", "the campaign-complete notice over a won result card",
                   [](VelmorGameUI& ui, const Fixture&) {
                     show_won(ui);
                     ui.show_campaign_complete();
                   }});
  table.push_back({"result-lost", "the result card after a OneShot that hit a barrier",
                   [](VelmorGameUI& ui, const Fixture&) { show_lost(ui); }});
  table.push_back({"pause", "the pause card over the play screen (--level ID)",
                   [](VelmorGameUI& ui, const Fixture& fixture) {
                     show_play(ui, fixture);
                     ui.show_pause();
                   }});
  table.push_back({"pause-tips", "the map's tip cards opened from the pause card (--level ID)",
                   [](VelmorGameUI& ui, const Fixture& fixture) {
                     show_play(ui, fixture);
                     ui.show_pause();
                     if (auto* info = dynamic_cast<ui::Button*>(
                             ui.find_descendant(GameUiResult::PAUSE_INFO_BUTTON)))
                       info->activate();
                   }});
  table.push_back({"extra-order", "the extra-order dialog after the last order stopped short",
                   [](VelmorGameUI& ui, const Fixture&) {
                     VelmorSession& s = keep(std::make_unique<VelmorSession>(
                         street({{"initial_score", 400}, {"pickups", Json::array()}}), true));
                     city_behind(ui);
                     ui.show_game(s, 0);
                     ui._show_ir_continue(s);
                   }});
  table.push_back(
      {"route-map", "the chapter route map and the maps' route swatches", show_route_map});
  return table;
}

}  // namespace velmor::screens

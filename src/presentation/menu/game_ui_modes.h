#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/ui/style_box_flat.h"
#include "presentation/menu/endless_route_pages.h"
#include "presentation/menu/menu_cards.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class ScreenNavigation;

namespace ui {
class Button;
class Control;
class GridContainer;
}  // namespace ui

// The game UI's modes part: the mode screen ("modes"), one large card per game mode and the
// community teaser, and the weekly endless route pages ("endless_routes": this week, the archive
// of past weeks, one past week). Both are built from the same page and card builders. The
// screens only report the choice: `game_mode_requested` and `endless_card_requested`; the mode
// screen's way back leads to the home through `screens`.
class GameUiModes final : public ScreenPart {
 public:
  GameUiModes(GameUiContext& context, ScreenNavigation& screens);

  void show_modes();
  void show_endless_routes(const std::string& page, const Json& routes,
                           const Json& archived = Json::object(), bool waiting = false);
  std::string _endless_date_range(const Json& route) const {
    return EndlessRoutePages::date_range(route);
  }

  const std::string& endless_page_shown() const { return _endless_page; }

  // ---- the part: both screens are built again for a new size
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  void _rebuild_endless_routes();
  // ---- the page and card builders of both screens
  // A fresh page: the backdrop, the heading card with its back button, and an empty grid of
  // cards in a scroll area, returned for the caller to fill.
  ui::GridContainer* _mode_catalog(const std::string& title, const ShownText& subtitle,
                                   std::function<void()> go_back);
  // One large card; `action` (may be empty) runs after the click sound.
  ui::Button* _build_mode_card(ui::Control& grid, const ModeCardView& card, bool short_screen,
                               std::function<void()> action);
  static ui::StyleBoxFlatRef _mode_box(Color fill, Color border, float radius = 14);

  GameUiContext& _ctx;
  ScreenNavigation& _screens;
  std::string _endless_page = "hub";
  Json _endless_routes = Json::object();
  Json _endless_archived = Json::object();
  bool _endless_waiting = false;
};

}  // namespace velmor

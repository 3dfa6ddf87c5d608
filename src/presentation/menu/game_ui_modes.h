#pragma once
#include <functional>
#include <string>

#include "presentation/menu/endless_route_pages.h"
#include "presentation/menu/game_ui_phase_tips.h"
#include "presentation/menu/menu_cards.h"

namespace velmor {

namespace ui {
class GridContainer;
class MarginContainer;
}  // namespace ui

// The game UI's modes link: the mode screen ("modes"), one large card per game mode and the
// community teaser, and the weekly endless route pages ("endless_routes": this week, the archive
// of past weeks, one past week). Both are built from the same page and card builders. The
// screens only report the choice: `game_mode_requested` and `endless_card_requested`.
class GameUiModes : public GameUiPhaseTips {
 public:
  void show_modes() override;
  void show_endless_routes(const std::string& page, const Json& routes,
                           const Json& archived = Json::object(), bool waiting = false) override;
  std::string _endless_date_range(const Json& route) const override {
    return EndlessRoutePages::date_range(route);
  }

  const std::string& endless_page_shown() const { return _endless_page; }

 protected:
  void _rebuild_endless_routes() override;

  // A fresh page: the backdrop, the heading card with its back button, and an empty grid of
  // cards in a scroll area, returned for the caller to fill.
  ui::GridContainer* _mode_catalog(const std::string& title, const ShownText& subtitle,
                                   std::function<void()> go_back);
  // One large card; `action` (may be empty) runs after the click sound.
  ui::Button* _build_mode_card(ui::Control& grid, const ModeCardView& card, bool short_screen,
                               std::function<void()> action);
  // A vertical touch scroll area named `name` filling the rest of `parent`; returns the padded
  // holder its cards go in.
  ui::MarginContainer* _card_scroll(ui::Control& parent, const std::string& name);
  static ui::StyleBoxFlatRef _mode_box(Color fill, Color border, float radius = 14);

 private:
  std::string _endless_page = "hub";
  Json _endless_routes = Json::object();
  Json _endless_archived = Json::object();
  bool _endless_waiting = false;
};

}  // namespace velmor

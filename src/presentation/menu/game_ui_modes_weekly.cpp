// The weekly endless route pages: this week's hub, the archive of past weeks and one past
// week's page, built from the mode screen's page and cards.
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "presentation/menu/game_ui_modes.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

// Shows one weekly route page from data handed in by the caller and reports presses back through
// endless_card_requested, each with an action name and a route. show_endless_routes keeps copies
// of the page name and data, with an empty object in place of anything that is not a JSON object,
// then calls _rebuild_endless_routes. That method turns the copies into a page model and builds
// the controls from it, which lets relayout draw the page again for a new size without asking for
// the data.
void GameUiModes::show_endless_routes(const std::string& page, const Json& routes,
                                      const Json& archived, bool waiting) {
  _ctx.screen = "endless_routes";
  _endless_page = page;
  _endless_routes = routes.is_object() ? routes : Json::object();
  _endless_archived = archived.is_object() ? archived : Json::object();
  _endless_waiting = waiting;
  _rebuild_endless_routes();
}

void GameUiModes::_rebuild_endless_routes() {
  // Without a root nothing is drawn, but the copies stay in place for a later rebuild.
  if (!_ctx.root) return;
  _ctx.screen = "endless_routes";
  EndlessPage model =
      endless_page(_endless_page, _endless_routes, _endless_archived, _endless_waiting);
  GridContainer* grid = _mode_catalog(model.title, model.subtitle, [this] {
    // Going back is only reported, with an empty route; the receiver decides which page comes
    // next.
    _ctx.endless_card_requested.emit("back", Json::object());
  });
  Vec2 layout = _ctx._layout_viewport_size();
  const bool short_screen = layout.y < MenuCards::SHORT_SCREEN_HEIGHT;
  grid->set_columns(model.columns(layout.x));
  for (const EndlessCard& card : model.cards) {
    // The handler outlives the local model, so it holds its own action and route.
    std::string action = card.action;
    Json route = card.route;
    _build_mode_card(*grid, card.card, short_screen,
                     [this, action, route] { _ctx.endless_card_requested.emit(action, route); });
  }

  // Paging and retry buttons send without the click: the page answers at once.
  auto add_plain = [this](Control& parent, const EndlessButton& b, const std::string& name) {
    Button* button = parent.add_child(Toy::button(b.caption, "secondary", 17, 50, 22));
    button->set_name(name);
    std::string action = b.action;
    Json route = b.route;
    button->pressed.connect_forever(
        [this, action, route] { _ctx.endless_card_requested.emit(action, route); });
    return button;
  };
  if (!model.paging.empty()) {
    // Added to the grid's parent column, so the row sits below the cards instead of taking a cell,
    // and scrolls with them.
    auto* row = grid->parent()->add_child(std::make_unique<HBoxContainer>("EndlessPaging"));
    row->set_alignment(BoxAlignment::CENTER);
    row->add_theme_constant_override("separation", 14);
    for (const EndlessButton& b : model.paging) {
      // The name follows the caption key: whatever is not the newer button is named as the older
      // one.
      add_plain(*row, b, b.caption == "ENDLESS_WEEKLY_NEWER" ? "EndlessNewer" : "EndlessOlder");
    }
  }
  if (!model.state_key.empty()) {
    auto* panel = grid->make_child<PanelContainer>("EndlessArchiveState");
    panel->add_theme_stylebox_override("panel", Toy::card_box(24, 22));
    auto* stack = panel->make_child<VBoxContainer>("EndlessArchiveStateStack");
    stack->add_theme_constant_override("separation", 14);
    Label* text = stack->add_child(Toy::label(model.state_key, Toy::T_BODY, Toy::INK, true));
    text->set_horizontal_alignment(HAlign::CENTER);
    // The retry button is optional, and is dereferenced only after this check.
    if (model.retry) {
      Button* retry = add_plain(*stack, *model.retry, "EndlessRetry");
      retry->set_h_size_flags(SIZE_SHRINK_CENTER);
    }
  }
  _ctx._animate_screen();
}

}  // namespace velmor

#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"
#include "presentation/menu/menu_cards.h"

namespace velmor {

// The weekly endless route pages, decided without any control: the hub (this week), the archive
// of past weeks (twelve a page) and one past week's page. The pages only report the player's
// choice as (action, route); the shell loads, plays and shows the pages again.
class EndlessRoutePages {
 public:
  EndlessRoutePages() = delete;

  static constexpr int ARCHIVE_PAGE_SIZE = 12;
  // Weeks are told in the UTC-3 time zone, and the end date is the last day still open.
  static constexpr int64_t ZONE_SHIFT_SECONDS = 3 * 3600;

  static constexpr std::array<ModeCardRow, 4> ENDLESS_CARDS = {{
      {"regular", "ENDLESS_WEEKLY_REGULAR", "ENDLESS_WEEKLY_REGULAR_DESC", "MODE_ENDLESS",
       Color::from_rgb24(0x23634E), "cidade_anel_metropolitano"},
      {"continuous", "ENDLESS_MODE_CONTINUOUS", "ENDLESS_WEEKLY_CONTINUOUS_DESC", "MODE_ENDLESS",
       Color::from_rgb24(0x985029), "cidade_avenida_do_semaforo"},
      {"ranking", "ENDLESS_WEEKLY_RANKING", "ENDLESS_WEEKLY_RANKING_DESC", "ENDLESS_WEEKLY_COMPETE",
       Color::from_rgb24(0x2B6585), "cidade_correios_da_praca"},
      {"archive", "ENDLESS_WEEKLY_ARCHIVE", "ENDLESS_WEEKLY_ARCHIVE_DESC", "ENDLESS_WEEKLY_HISTORY",
       Color::from_rgb24(0x785187), "biomas_anel_da_meia_noite"},
  }};
  static constexpr Color PAST_ACCENT = Color::from_rgb24(0x785187);
  static constexpr std::string_view PAST_ART = "biomas_anel_da_meia_noite";

  // Start day, start month, end day, end month, end year of a route's week.
  static std::array<int64_t, 5> week_dates(const Json& route);
  // Those dates in the current language's "ENDLESS_WEEKLY_DATES".
  static std::string date_range(const Json& route);
};

// A card of a page and what pressing it sends.
struct EndlessCard {
  ModeCardView card;
  std::string action;
  Json route;
};

// A plain button of a page (paging, retry) and what it sends; these send without the click.
struct EndlessButton {
  std::string caption;  // key
  std::string action;
  Json route;
};

struct EndlessPage {
  std::string title;  // key
  ShownText subtitle;
  std::vector<EndlessCard> cards;
  std::vector<EndlessButton> paging;  // the newer and older buttons, in that order
  // The archive without past weeks: one panel with this key (and maybe a retry button).
  std::string state_key;
  std::optional<EndlessButton> retry;

  int columns(float layout_width) const {
    return state_key.empty() ? MenuCards::grid_columns(layout_width) : 1;
  }
};

// page: "hub", "archive" or "route"; routes: the routes answer ({} when none); archived: the past
// route of the route page; waiting: a request is under way.
EndlessPage endless_page(std::string_view page, const Json& routes, const Json& archived,
                         bool waiting);

}  // namespace velmor

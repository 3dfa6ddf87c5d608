#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/mode_access.h"
#include "domain/mode_catalog.h"
#include "engine/core/color.h"
#include "presentation/ui/shown_text.h"

namespace velmor {

// One row of the large cards of the mode screen and the weekly route pages: the texts are keys
// or source sentences, translated when shown; the art id names a map card picture.
struct ModeCardRow {
  std::string_view id;
  std::string_view title;
  std::string_view description;
  std::string_view eyebrow;
  Color accent;
  std::string_view art;
};

// What one large card shows and does, decided without any control.
struct ModeCardView {
  std::string id;  // the button is "ModeCard_" + id
  ShownText title;
  std::string description;  // key
  std::string eyebrow;      // key of the line in the accent colour
  Color accent;
  std::string art;  // art id
  ModeAccess::Status status = ModeAccess::Status::AVAILABLE;
  bool teaser = false;
  // False while a request is under way: the card keeps its look but cannot be pressed.
  bool pressable = true;

  bool available() const { return status == ModeAccess::Status::AVAILABLE; }
  bool shows_arrow() const { return available(); }
  bool shows_lock() const { return teaser && !available(); }
  bool dimmed() const { return !available(); }
  bool focusable() const { return !teaser; }
  // The packaged illustration drawn instead of a map diorama ("ranking", "archive"), or "".
  std::string illustration() const;
  // The picture the card shows: its illustration, else the map card of its art id.
  std::string picture() const;
  // Pictures only fit from a layout width of 345 px (illustrations) or 365 px (dioramas).
  bool shows_picture(float layout_width) const;
  // The teaser's accessible description, in the current language.
  std::string accessible_description() const;
};

// The card builder shared by both screens: the eyebrow follows the status (a teaser keeps its
// own).
ModeCardView mode_card_view(const ModeCardRow& row, ModeAccess::Status status, bool teaser = false);

class MenuCards {
 public:
  MenuCards() = delete;

  static constexpr std::string_view CAMPAIGN_CARD_ART = "assets/brand/campaign_cards/";
  static constexpr std::string_view CARD_ART_ENDING = ".webp";
  static constexpr std::string_view COMMUNITY_LOCK_ICON = "assets/ui/mode_community_lock.svg";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2>
      ENDLESS_ILLUSTRATIONS = {{
          {"ranking", "assets/ui/endless_ranking_card.svg"},
          {"archive", "assets/ui/endless_archive_card.svg"},
      }};

  static constexpr std::array<ModeCardRow, 4> MODE_CARDS = {{
      {ModeCatalog::CLASSIC, ModeCatalog::TITLE_KEYS[0].key, "MODE_CLASSIC_DESC", "MODE_CAMPAIGN",
       Color::from_rgb24(0x23634E), "cidade_rua_das_janelas"},
      {ModeCatalog::ONESHOT, ModeCatalog::TITLE_KEYS[1].key, "MODE_ONESHOT_DESC", "MODE_CHALLENGE",
       Color::from_rgb24(0x985029), "cidade_avenida_do_semaforo"},
      {ModeCatalog::DELIVERY_WINDOW, ModeCatalog::TITLE_KEYS[2].key, "MODE_WINDOW_DESC",
       "MODE_PILOT", Color::from_rgb24(0x7D4D24), "cidade_correios_da_praca"},
      {ModeCatalog::ENDLESS, ModeCatalog::TITLE_KEYS[3].key, "MODE_ENDLESS_DESC", "MODE_ENDLESS",
       Color::from_rgb24(0x2B6585), "cidade_anel_metropolitano"},
  }};
  static constexpr ModeCardRow COMMUNITY_TEASER = {"community",
                                                   "MODE_COMMUNITY",
                                                   "MODE_COMMUNITY_DESC",
                                                   "MODE_COMING_SOON",
                                                   Color::from_rgb24(0x785187),
                                                   "cidade_quarteirao_dos_trilhos"};

  // The page around the cards.
  static constexpr float PAGE_MAX_WIDTH = 1000;
  static constexpr float SHORT_SCREEN_HEIGHT = 500;
  static float page_side_margin(float layout_width) { return layout_width < 560 ? 16 : 28; }
  static int grid_columns(float layout_width) { return layout_width >= 670 ? 2 : 1; }
  // The subtitle is left out on short screens, except on the weekly route pages.
  static bool shows_subtitle(float layout_height, bool weekly_pages) {
    return weekly_pages || layout_height >= SHORT_SCREEN_HEIGHT;
  }

  // The map card picture of an art id.
  static std::string card_art_path(std::string_view art_id);
};

// The mode screen: a card per mode the provider does not hide, in catalogue order, and the
// community teaser last.
struct ModeScreenModel {
  std::vector<ModeCardView> cards;
  ModeCardView teaser;
  // No mode got a card: one column and the "MODE_NONE" line.
  bool none() const { return cards.empty(); }
  int columns(float layout_width) const {
    return none() ? 1 : MenuCards::grid_columns(layout_width);
  }
};

// status: the access status of a mode id; unset means every mode is available.
ModeScreenModel mode_screen_model(
    const std::function<ModeAccess::Status(const std::string&)>& status);

}  // namespace velmor

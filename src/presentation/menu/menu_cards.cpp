/*
 * Builds the large menu cards as plain data, from the constant rows and an access status per mode.
 * mode_screen_model() asks for each status and passes it to mode_card_view(), which fixes the
 * texts and the pressable flag; the picture is worked out from the card's id and art id when asked
 * for.
 */
#include "presentation/menu/menu_cards.h"

#include "domain/mode_catalog.h"
#include "presentation/ui/localization.h"

namespace velmor {

std::string ModeCardView::illustration() const {
  for (const auto& [card, path] : MenuCards::ENDLESS_ILLUSTRATIONS) {
    if (card == id) return std::string(path);
  }
  return {};
}

// An illustration matched by the card's id wins over its art id.
std::string ModeCardView::picture() const {
  std::string drawn = illustration();
  return drawn.empty() ? MenuCards::card_art_path(art) : drawn;
}

bool ModeCardView::shows_picture(float layout_width) const {
  // At a width of 350 an illustrated card shows its picture, but a diorama card does not.
  return layout_width >= (illustration().empty() ? 365.0f : 345.0f);
}

std::string ModeCardView::accessible_description() const {
  if (!teaser) return {};
  return Localization::text("MODE_COMING_SOON") + ". " + Localization::text(description);
}

ModeCardView mode_card_view(const ModeCardRow& row, ModeAccess::Status status, bool teaser) {
  ModeCardView card;
  card.id = std::string(row.id);
  card.title = ShownText::key(std::string(row.title));
  card.description = std::string(row.description);
  card.accent = row.accent;
  card.art = std::string(row.art);
  card.status = status;
  card.teaser = teaser;
  // Only the starting value; it does not follow later changes of status.
  card.pressable = card.available();
  if (!teaser && status == ModeAccess::Status::SUSPENDED) {
    card.eyebrow = "MODE_SUSPENDED";
  } else if (!teaser && status == ModeAccess::Status::ACCOUNT_REQUIRED) {
    card.eyebrow = "MODE_ACCOUNT_REQUIRED";
  } else {
    card.eyebrow = std::string(row.eyebrow);
  }
  return card;
}

std::string MenuCards::card_art_path(std::string_view art_id) {
  return std::string(CAMPAIGN_CARD_ART) + std::string(art_id) + std::string(CARD_ART_ENDING);
}

ModeScreenModel mode_screen_model(
    const std::function<ModeAccess::Status(const std::string&)>& status) {
  ModeScreenModel model;
  // The outer loop sets the card order, and a mode without a row in MODE_CARDS gets no card.
  for (std::string_view mode : ModeCatalog::ALL) {
    ModeAccess::Status s = status ? status(std::string(mode)) : ModeAccess::Status::AVAILABLE;
    if (s == ModeAccess::Status::HIDDEN) continue;
    for (const ModeCardRow& row : MenuCards::MODE_CARDS) {
      if (row.id == mode) model.cards.push_back(mode_card_view(row, s));
    }
  }
  // The suspended status makes the teaser dimmed, locked and not pressable.
  model.teaser = mode_card_view(MenuCards::COMMUNITY_TEASER, ModeAccess::Status::SUSPENDED, true);
  return model;
}

}  // namespace velmor

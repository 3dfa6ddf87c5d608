/*
 * Turns the honour lists of a player record into titled sections of rows. PlayerHonorsView::append
 * picks a source for each list, filters it through PlayerProfileText::rows and hands each
 * remaining entry to honour_row, which places the badge picture beside the text lines. Titles,
 * families and ranks come from PlayerProfileText and pictures from PlayerBadgeIcon, so this code
 * decides only layout and which lines appear.
 */
#include "presentation/competition/player_honors_view.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "presentation/competition/player_badge_icon.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {
namespace {

// A line whose text is already in the player's language (or is the player's own text).
ui::Label* plain_line(ui::Control& parent, const std::string& text, float size, Color color,
                      bool bold) {
  auto* line = parent.add_child(Toy::label(text, size, color, bold, true));
  line->set_auto_translate(false);
  line->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  return line;
}

void honour_row(ui::Control& parent, std::string_view section, const Json& entry,
                const PlayerProfileText::LevelName& level_name) {
  auto* row = parent.make_child<ui::HBoxContainer>("PlayerHonor");
  row->add_theme_constant_override("separation", 10);
  // A null icon leaves the picture out, and the text lines still make a complete row.
  if (ui::TextureRef icon = PlayerBadgeIcon::icon(PlayerBadgeIcon::choose(section, entry))) {
    auto* picture = row->make_child<ui::TextureRect>(icon, "PlayerHonorIcon");
    // Lets the minimum size below set the space taken, so the 112 pixel picture is scaled into a
    // 48 unit box.
    picture->set_ignore_texture_size(true);
    picture->set_custom_minimum_size(ui::Vec2(PlayerHonorsView::ICON_SIZE));
    picture->set_stretch_mode(ui::StretchMode::FIT_CENTERED);
    picture->set_mouse_filter(ui::MouseFilter::IGNORE);
    picture->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  }
  auto* lines = row->make_child<ui::VBoxContainer>("PlayerHonorLines");
  lines->add_theme_constant_override("separation", 0);
  lines->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  lines->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  std::string title = PlayerProfileText::label(entry, level_name);
  // Only milestones get a family line. When there is one it becomes the bold heading and the title
  // moves to the smaller line below; otherwise the title itself is bold.
  std::string family = section == "milestones" ? PlayerProfileText::family_key(entry) : "";
  if (!family.empty()) {
    lines->add_child(Toy::label(family, Toy::T_LABEL, Toy::INK, true, true));
    plain_line(*lines, title, Toy::T_CAPTION, Toy::INK_SOFT, false);
  } else {
    plain_line(*lines, title, Toy::T_LABEL, Toy::INK, true);
  }
  if (std::optional<int64_t> rank = PlayerProfileText::rank(entry)) {
    plain_line(*lines, "#" + std::to_string(*rank), Toy::T_CAPTION, Toy::SEA_DARK, true);
  }
}

}  // namespace

void PlayerHonorsView::append(ui::Control& parent, const Json& profile, const Json& fallback,
                              const PlayerProfileText::LevelName& level_name) {
  bool reported = false;
  for (const Section& section : SECTIONS) {
    std::string list(section.list);
    // The choice is made per list and by presence alone: an empty "badges" in the profile hides
    // the fallback's badges.
    const Json& source = profile.is_object() && profile.contains(list) ? profile : fallback;
    // The fallback may lack the list too, so this is checked before indexing; a null value yields
    // no rows.
    Json rows = PlayerProfileText::rows(source.is_object() && source.contains(list) ? source[list]
                                                                                    : Json());
    // Skipping here, before the box is made, avoids a heading with nothing under it.
    if (rows.empty()) continue;
    auto* box = parent.make_child<ui::VBoxContainer>(std::string(section.control));
    box->add_theme_constant_override("separation", 8);
    box->add_child(Toy::label(std::string(section.heading), Toy::T_BODY, Toy::INK, true, true));
    for (const Json& entry : rows) {
      honour_row(*box, section.list, entry, level_name);
      // One reported milestone is enough for the note, which is added once, after all the
      // sections.
      if (section.list == "milestones" && json::get_text(entry, "source") == "reported") {
        reported = true;
      }
    }
  }
  if (reported) {
    parent.add_child(
        Toy::label("COMP_REPORTED_MILESTONES", Toy::T_CAPTION, Toy::INK_SOFT, false, true));
  }
}

}  // namespace velmor

/*
 * Builds a page with two cards: a made-up player's honours as PlayerHonorsView shows them, and a
 * grid of badge pictures from PlayerBadgeIcon. Both cards come from one helper and sit side by
 * side, or one above the other when the page is narrow. It uses the game's own theme, and the
 * sample data is fixed, so no real player record is needed.
 */
#include "honours_gallery.h"

#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "presentation/competition/player_badge_icon.h"
#include "presentation/competition/player_honors_view.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::ui_gallery {

using namespace velmor::ui;

namespace {

// Returns the inner column, so callers reach the panel itself through parent() when they set its
// width or size flags.
VBoxContainer* card(Control* parent, const std::string& name) {
  auto* panel = parent->make_child<PanelContainer>(name);
  panel->add_theme_stylebox_override("panel", Toy::card_box(15, 16));
  // Keeps the card at its own height at the top; otherwise the shorter card of a row would stretch
  // to match the taller.
  panel->set_v_size_flags(SIZE_SHRINK_BEGIN);
  auto* column = panel->make_child<VBoxContainer>("Column");
  column->add_theme_constant_override("separation", 8);
  return column;
}

// Varies the optional fields: milestones with ranks 1, 2, 3 and none, one with a "source", a badge
// without a "kind", and three flags.
Json sample_player() {
  return {
      {"milestones",
       {{{"kind", "map_first"},
         {"label", "m"},
         {"limit", 10},
         {"target", "cidade_rua_das_janelas"},
         {"rank", 1}},
        {{"kind", "endless_points"}, {"label", "e"}, {"threshold", 5000}, {"rank", 2}},
        {{"kind", "chapter_first"},
         {"label", "c"},
         {"limit", 25},
         {"target", 3},
         {"rank", 3},
         {"source", "reported"}},
        {{"kind", "playtime"}, {"label", "p"}, {"threshold", 12}}}},
      {"badges", {{{"kind", "all_modes"}, {"label", "a"}}, {{"label", "Pioneira da orla"}}}},
      {"flags",
       {{{"id", "beta_tester"}, {"label", "b"}},
        {{"id", "supporter"}, {"label", "s"}},
        {{"id", "influencer"}, {"label", "i"}}}},
  };
}

}  // namespace

void build_honours_gallery(UiRoot& root, bool narrow) {
  root.set_theme(Toy::make_theme());
  auto* back = root.make_child<ColorRect>(Color::from_rgb24(0x33505C), "Backdrop");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* margin = root.make_child<MarginContainer>("Page");
  margin->set_anchors_preset(LayoutPreset::FULL_RECT);
  for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    margin->add_theme_constant_override(side, 16);
  // The two box types share no pointer type the conditional could pick by itself, so one side is
  // cast to their base.
  Container* columns = narrow
                           ? static_cast<Container*>(margin->make_child<VBoxContainer>("Columns"))
                           : margin->make_child<HBoxContainer>("Columns");
  columns->add_theme_constant_override("separation", 16);

  VBoxContainer* honours = card(columns, "Honours");
  if (!narrow) dynamic_cast<Control*>(honours->parent())->set_custom_minimum_size(Vec2(430, 0));
  // Knows the one level id in the sample data and returns any other id unchanged.
  auto level_name = [](const std::string& id) {
    return id == "cidade_rua_das_janelas" ? std::string("Rua das Janelas") : id;
  };
  PlayerHonorsView::append(*honours, sample_player(), Json::object(), level_name);

  VBoxContainer* pictures = card(columns, "Badges");
  dynamic_cast<Control*>(pictures->parent())->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* grid = pictures->make_child<GridContainer>("Pictures");
  // There are 4 * 9 medals, 1 seal and 3 shields, 40 in all: ten full rows of 4, or four full rows
  // of 10. Ten columns take 10 * 64 + 9 * 8 = 712 in width, four take 280.
  grid->set_columns(narrow ? 4 : 10);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  const char* glyphs[] = {"star",     "flag",   "map",   "chapter", "bolt",
                          "infinity", "parcel", "modes", "clock"};
  std::vector<PlayerBadgeIcon::Choice> all;
  for (const char* metal : {"gold", "silver", "bronze", "sea"})
    for (const char* glyph : glyphs) all.push_back({"medal", glyph, metal});
  all.push_back({"seal", "star", "seal"});
  for (const char* glyph : {"flag", "megaphone", "heart"}) all.push_back({"shield", glyph, "role"});
  for (const auto& choice : all) {
    auto* picture = grid->make_child<TextureRect>(PlayerBadgeIcon::icon(choice), "Badge");
    // Lets the picture shrink to the 64 x 64 cell instead of claiming its texture's full size.
    picture->set_ignore_texture_size(true);
    picture->set_custom_minimum_size(Vec2(64));
    picture->set_stretch_mode(StretchMode::FIT_CENTERED);
  }
  // One picture at the size it is drawn, to see its lines.
  auto* big =
      pictures->make_child<TextureRect>(PlayerBadgeIcon::icon({"medal", "bolt", "gold"}), "Drawn");
  big->set_stretch_mode(StretchMode::KEEP);
}

}  // namespace velmor::ui_gallery

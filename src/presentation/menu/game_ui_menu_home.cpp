// The home screen: the card with the game's badge and name, the account line, the campaign
// progress of the current mode, the play button and the ways to the maps, the how-to, the
// options, the competition, the atelier, the developers' play logs and the Android update;
// behind it the showcase city of the board view or, until that is ready, the painted title.
#include <algorithm>
#include <cmath>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "presentation/menu/game_ui_menu.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The word mark is a name: it stays as it is in every language.
constexpr const char* WORD_MARK = "Velmor";
constexpr const char* CITY_TAG = "CIDADE  /  MAQUETE";
// Stands in when there are no levels or the next level has no district.
constexpr const char* DEFAULT_DISTRICT = "VELMOR · ENTREGAS";

// The tier text of a signed-in account type, as the competition's profile texts name it.
std::string account_type_text(const std::string& type) {
  if (type == "bronze") return Localization::text("COMP_TYPE_BRONZE");
  if (type == "silver") return Localization::text("COMP_TYPE_SILVER");
  if (type == "gold") return Localization::text("COMP_TYPE_GOLD");
  if (type == "premium") return Localization::text("COMP_TYPE_PREMIUM");
  if (type == "devMaster") return Localization::text("COMP_HOME_DEVELOPER");
  return Localization::text("COMP_TYPE_COMMON");
}

// A district as "Centro Velho · Anel da Estação": the district's name translated, the place's
// name kept as it stands (as map names are).
std::string district_text(const std::string& district) {
  // A lookup that gives back its own key counts as not found; only then is the district translated
  // piece by piece.
  std::string whole = Localization::text(district);
  if (whole != district) return whole;
  const std::string dot = " \u00b7 ";
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = district.find(dot, start);
    // The last piece, or a district without a separator, takes the rest of the string and ends the
    // loop. Otherwise the separator is put back untranslated and the search goes on behind it.
    std::string piece = district.substr(start, end == std::string::npos ? end : end - start);
    out += Localization::text(piece);
    if (end == std::string::npos) return out;
    out += dot;
    start = end + dot.size();
  }
}

Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold,
                 bool wrap) {
  return parent.add_child(Toy::label(text, size, color, bold, wrap));
}

HBoxContainer* add_row(Control& parent, const std::string& name, float gap) {
  auto* row = parent.make_child<HBoxContainer>(name);
  row->add_theme_constant_override("separation", gap);
  return row;
}

}  // namespace

GameUiMenu::HomeMetrics GameUiMenu::home_metrics(bool compact_web, bool short_screen, bool portrait,
                                                 bool narrow) {
  HomeMetrics m;  // landscape
  // These lists fill HomeMetrics by position, so a field added or moved in the struct must be
  // added or moved in each of them. Compact web is tested first because build_home also counts it
  // as a short screen.
  if (compact_web) {
    m = {32, 10, 5, 42, 30, 34, 17, 5, 4, 14, 22, 50, 44, 17, 12, 10};
  } else if (short_screen) {
    // The intro size can be 0 here because build_home leaves the intro out on a short screen that
    // is not compact web.
    m = {32, 14, 8, 48, 30, 38, 17, 8, 8, 0, 22, 52, 44, 17, 12, 10};
  } else if (portrait) {
    m = {32, 22, 14, 56, 32, 42, 19, 16, 8, 18, 26, 68, 56, 17, 12, 10};
  }
  if (narrow) {
    // Compact web already has a smaller margin of 10, which 14 would widen.
    if (!compact_web) m.card_margin = 14;
    m.row_font = 14;
    m.row_gap = 6;
  }
  return m;
}

// The status starts as the account's state or its statistics, and a known account type may then be
// put in front. A guest without a name gets the guest text on both lines, so the status line
// hides; a signed-in bronze account with statistics shows the tier, a dot and the statistics.
GameUiMenu::AccountLine GameUiMenu::account_line(const Json& summary) {
  bool signed_in = json::get_bool(summary, "signed_in");
  std::string key = !signed_in                                   ? "COMP_HOME_GUEST"
                    : json::get_bool(summary, "developer_tools") ? "COMP_HOME_DEVELOPER"
                                                                 : "COMP_HOME_ONLINE";
  AccountLine line;
  std::string name = json::get_text(summary, "profile_name");
  line.name = name.empty() ? Localization::text(key) : name;
  const Json& stats = json::get_object(summary, "profile_stats");
  std::string stats_text;
  if (!stats.empty())
    stats_text =
        text::fill(Localization::text("COMP_HOME_STATS"),
                   {json::get_int(stats, "classic_stars"), json::get_int(stats, "endless_points")});
  line.status = stats.empty() ? Localization::text(key) : stats_text;
  std::string type = json::get_text(summary, "profile_type");
  // The type may come with the profile or inside its statistics; the profile's own value wins.
  if (type.empty()) type = json::get_text(stats, "account_type");
  // A devMaster account gets no tier text: its status stays the statistics or, without them, the
  // state chosen above.
  if (signed_in && !type.empty() && type != "devMaster") {
    std::string tier = account_type_text(type);
    line.status = stats.empty() ? tier : tier + " · " + stats_text;
  }
  line.status_visible = line.status != line.name;
  return line;
}

void GameUiMenu::show_menu() {
  if (!_ctx.root) return;
  _ctx._set_audio_mode("menu");
  // Set before the profile update below, which does nothing unless the current screen is "menu".
  _ctx.screen = "menu";
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _ctx._use_toy_theme();
  Vec2 size = _ctx._layout_viewport_size();
  _ctx._overlay_size = size;
  bool portrait = size.x < size.y;

  // Decided before build_home, which reads the flag to choose the tag's text. Without a presenter,
  // or when it answers false, the painted backdrop is used, and reveal_prepared_city_menu can swap
  // it for the city later.
  _city_menu_active = _ctx.city_menu_presenter && _ctx.city_menu_presenter(true, portrait);
  if (!_city_menu_active) _ctx._add_image_backdrop();

  Control* frame = build_home(size, false);
  // The size classes are a guess at what fits; a card taller than the window (a short desktop
  // window, whose canvas scaling leaves it between the classes, or long texts) is built again
  // with the short card's sizes, which keep every way on the screen.
  if (UiRoot* canvas = _ctx.layer().ui_root()) {
    // The layout has to run before the card is measured. Half a unit of tolerance keeps rounding
    // from forcing a rebuild: in a height of 600, a minimum of 600.4 stays and 601 is built again.
    canvas->update_layout();
    if (frame->combined_minimum_size().y > size.y + 0.5f) {
      // build_home adds both nodes to the root, so both must go or the second build would leave
      // duplicates. The tag exists only on wide landscape layouts, hence the check.
      for (const char* name : {"HomeFrame", "CityMenuTag"})
        if (Node* built = _ctx.root->find_child(name)) _ctx.root->remove_child(built);
      build_home(size, true);
    }
  }

  // The account labels are created empty; this fills them, so it must follow the last build.
  update_home_profile(_ctx.menu_summary());
  _ctx._animate_screen();
  _ctx.home_presented.emit();
}

// Builds from top to bottom: brand, account line, tagline, progress or intro, play, the ways,
// footer, and then the tag outside the card. It reads the summary afresh on each call, so it can
// run twice for one showing, but it does not remove what an earlier call added.
Control* GameUiMenu::build_home(Vec2 size, bool fit_short) {
  const bool portrait = size.x < size.y;
  bool compact_web = _ctx.browser_touch() && portrait;
  // Compact web implies a short screen, so the tests on short_screen below cover it too.
  bool short_screen = fit_short || compact_web || size.y < 520 || _ctx._short_touch_landscape(size);
  bool narrow = size.x < 390;
  HomeMetrics m = home_metrics(compact_web, short_screen, portrait, narrow);

  Json summary = _ctx.menu_summary();
  int64_t completed = json::get_int(summary, "completed");
  // A missing total falls back to the number of levels, and at least 1 keeps the progress bar's
  // maximum above zero.
  int64_t total = std::max<int64_t>(
      1, json::get_int(summary, "total", static_cast<int64_t>(_ctx.levels.size())));
  // A negative index means there is no next map; the play button and the "A seguir" line both
  // depend on it.
  int64_t next_index = json::get_int(summary, "next_index", -1);
  std::string next_name = json::get_text(summary, "next_name");
  bool returning = completed > 0;

  // ---- frame
  auto* frame = _ctx.root->make_child<MarginContainer>("HomeFrame");
  frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The frame covers the whole screen, so it and its layout containers ignore the mouse; otherwise
  // the empty area beside the card would take the pointer.
  frame->set_mouse_filter(MouseFilter::IGNORE);
  if (portrait || short_screen)
    frame->set_margin_all(12);
  else
    frame->set_margins(56, 40, 56, 40);
  VBoxContainer* column = nullptr;
  if (portrait) {
    column = frame->make_child<VBoxContainer>("HomeColumn");
  } else {
    // The card keeps to the left; the city shows on the right.
    auto* row = frame->make_child<HBoxContainer>("HomeRow");
    row->set_mouse_filter(MouseFilter::IGNORE);
    column = row->make_child<VBoxContainer>("HomeColumn");
    // Two fifths of the width within 440 to 540: 1280 gives 512, 1000 gives 440 and 1600 gives
    // 540. The last bound leaves 12 on each side, so a 450 wide layout gets 426.
    float width = std::min(std::clamp(0.4f * size.x, 440.0f, 540.0f), size.x - 24);
    column->set_custom_minimum_size(Vec2(width, 0));
    auto* space = row->make_child<Control>("HomeCitySpace");
    space->set_mouse_filter(MouseFilter::IGNORE);
    space->set_h_size_flags(SIZE_EXPAND_FILL);
  }
  // In portrait the card sits at the bottom and leaves the upper part to the picture.
  column->set_alignment(portrait ? BoxAlignment::END : BoxAlignment::CENTER);
  column->set_mouse_filter(MouseFilter::IGNORE);

  // ---- the card
  auto* card = column->make_child<PanelContainer>("HomeCard");
  card->add_theme_stylebox_override("panel", Toy::card_box(m.card_radius, m.card_margin));
  auto* stack = card->make_child<VBoxContainer>("HomeStack");
  stack->add_theme_constant_override("separation", m.gap);

  HBoxContainer* brand = add_row(*stack, "HomeBrand", 16);
  // Taking the first char as the badge letter works only while the word mark begins with an ASCII
  // letter.
  brand->add_child(Toy::badge(std::string(1, WORD_MARK[0]), m.badge, Toy::TERRACOTTA, Toy::CREAM,
                              m.badge_letter));
  Label* mark = add_label(*brand, WORD_MARK, m.word_mark, Toy::INK, true, false);
  mark->set_auto_translate(false);
  mark->set_v_size_flags(SIZE_SHRINK_CENTER);

  add_home_profile_card(*stack, compact_web || short_screen);

  if (portrait || size.y >= 400)
    add_label(*stack, "Veja. Lembre. Planeje. Dirija.", m.tagline, Toy::SEA_DARK, true, true);

  // Only a player with a completed map sees the progress; a new one gets the intro in its place
  // where the height allows.
  if (returning) {
    auto* panel = stack->make_child<PanelContainer>("HomeProgress");
    panel->add_theme_stylebox_override("panel", Toy::inset_box(22, m.progress_margin));
    auto* inner = panel->make_child<VBoxContainer>("HomeProgressStack");
    inner->add_theme_constant_override("separation", m.progress_gap);
    HBoxContainer* head = add_row(*inner, "HomeProgressHead", 8);
    // On a narrow card the heading wraps rather than push the count off the card.
    add_label(*head, "Sua jornada", Toy::T_LABEL, Toy::INK_SOFT, true, true)
        ->set_h_size_flags(SIZE_EXPAND_FILL);
    // The plural form follows the total, not the completed count. The text is translated and
    // filled here, so the label must not translate it again.
    Label* count = add_label(
        *head, text::fill(Localization::plural("%d de %d entregas", total), {completed, total}),
        Toy::T_LABEL, Toy::TERRACOTTA_DARK, true, false);
    count->set_name("HomeProgressCount");
    count->set_auto_translate(false);
    auto* bar = inner->add_child(
        Toy::progress_bar(static_cast<double>(completed), static_cast<double>(total)));
    if (compact_web) bar->set_custom_minimum_size(Vec2(0, 9));
  } else if (!short_screen || (compact_web && size.y >= 650)) {
    // Compact web is a short screen yet still shows the intro from a height of 650: at 700 it
    // appears, at 640 it does not.
    add_label(*stack,
              "Faça entregas pela cidade. Memorize o caminho, planeje as ordens e chegue ao "
              "destino.",
              m.intro, Toy::INK_SOFT, false, true)
        ->set_name("HomeIntro");
  }

  // ---- play
  std::string primary_text = !returning ? "JOGAR" : next_index >= 0 ? "CONTINUAR" : "ESCOLHER MAPA";
  // The caption and the action test the same two values and must change together. A new player
  // gets "JOGAR", which asks for play even if a next map is known; a returning one continues at
  // the next map or, with none left, asks for play under "ESCOLHER MAPA". The values are captured
  // by copy because the press comes after this function has returned.
  Button* primary = _ctx._toy_button(
      *stack, primary_text, "primary",
      [this, returning, next_index] {
        if (returning && next_index >= 0)
          _ctx.level_selected.emit(static_cast<int>(next_index));
        else
          _ctx.play_requested.emit();
      },
      m.primary_font, m.primary_height);
  primary->set_name("HomePlay");
  primary->set_h_size_flags(SIZE_EXPAND_FILL);
  if (compact_web) {
    _ctx._web_touch_button(*primary);
    // Set after the touch adjustment so that 50 is the height that remains; the width is kept.
    primary->set_custom_minimum_size(Vec2(primary->custom_minimum_size().x, 50));
  }
  if (returning && next_index >= 0 && !next_name.empty()) {
    std::string line = text::fill(Localization::text("A seguir: %s"), {next_name});
    Label* next = add_label(*stack, line, Toy::T_LABEL, Toy::INK_SOFT, false, false);
    next->set_name("HomeNext");
    next->set_auto_translate(false);
    // A long map name is cut to the card's width, and the tooltip keeps the whole line.
    next->set_ellipsis(true);
    next->set_horizontal_alignment(HAlign::CENTER);
    next->set_tooltip_text(line);
  }

  HBoxContainer* ways = add_row(*stack, "HomeWays", m.row_gap);
  struct Way {
    const char* text;
    const char* name;
    std::function<void()> action;
  };
  // "MAPAS" emits the same notification as the play button without a next map, while help and
  // options open directly in this part.
  for (const Way& way : {Way{"MAPAS", "HomeMaps", [this] { _ctx.play_requested.emit(); }},
                         Way{"AJUDA", "HomeHelp", [this] { show_how_to(); }},
                         Way{"OPÇÕES", "HomeOptions", [this] { show_options(); }}}) {
    Button* b = _ctx._toy_button(*ways, way.text, "soft", way.action, m.row_font, m.row_height,
                                 m.row_margin);
    b->set_name(way.name);
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    if (compact_web) _ctx._web_touch_button(*b);
  }

  // ---- footer
  HBoxContainer* footer = add_row(*stack, "HomeFooter", 8);
  // A summary without this field counts as allowed. The flag changes only the caption: the button
  // emits editor_requested either way.
  bool atelier = json::get_bool(summary, "atelier_allowed", true);
  Button* atelier_button = _ctx._toy_button(
      *footer, atelier ? "CRIAR MAPA" : "COMP_ATELIER_LOCKED", "ghost",
      [this] { _ctx.editor_requested.emit(); }, 16, 44, 12);
  atelier_button->set_name("HomeAtelier");
  if (json::get_bool(summary, "developer_tools")) {
    Button* logs = _ctx._toy_button(
        *footer, "LOGS", "ghost", [this] { _ctx.logs_requested.emit(); }, 16, 44, 12);
    logs->set_name("HomeDeveloperLogs");
  }
  // The expanding spacer pushes the update button or the version to the right edge.
  footer->make_child<Control>("HomeFooterSpace")->set_h_size_flags(SIZE_EXPAND_FILL);
  // The update button takes the version's place, so the version shows only in builds without an
  // update check.
  if (_ctx.android_update_check) {
    Button* update = _ctx._toy_button(
        *footer, "ANDROID_UPDATE_ACTION", "secondary", [this] { _show_android_update_dialog(); },
        14, 44, 10);
    update->set_name("HomeAndroidUpdate");
  } else if (!app_version.empty()) {
    Label* version =
        add_label(*footer, "v" + app_version, Toy::T_CAPTION, Toy::INK_SOFT, false, false);
    version->set_name("HomeVersion");
    version->set_auto_translate(false);
    version->set_v_size_flags(SIZE_SHRINK_CENTER);
  }

  // ---- the tag naming what stands behind the card
  if (!portrait && size.x >= 900) {
    std::string tag = CITY_TAG;
    // The two constant tags are keys that the label translates itself. A level's district is
    // translated and upper-cased here, so translation is switched off for it.
    bool translate = true;
    if (!_city_menu_active) {
      tag = DEFAULT_DISTRICT;
      if (!_ctx.levels.empty()) {
        // No next map (-1) uses the first level, and an index past the end uses the last. The
        // check for an empty list must come first, because clamp needs an upper bound that is not
        // below 0.
        int64_t at =
            std::clamp<int64_t>(next_index, 0, static_cast<int64_t>(_ctx.levels.size()) - 1);
        std::string district =
            json::get_text(_ctx.levels[static_cast<size_t>(at)], "district", DEFAULT_DISTRICT);
        tag = text::to_upper(district_text(district));
        translate = false;
      }
    }
    // A caption on the picture, not a button: flat, square-cornered, light and unshadowed.
    auto* pill = _ctx.root->make_child<PanelContainer>("CityMenuTag");
    auto plate = Toy::inset_box(6, 6, Toy::CREAM.with_alpha(0.62f));
    plate->set_content_margin(SIDE_LEFT, 12);
    plate->set_content_margin(SIDE_RIGHT, 12);
    pill->add_theme_stylebox_override("panel", plate);
    pill->add_child(Toy::label(tag, Toy::T_CAPTION, Toy::INK_SOFT, false, false));
    pill->set_mouse_filter(MouseFilter::IGNORE);
    if (auto* l = dynamic_cast<Label*>(pill->child(0))) l->set_auto_translate(translate);
    pill->set_anchors_preset(LayoutPreset::BOTTOM_RIGHT);
    // All four offsets are -40 from the bottom right corner, which makes an empty box there;
    // growing towards the beginning on both axes lets the text extend it left and up, so the
    // margin holds for any text length.
    for (Side s : {SIDE_LEFT, SIDE_RIGHT}) pill->set_offset(s, -40);
    for (Side s : {SIDE_TOP, SIDE_BOTTOM}) pill->set_offset(s, -40);
    pill->set_h_grow_direction(GrowDirection::BEGIN);
    pill->set_v_grow_direction(GrowDirection::BEGIN);
  }
  return frame;
}

// Creates the two labels without text; update_home_profile finds them by their node names, so a
// rename must be made in both places.
void GameUiMenu::add_home_profile_card(Control& parent, bool compact) {
  auto* panel = parent.make_child<PanelContainer>("HomeProfileSummary");
  panel->add_theme_stylebox_override("panel", Toy::inset_box(16, compact ? 4 : 8));
  HBoxContainer* row = add_row(*panel, "HomeProfileRow", 5);
  auto* names = row->make_child<VBoxContainer>("HomeProfileNames");
  names->add_theme_constant_override("separation", 0);
  names->set_h_size_flags(SIZE_EXPAND_FILL);
  names->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* name = add_label(*names, "", compact ? 14 : 16, Toy::INK, true, false);
  name->set_name("HomeProfileName");
  Label* status = add_label(*names, "", Toy::T_CAPTION, Toy::INK_SOFT, false, false);
  status->set_name("HomeProfileStatus");
  for (Label* l : {name, status}) {
    // account_line returns finished texts, and a player's name must not be looked up as a key.
    l->set_auto_translate(false);
    l->set_ellipsis(true);
    // An ellipsised label has no text width of its own: the row decides.
    l->set_custom_minimum_size(Vec2(40, 0));
  }
  struct Section {
    const char* key;
    const char* node;
    const char* section;
  };
  // Both buttons emit one notification and differ only in the section they pass.
  for (const Section& s : {Section{"COMP_PROFILE", "CompetitionProfile", "profile"},
                           Section{"COMP_BOARDS", "CompetitionBoards", "boards"}}) {
    std::string section = s.section;
    Button* b = _ctx._toy_button(
        *row, s.key, "soft", [this, section] { _ctx.competition_requested.emit(section); },
        compact ? 13 : 15, 44, 7);
    b->set_name(s.node);
    b->set_v_size_flags(SIZE_SHRINK_CENTER);
    _ctx._web_touch_button(*b);
  }
}

// May be called at any time: on another screen, or before the labels exist, it does nothing. The
// labels are looked up on each call instead of being stored, so a rebuilt home leaves no stale
// pointers here.
void GameUiMenu::update_home_profile(const Json& summary) {
  if (_ctx.screen != "menu" || !_ctx.root) return;
  auto* name = dynamic_cast<Label*>(_ctx.root->find_descendant("HomeProfileName"));
  auto* status = dynamic_cast<Label*>(_ctx.root->find_descendant("HomeProfileStatus"));
  if (!name || !status) return;
  // A summary that is not an object is shown as a guest's, with the status line hidden.
  AccountLine line = account_line(summary.is_object() ? summary : Json::object());
  name->set_text(line.name);
  name->set_tooltip_text(line.name);
  status->set_text(line.status);
  status->set_tooltip_text(line.status);
  status->set_visible(line.status_visible);
}

// Swaps the painted title for the city without building the home again. It does not call the
// presenter, so the city must already stand behind the screen. Setting the flag makes a second
// call do nothing and lets screen_switching put the city away later.
void GameUiMenu::reveal_prepared_city_menu() {
  if (_ctx.screen != "menu" || _city_menu_active || !_ctx.root) return;
  _city_menu_active = true;
  if (Node* art = _ctx.root->find_child(GameUiContext::BACKDROP_NAME)) {
    _ctx.root->remove_child(art);
  }
  if (Node* tag = _ctx.root->find_child("CityMenuTag")) {
    for (Node* child : tag->children())
      if (auto* l = dynamic_cast<Label*>(child)) {
        // The tag may hold a finished district text with translation off; the city tag is a key,
        // so translation goes back on.
        l->set_auto_translate(true);
        l->set_text(CITY_TAG);
        break;
      }
  }
}

// ---------------------------------------------------------------- the part

void GameUiMenu::screen_switching(std::vector<Control*>& /*kept*/) {
  // The city stays while the screen is still the home, as when it is rebuilt for a new size.
  // Clearing the flag keeps the presenter from being told twice.
  if (_city_menu_active && _ctx.screen != "menu" && _ctx.city_menu_presenter) {
    _ctx.city_menu_presenter(false, false);
    _city_menu_active = false;
  }
}

bool GameUiMenu::relayout() {
  // False means the screen is not this part's; true means it is handled, even when the size is
  // unchanged and nothing is rebuilt. A rebuild runs the full show function, so the home also
  // emits home_presented again.
  if (_ctx.screen != "menu" && _ctx.screen != "options") return false;
  if (!_ctx._overlay_size_changed()) return true;
  if (_ctx.screen == "menu")
    show_menu();
  else
    show_options();
  return true;
}

}  // namespace velmor

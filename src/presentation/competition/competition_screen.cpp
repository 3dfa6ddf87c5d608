/*
 * Builds the competition overlay over a host control and keeps it in step with the snapshots given
 * to present(). That method compares new values with the held ones, then leaves the page alone,
 * refreshes the entry form in place, or calls _rebuild(), which discards the column's children and
 * lets one page object fill a new body. The pages share one CompetitionPage, whose callbacks lead
 * back here, and requests leave through the action signal. The frame is built once, in
 * enter_tree(); a present() before that only records state for it to show.
 */
#include "presentation/competition/competition_screen.h"

#include <array>

#include "engine/core/scene_tree.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_root.h"
#include "presentation/competition/competition_account_page.h"
#include "presentation/competition/competition_account_stages.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/competition/competition_profile_page.h"
#include "presentation/competition/competition_providers.h"
#include "presentation/competition/competition_ranking_page.h"
#include "presentation/competition/competition_screen_layout.h"
#include "presentation/ui/overlay_layer.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The kit's light look for everything the screen builds, its drop-down lists included.
ThemeRef screen_theme() {
  // Built on the first call and then shared by every later screen, so a change to the returned
  // theme would show in all of them.
  static ThemeRef theme = [] {
    ThemeRef t = Toy::make_theme();
    auto list = Toy::card_box(14, 6);
    t->set_stylebox("ChoiceList", "panel", list);
    t->set_stylebox("ChoiceList", "hover", Toy::inset_box(10, 6, Toy::CREAM_DEEP));
    t->set_color("ChoiceList", "font_color", Toy::INK);
    t->set_color("ChoiceList", "font_hover_color", Toy::INK);
    t->set_font("ChoiceList", "font", Toy::font_body());
    t->set_font_size("ChoiceList", "font_size", 16);
    return t;
  }();
  return theme;
}

}  // namespace

CompetitionScreen::CompetitionScreen(Control& host, CompetitionScreenServices services)
    : _host(host), _services(std::move(services)) {
  // The order matters: each object takes references to ones made above it, such as the account
  // page, which needs the forms, stages and providers to exist already.
  _page = std::make_unique<CompetitionPage>(_services);
  _forms = std::make_unique<CompetitionForms>(*_page);
  _providers = std::make_unique<CompetitionProviders>(*_page, *_forms);
  _stages = std::make_unique<CompetitionAccountStages>(*_page, *_forms, *_providers);
  _account = std::make_unique<CompetitionAccountPage>(*_page, *_forms, *_stages, *_providers);
  _profile = std::make_unique<CompetitionProfilePage>(*_page, *_forms, *_account, *_providers);
  _ranking = std::make_unique<CompetitionRankingPage>(*_page);
  _page->on_action = [this](const std::string& kind, const Json& payload) {
    action.emit(kind, payload);
  };
  _page->on_rebuild = [this](bool reset) { _rebuild(reset); };
  _page->on_discard = [this](Node* node) { discard(node); };
  _page->on_resize = [this] { _resize(); };
  _page->on_reveal = [this](Control* control) {
    // The reveal runs later, when a rebuild may already have removed the control, so a NodeRef is
    // kept and the ancestry is tested again. Layout is updated first so that the scroll uses
    // current positions.
    NodeRef<Control> target(control);
    call_deferred([this, target] {
      if (Control* c = target.get(); c && _scroll && _scroll->is_ancestor_of(c)) {
        if (UiRoot* root = c->ui_root()) root->update_layout();
        _scroll->ensure_control_visible(c);
      }
    });
  };
  // Stays off until enter_tree() has found out whether there is a phone keyboard to measure.
  set_processing(false);
}

CompetitionScreen::~CompetitionScreen() {
  // Disconnected first, so a canvas change cannot call _resize() during the teardown.
  _resized.disconnect();
  // The pages' controls go before the pages that wired them.
  if (OverlayLayer* view = _view.get()) {
    if (Node* parent = view->parent()) {
      // The returned owner ends with this block, which destroys the view here, while the page
      // members still exist; they are destroyed only after the destructor's body.
      std::unique_ptr<Node> owned = parent->remove_child(view);
    }
  }
  _discarded.clear();
}

Control* CompetitionScreen::view() const { return _view.get(); }

// ------------------------------------------------------------------ frame

void CompetitionScreen::enter_tree() {
  // Entering the tree a second time keeps the first frame instead of building another.
  if (_built) return;
  _built = true;
  build_frame();
  // Phones measure the on-screen keyboard every frame; the web and desktops have none to ask.
  set_processing(phone_keyboard());
  _resize();
  // A present() that came before the frame existed has already stored its section and values, so a
  // full rebuild is enough to show them.
  if (_opened) {
    _view->show();
    _rebuild(true);
  } else {
    _view->hide();
  }
}

bool CompetitionScreen::phone_keyboard() const {
  return _page->device().is_mobile_os() && !_page->device().is_web();
}

void CompetitionScreen::build_frame() {
  auto layer = std::make_unique<OverlayLayer>(OverlayLayer::COMPETITION, "CompetitionScreen");
  layer->set_theme(screen_theme());
  OverlayLayer* view = OverlayLayer::place(_host, std::move(layer));
  _view = view;
  _page->set_dialog_parent(view);

  auto* background = view->make_child<ColorRect>(BACKGROUND, "CompetitionBackground");
  background->set_anchors_preset(LayoutPreset::FULL_RECT);
  background->set_mouse_filter(MouseFilter::IGNORE);
  auto* art = view->make_child<TextureRect>(load_texture(BACKGROUND_ART), "CompetitionArt");
  art->set_anchors_preset(LayoutPreset::FULL_RECT);
  art->set_ignore_texture_size(true);
  art->set_stretch_mode(StretchMode::COVER);
  art->set_mouse_filter(MouseFilter::IGNORE);
  _veil = view->make_child<ColorRect>(VEIL.with_alpha(VEIL_PAGES), "CompetitionVeil");
  _veil->set_anchors_preset(LayoutPreset::FULL_RECT);
  _veil->set_mouse_filter(MouseFilter::IGNORE);

  // The safe-area margins take the pointer, so nothing beneath the screen is pressed through it.
  _margins = view->make_child<MarginContainer>("CompetitionSafeArea");
  _margins->set_anchors_preset(LayoutPreset::FULL_RECT);
  _margins->set_mouse_filter(MouseFilter::STOP);
  auto* row = _margins->make_child<HBoxContainer>("CompetitionRow");
  row->add_theme_constant_override("separation", 0);
  row->set_mouse_filter(MouseFilter::PASS);
  // This spacer and its twin on the right expand equally and so centre the column, whose width is
  // the minimum size set in _resize().
  auto* left = row->make_child<Control>("CompetitionSpacerLeft");
  left->set_h_size_flags(SIZE_EXPAND_FILL);
  left->set_mouse_filter(MouseFilter::PASS);
  _column = row->make_child<VBoxContainer>("CompetitionColumn");
  _column->add_theme_constant_override("separation", 8);
  _column->set_mouse_filter(MouseFilter::PASS);
  auto* right = row->make_child<Control>("CompetitionSpacerRight");
  right->set_h_size_flags(SIZE_EXPAND_FILL);
  right->set_mouse_filter(MouseFilter::PASS);

  if (UiRoot* root = view->ui_root()) {
    _resized = root->canvas_resized.connect([this] { _resize(); });
  }
}

void CompetitionScreen::discard(Node* node) {
  Node* parent = node ? node->parent() : nullptr;
  if (!parent) return;
  // The node leaves the tree at once, but its ownership passes to the list below, which delays
  // only the destruction.
  std::unique_ptr<Node> owned = parent->remove_child(node);
  if (!owned) return;
  // A button may be emitting the press that rebuilt the page: it goes at the end of the frame.
  _discarded.push_back(std::move(owned));
  // Only the first node of a batch queues the clearing. A rebuild that discards five children
  // queues one call, and that call frees all five.
  if (_discarded.size() == 1) call_deferred([this] { _discarded.clear(); });
}

// ------------------------------------------------------------------ present

void CompetitionScreen::present(const std::string& section, const CompetitionSnapshot& snapshot) {
  // A section name outside these three shows the profile.
  const std::string target =
      section == "entry" || section == "boards" || section == "player" ? section : "profile";
  // A snapshot whose values are not an object counts as empty, so the key lookups below always
  // have an object to search.
  const Json& values = snapshot.values.is_object() ? snapshot.values : Json::object();
  auto value = [](const Json& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? Json() : *it;
  };
  // A missing key reads as null, so a field absent from both records counts as unchanged, and so
  // does one that goes from absent to null.
  auto same = [&](const char* key) { return value(values, key) == value(_held, key); };

  if (target != "profile") _profile->close_deletion();
  // This and the comparisons below need the old _section and _held, so they must run before both
  // are overwritten further down.
  bool returning = _opened && _section == "player" && target == "boards";
  // Leaving the boards for a player's card saves the scroll position, which is put back on the way
  // from the card to the boards.
  if (target == "player" && _section == "boards" && _scroll) _boards_scroll = _scroll->scroll().y;
  bool changed = !_opened || target != _section || values != _held;
  std::string stage = json::get_text(values, "account_stage");
  // The entry form's controls survive when none of the listed values changed. Registration counts
  // only during signup, and the code length only in the verify and reset stages: a new
  // email_code_length in another stage does not force a rebuild.
  bool keep_entry = _opened && target == "entry" && _section == "entry" && same("available") &&
                    same("profile") && same("account_stage") && same("terms_version") &&
                    (!_account->signup() || same("registration")) &&
                    ((stage != "verify" && stage != "reset") || same("email_code_length"));
  // A new section, or a change in one of these keys, starts the page at the top; a rebuild for
  // another reason keeps the player's place.
  bool reset_scroll = target != _section;
  for (const char* key : {"metric", "offset", "board", "period", "demo"}) {
    reset_scroll = reset_scroll || !same(key);
  }
  // The official view is forced only on opening, on arrival at the boards or when the weekly
  // record changes. Applying it on every snapshot would undo a switch to the local view made in
  // between.
  if (target == "boards" && json::get_bool(values, "official_first") &&
      (!_opened || target != _section || !same("weekly"))) {
    _ranking->set_official(true);
  }
  if (target != _section) {
    _account->leave_signup();
    _ranking->close_filters();
  }

  // Copied because refresh_entry() needs the old values after _held has been replaced.
  Json previous = _held;
  _section = target;
  _held = values;
  // The shared page must hold the new snapshot before a refresh or rebuild, since the pages read
  // their data from it.
  _page->hold(target, snapshot);
  _opened = true;

  OverlayLayer* view = _view.get();
  if (!view) return;
  view->show();
  // hide() leaves _opened set and the controls built, so presenting the same values again only
  // shows the view.
  if (!changed) return;
  if (keep_entry && _account->has_entry_notice_area()) {
    _account->refresh_entry(previous);
  } else {
    _rebuild(reset_scroll);
  }
  // The rebuild has already queued a scroll to the top, because the section changed. This call is
  // queued after it, so the saved position is the one that remains.
  if (returning) {
    float offset = _boards_scroll;
    call_deferred([this, offset] { restore_scroll(offset); });
  }
  update_keyboard();
}

void CompetitionScreen::hide() {
  // Only visibility changes here; the section, the held values and the built page stay for the
  // next present().
  if (OverlayLayer* view = _view.get()) view->hide();
  _ranking->close_filters();
}

void CompetitionScreen::show_email_code_notice(const std::string& message_key) {
  _account->show_account_notice("CompetitionEmailCodeNotice", "COMP_EMAIL_CHECK_TITLE",
                                message_key);
}

void CompetitionScreen::show_account_notice(const std::string& dialog, const std::string& title_key,
                                            const std::string& message_key) {
  _account->show_account_notice(dialog, title_key, message_key);
}

// ------------------------------------------------------------------ rebuild

void CompetitionScreen::restore_scroll(float offset) {
  if (!_scroll) return;
  // The page may have just been rebuilt, so it is laid out first and the offset then applies to
  // its current height.
  if (UiRoot* root = _scroll->ui_root()) root->update_layout();
  _scroll->set_scroll(Vec2(0, offset));
}

void CompetitionScreen::_rebuild(bool reset_scroll) {
  OverlayLayer* view = _view.get();
  if (!view || !_column) return;
  _account->forget();
  _forms->forget();
  // Read before the old scroll container is discarded; without one, the page starts at the top.
  float restore = reset_scroll || !_scroll ? 0.0f : _scroll->scroll().y;
  for (Node* child : _column->children()) discard(child);
  // Cleared together with the discarded controls, so code that runs before the new ones are made
  // finds null instead of a node about to be destroyed.
  _scroll = nullptr;
  _navigation = nullptr;
  _page->set_body(nullptr);

  bool entry = _section == "entry";
  build_navigation();
  _veil->set_color(VEIL.with_alpha(entry ? VEIL_ENTRY : VEIL_PAGES));

  auto* scroll = _column->make_child<TouchScroll>("CompetitionScroll");
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  scroll->set_deadzone(TouchScroll::DEAD_ZONE);
  scroll->set_focus_mode(FocusMode::ALL);
  const DeviceQueries& device = _page->device();
  bool touch = device.is_mobile_os() || device.web_touch_viewport();
  // Following the focus is left to desktop builds. On touch devices, fields are revealed through
  // reveal_field() and on_reveal instead.
  scroll->set_follow_focus(!touch && !device.is_web());
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->add_theme_color_override("bar_color", Toy::CREAM.with_alpha(0.7f));
  _scroll = scroll;

  // A gutter on the right for the scroll bar, so it never lies over a card.
  auto* gutter = scroll->make_child<MarginContainer>("CompetitionBodyGutter");
  gutter->set_h_size_flags(SIZE_EXPAND_FILL);
  gutter->set_mouse_filter(MouseFilter::PASS);
  gutter->set_margins(0, 0, entry ? 0 : GUTTER, 0);
  // Gutter and body both take the full height on the entry section, which gives the centred
  // alignment below room to work.
  if (entry) gutter->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* body = gutter->make_child<VBoxContainer>("CompetitionBody");
  body->add_theme_constant_override("separation", 8);
  body->set_h_size_flags(SIZE_EXPAND_FILL);
  body->set_mouse_filter(MouseFilter::PASS);
  _page->set_body(body);

  if (entry) {
    body->set_v_size_flags(SIZE_EXPAND_FILL);
    body->set_alignment(BoxAlignment::CENTER);
    _account->build_entry();
  } else {
    build_section_banner();
    if (_section == "profile") {
      _profile->build();
    } else if (_section == "player") {
      _ranking->build_public_player();
    } else {
      _ranking->build_boards();
    }
  }
  // Deferred so that the scroll is set after the page has been built and sized.
  call_deferred([this, restore] { restore_scroll(restore); });
  // Runs after the page is built, because it reads the new navigation row and the entry page's
  // action grid.
  _resize();
}

void CompetitionScreen::build_navigation() {
  // The same right gutter as the page below it, so the row lines up with the cards.
  auto* holder = _column->make_child<MarginContainer>("CompetitionNavGutter");
  holder->set_margins(0, 0, GUTTER, 0);
  holder->set_mouse_filter(MouseFilter::PASS);
  auto* nav = holder->make_child<HBoxContainer>("CompetitionNav");
  nav->add_theme_constant_override("separation", 5);
  nav->set_mouse_filter(MouseFilter::PASS);
  _navigation = nav;
  // The row exists on the entry section too, but hidden and empty, so _resize() needs no special
  // case for a missing one.
  if (_section == "entry") {
    holder->hide();
    return;
  }
  _page->button(
      *nav, "VOLTAR", "soft", [this] { _page->emit("close"); }, "CompetitionBack");
  // A weekly route's board stands alone: it keeps the back button but gets no tabs.
  if (!_page->record("weekly").empty()) return;
  _page->button(
      *nav, "COMP_PROFILE", _section == "profile" ? "primary" : "soft",
      [this] {
        _page->emit("section", {{"section", "profile"}});
      },
      "CompetitionTabProfile", true);
  bool boards = _section == "boards" || _section == "player";
  _page->button(
      *nav, "COMP_BOARDS", boards ? "primary" : "soft",
      [this] {
        // A player's card counts as part of the boards, so the tab is highlighted there, and
        // pressing it emits "close" instead of asking for the section.
        if (_section == "player") {
          _page->emit("close");
        } else {
          _page->emit("section", {{"section", "boards"}});
        }
      },
      "CompetitionTabBoards", true);
}

void CompetitionScreen::build_section_banner() {
  auto* banner = _page->body()->make_child<PanelContainer>("CompetitionSectionBanner");
  banner->add_theme_stylebox_override("panel", Toy::card_box(15, 10));
  auto* row = banner->make_child<HBoxContainer>("BannerRow");
  row->add_theme_constant_override("separation", 12);
  auto* words = row->make_child<VBoxContainer>("BannerText");
  words->add_theme_constant_override("separation", 2);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_stretch_ratio(1.0f);
  words->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* mark = _page->plain(*words, "Velmor", 14, true, Toy::TERRACOTTA_DARK);
  mark->set_name("BannerWordmark");
  std::string title = "COMP_PROFILE";
  if (_section == "player") title = "COMP_PLAYER_PROFILE";
  if (_section == "boards") {
    title = _page->record("weekly").empty() ? "COMP_BOARDS" : "ENDLESS_WEEKLY_RANKING";
  }
  Label* heading = _page->label(*words, title, Toy::T_HEADING, true);
  heading->set_name("BannerTitle");
  _banner_title = heading;
  // Uses the column width from the last _resize(); the one that ends the rebuild fits the title
  // again with the new width.
  fit_banner_title();
  auto* art = row->make_child<TextureRect>(load_texture(BANNER_ART), "BannerArt");
  art->set_ignore_texture_size(true);
  art->set_stretch_mode(StretchMode::COVER);
  art->set_custom_minimum_size(Vec2(112, 66));
  art->set_h_size_flags(SIZE_EXPAND_FILL);
  // This 0.6 and the text's 1.0 add up to the 1.6 that fit_banner_title() divides by, so the
  // ratios and that divisor must change together.
  art->set_stretch_ratio(0.6f);
  art->set_mouse_filter(MouseFilter::IGNORE);
}

// ------------------------------------------------------------------ layout

void CompetitionScreen::fit_banner_title() {
  Label* heading = _banner_title.get();
  if (!heading || !_column) return;
  // The title keeps its words whole: a word too long for the text's share of the banner (a long
  // upper-case word in some languages) takes a smaller size rather than breaking.
  float share = (_column->custom_minimum_size().x - GUTTER - 2 * 13 - 12) / 1.6f - 4;
  // With a column of 600 and a gutter of 10, for example, the share is (600 - 10 - 26 - 12) / 1.6
  // - 4 = 341. The 12 is the banner row's separation.
  std::string shown = heading->displayed_text();
  auto widest_word = [&](float font_size) {
    float widest = 0;
    size_t start = 0;
    while (start <= shown.size()) {
      size_t space = shown.find(' ', start);
      // The last word has no space after it; npos as the length then takes the rest of the string.
      std::string word = shown.substr(start, space == std::string::npos ? space : space - start);
      widest = std::max(widest, Toy::font_bold()->string_width(word, font_size));
      if (space == std::string::npos) break;
      start = space + 1;
    }
    return widest;
  };
  // The size falls by 1 until the widest word fits, but not past T_LABEL, so a very long word can
  // still be wider than its share there. A share of 0 or less, as before the column has a width,
  // keeps the heading size.
  float size = Toy::T_HEADING;
  while (size > Toy::T_LABEL && share > 0 && widest_word(size) > share) size -= 1;
  heading->add_theme_font_size_override("font_size", size);
}

Control* CompetitionScreen::edited_field() const {
  if (_section != "entry" && _section != "profile") return nullptr;
  OverlayLayer* view = _view.get();
  UiRoot* root = view ? view->ui_root() : nullptr;
  // The focus must be on a text field inside the page's scroll; a focused field elsewhere, such as
  // in a dialog, gives null and does not count as editing.
  auto* field = root ? dynamic_cast<LineEdit*>(root->focus_owner()) : nullptr;
  if (!field || !_scroll || !_scroll->is_ancestor_of(field)) return nullptr;
  return field;
}

void CompetitionScreen::_resize() {
  OverlayLayer* view = _view.get();
  UiRoot* root = view ? view->ui_root() : nullptr;
  if (!view || !_margins) return;
  // Without a root the base canvas size stands in, so the margins and column still get usable
  // values.
  Vec2 screen = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  float window_height = root ? root->window_size().y : screen.y;
  const DeviceQueries& device = _page->device();
  std::array<float, 4> insets = CompetitionScreenLayout::safe_insets(
      device.is_android(), screen, device.screen_size(), device.safe_area());
  float bottom = CompetitionScreenLayout::edge_margin(insets[3]);
  // The larger of the two margins is used, not their sum: an edge margin of 20 and a keyboard
  // inset of 280 give 280.
  bottom = std::max(bottom, CompetitionScreenLayout::keyboard_inset(_keyboard_height, screen.y,
                                                                    insets[1] + 10, window_height));
  _margins->set_margins(CompetitionScreenLayout::edge_margin(insets[0]),
                        CompetitionScreenLayout::edge_margin(insets[1]),
                        CompetitionScreenLayout::edge_margin(insets[2]), bottom);

  bool entry = _section == "entry";
  GridContainer* grid = entry ? _account->action_grid() : nullptr;
  // The column count must be set before one_column reads it, because the column's width depends on
  // the result. An entry page without a grid counts as one column.
  if (grid) grid->set_columns(CompetitionScreenLayout::entry_columns(screen));
  bool one_column = entry && (!grid || grid->columns() == 1);
  float width = CompetitionScreenLayout::column_width(one_column, screen, insets[0], insets[2]);
  _column->set_custom_minimum_size(Vec2(width, 0));
  // Follows the new minimum width, from which the title's share of the banner is computed.
  fit_banner_title();

  Control* field = edited_field();
  if (_navigation) {
    bool visible = CompetitionScreenLayout::navigation_visible(entry, _keyboard_height,
                                                               field != nullptr, screen.y);
    _navigation->set_visible(visible);
    // The gutter holder is switched along with the row, since a visible row inside a hidden holder
    // would not show.
    if (Control* holder = _navigation->parent_control()) holder->set_visible(visible);
  }
  if (field && tree()) tree()->start(reveal_field(NodeRef<Control>(field)), this);
  _ranking->size_filter_dialog();
}

Task<void> CompetitionScreen::reveal_field(NodeRef<Control> field) {
  // The wait gives the new margins a frame to take effect. Focus can move or the page can be
  // rebuilt meanwhile, so everything is checked again before scrolling.
  co_await next_frame();
  Control* c = field.get();
  if (!c || !c->has_focus() || !_scroll || !_scroll->is_ancestor_of(c)) co_return;
  if (UiRoot* root = c->ui_root()) root->update_layout();
  _scroll->ensure_control_visible(c);
}

void CompetitionScreen::update_keyboard() {
  float measured = 0;
  const DeviceQueries& device = _page->device();
  // Without an edited field the height stays 0, so leaving a field takes the keyboard's inset away
  // again.
  if (edited_field() && !device.is_web() && device.is_mobile_os() && _services.keyboard_height) {
    measured = static_cast<float>(std::max(0, _services.keyboard_height()));
  }
  // Runs every frame on phones; this comparison limits the full _resize() to frames in which the
  // height changed.
  if (measured == _keyboard_height) return;
  _keyboard_height = measured;
  _resize();
}

void CompetitionScreen::process(double /*delta*/) {
  OverlayLayer* view = _view.get();
  if (view && view->is_visible_in_tree()) update_keyboard();
}

void CompetitionScreen::unhandled_input(const InputEvent& event) {
  OverlayLayer* view = _view.get();
  if (!view || !view->is_visible_in_tree()) return;
  // Only the first press of Escape counts. Repeats from a held key are ignored, so one long press
  // cannot close the filter dialog and then the screen.
  if (event.type != InputEventType::KEY || !event.pressed || event.echo ||
      event.key != Key::ESCAPE) {
    return;
  }
  // Marked as handled before either outcome, so the key press goes no further whether it closes
  // the dialog or the screen.
  if (tree()) tree()->set_input_as_handled();
  if (_ranking->filters_open()) {
    _ranking->close_filters();
    return;
  }
  _page->emit("close");
}

}  // namespace velmor

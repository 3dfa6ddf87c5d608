/*
 * Builds the boards section, local results or a ranking with its filters, and the card of another
 * player. Board, metric, period, offset and rows all come from the snapshot, so a change of these
 * is sent as an action and shows when a later snapshot arrives. Kept here are just the choice
 * between the local and official tabs, the local mode picked and the filter dialog. build_boards
 * picks the view, and build_rankings then assembles heading, notes, own rank, rows and paging in
 * that order.
 */
#include "presentation/competition/competition_ranking_page.h"

#include <algorithm>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_filter_dialog.h"
#include "presentation/competition/competition_page.h"
#include "presentation/competition/player_card_view.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

CompetitionRankingPage::CompetitionRankingPage(CompetitionPage& page)
    : _page(page), _filters(std::make_unique<CompetitionFilterDialog>(page)) {}

// Defined here, where the filter dialog's full type is known, because the unique_ptr needs it to
// delete the dialog.
CompetitionRankingPage::~CompetitionRankingPage() = default;

// ------------------------------------------------------------------ rules

std::string CompetitionRankingPage::metric_key(const std::string& metric) {
  // "score" has no test of its own: it and any unknown metric are captioned as points.
  if (metric == "time") return "COMP_TIME";
  if (metric == "stars") return "COMP_STARS";
  if (metric == "deliveries") return "COMP_DELIVERIES";
  return "COMP_POINTS";
}

std::string CompetitionRankingPage::tie_key(const std::string& metric, bool weekly) {
  if (metric == "time") return "COMP_TIE_TIME";
  if (metric == "stars") return "COMP_TIE_STARS";
  if (metric == "deliveries") return "COMP_TIE_DELIVERIES";
  // The weekly flag matters only for points; time, stars and deliveries break ties by the same
  // text on every board.
  return weekly ? "COMP_TIE_ENDLESS" : "COMP_TIE_MAP";
}

std::string CompetitionRankingPage::period_key(const std::string& period) {
  if (period == "week") return "COMP_WEEK";
  if (period == "month") return "COMP_MONTH";
  // An empty or unknown period is captioned as all time.
  return "COMP_ALL";
}

std::string CompetitionRankingPage::metric_value(const Json& row, const std::string& metric) {
  if (metric == "time") {
    // A row without ticks shows a dash, which keeps an absent time apart from a real 0, shown as
    // "0.00 s".
    if (!row.contains("ticks")) return "\u2014";
    // Hundredths of a second exactly: a tick is 0.12 s.
    int64_t hundredths = json::get_int(row, "ticks") * 12;
    // The sign is taken off first, since integer division would lose it for small values: -5 ticks
    // are -60 hundredths, and -60 / 100 is 0. Handled apart, they give "-0.60 s".
    std::string sign = hundredths < 0 ? "-" : "";
    hundredths = hundredths < 0 ? -hundredths : hundredths;
    // Integer arithmetic avoids rounding, and the padding keeps the second decimal place: 9 ticks
    // are 108 hundredths and read "1.08 s", not "1.8 s".
    return sign + text::fill("%d.%02d s", {hundredths / 100, hundredths % 100});
  }
  // Every other metric is also the name of its field in the row, so the value is read directly,
  // with 0 when it is missing.
  return std::to_string(json::get_int(row, metric, 0));
}

int64_t CompetitionRankingPage::page_of(int64_t rank) {
  // Turns a rank counted from 1 into the offset, counted from 0, of the page holding it. If a page
  // had 20 rows, rank 20 would give 19 / 20 * 20 = 0 and rank 21 would give 20. Ranks of 0 or less
  // mean unranked and give the first page.
  return rank <= 0 ? 0 : ((rank - 1) / ROWS_PER_PAGE) * ROWS_PER_PAGE;
}

bool CompetitionRankingPage::rank_off_page(int64_t rank, int64_t offset) {
  // A page at some offset holds the ranks from offset + 1 to offset + ROWS_PER_PAGE, both
  // included. An unranked player is never off the page, so no search button is offered for one.
  return rank > 0 && (rank <= offset || rank > offset + ROWS_PER_PAGE);
}

// ------------------------------------------------------------------ filters

void CompetitionRankingPage::close_filters() { _filters->close(); }

bool CompetitionRankingPage::filters_open() const { return _filters->is_open(); }

void CompetitionRankingPage::open_filters() {
  // Without a dialog layer the press has no effect.
  if (Control* parent = _page.dialog_parent()) _filters->open(*parent);
}

void CompetitionRankingPage::size_filter_dialog() { _filters->size(); }

// ------------------------------------------------------------------ boards page

void CompetitionRankingPage::build_boards() {
  // A weekly route takes over the section: its ranking is built without the local, official and
  // demo tabs, and the tab choice kept here is not consulted.
  if (!_page.record("weekly").empty()) {
    build_rankings(false);
    return;
  }
  bool busy = _page.busy();
  bool demo = _page.flag("demo");
  auto* tabs = _page.body()->make_child<HBoxContainer>("CompetitionBoardTabs");
  tabs->add_theme_constant_override("separation", 6);
  // The choice is stored before the rebuild because the build reads it. The rebuild then shows the
  // local card at once and scrolls to the top, and the action tells the controller which view is
  // open. Neither tab is highlighted while the demo shows.
  _page
      .button(
          *tabs, "COMP_LOCAL", !_official && !demo ? "primary" : "soft",
          [this] {
            _official = false;
            close_filters();
            _page.rebuild(true);
            _page.emit("board_view", {{"local", true}});
          },
          "CompetitionLocalTab", true)
      ->set_disabled(busy);
  _page
      .button(
          *tabs, "COMP_OFFICIAL", _official && !demo ? "primary" : "soft",
          [this, demo] {
            // Pressing the tab already shown does nothing. During the demo the press must go
            // through even if _official is set, as it is the way back to the real board.
            if (_official && !demo) return;
            _official = true;
            close_filters();
            _page.rebuild(true);
            _page.emit("board_view");
          },
          "CompetitionOfficialTab", true)
      ->set_disabled(busy);
  if (_page.flag("demo_enabled")) {
    _page
        .button(
            *_page.body(), "COMP_DEMO", demo ? "primary" : "soft",
            [this, demo] {
              // Unlike the other two tabs this one neither stores a choice nor rebuilds: the demo
              // flag belongs to the snapshot, so the view changes when the controller sends one.
              if (demo) return;
              close_filters();
              _page.emit("board_view", {{"demo", true}});
            },
            "CompetitionDemoTab")
        ->set_disabled(busy);
  }
  // The demo flag outranks the tab choice, so the demo board shows even while the local tab is the
  // one remembered.
  if (demo || _official) {
    build_rankings(demo);
  } else {
    build_local();
  }
}

void CompetitionRankingPage::build_local() {
  VBoxContainer* card = _page.card(nullptr, "CompetitionLocal");
  _page.label(*card, "COMP_LOCAL", 21, true);
  _page.label(*card, "COMP_LOCAL_NOTE", 14, false, Toy::INK_SOFT);
  // A first pass collects the modes that occur, in order of first appearance and without repeats:
  // classic, endless, classic gives two entries. Rows that are not objects or have no mode are
  // skipped.
  std::vector<std::string> modes;
  for (const Json& row : _page.list("local")) {
    if (!row.is_object()) continue;
    std::string mode = json::get_text(row, "mode");
    if (!mode.empty() && std::find(modes.begin(), modes.end(), mode) == modes.end()) {
      modes.push_back(mode);
    }
  }
  if (!modes.empty()) {
    // The picked mode survives rebuilds as long as some result still has it; otherwise the first
    // mode found replaces it.
    if (std::find(modes.begin(), modes.end(), _local_mode) == modes.end()) _local_mode = modes[0];
    auto* picker = card->make_child<DropDown>("CompetitionLocalMode");
    Toy::style_button(*picker, "soft", 15, 46, 12);
    // The entries are added as finished texts, so neither the closed picker nor its menu may
    // translate them again.
    picker->set_auto_translate(false);
    picker->menu()->set_auto_translate(false);
    picker->set_h_size_flags(SIZE_EXPAND_FILL);
    for (size_t i = 0; i < modes.size(); ++i) {
      const std::string& m = modes[i];
      // Known modes get their title, with OneShot the same in every language. An unknown mode goes
      // through the translator under its own id, so it still gets an entry and the item positions
      // keep matching the modes list.
      std::string text = m == "classic"           ? ui::tr("Clássico")
                         : m == "oneshot"         ? std::string("OneShot")
                         : m == "delivery_window" ? ui::tr("Janela de Entrega")
                         : m == "endless"         ? ui::tr("ENDLESS_TITLE")
                                                  : ui::tr(m);
      picker->add_item(text);
      if (m == _local_mode) picker->select(static_cast<int>(i));
    }
    // Connected after the items are filled and the current one is selected, so setting up the
    // picker cannot trigger a rebuild. The list of modes is copied into the handler, because the
    // local one is gone by the time a choice is made.
    picker->item_selected.connect_forever([this, modes](int i) {
      // The position is checked against the copied list, as a negative one would turn into a huge
      // index.
      if (i < 0 || static_cast<size_t>(i) >= modes.size()) return;
      _local_mode = modes[i];
      _page.rebuild(false);
    });
  }
  int shown = 0;
  for (const Json& row : _page.list("local")) {
    if (!row.is_object() || json::get_text(row, "mode") != _local_mode) continue;
    // A missing score reads as -1 and shows as a dash, while a real 0 stays "0". Stars are limited
    // to the range 0 to 5, so a stored 7 shows as 5, and 0 stars add nothing to the text.
    int64_t score = json::get_int(row, "score", -1);
    std::string value = score < 0 ? "\u2014" : std::to_string(score);
    int64_t stars = std::clamp<int64_t>(json::get_int(row, "stars"), 0, 5);
    if (stars > 0) value += "   \u2605 " + std::to_string(stars);
    _page.score_row(*card, json::get_text(row, "name"), value);
    ++shown;
  }
  // Counts the rows really drawn, since a list that is not empty may still hold none for the
  // picked mode.
  if (shown == 0) _page.label(*card, "COMP_EMPTY", 16, false, Toy::INK_SOFT);
}

// Writes the top of the ranking card. The weekly form has two rows of switches, for board and
// metric, and returns early; the normal form has one line naming the selection and a button for
// the filter dialog.
void CompetitionRankingPage::rankings_header(VBoxContainer& card, bool demo, bool weekly,
                                             bool available) {
  bool busy = _page.busy();
  std::string board = _page.str("board");
  std::string metric = _page.str("metric", "score");
  if (weekly) {
    const Json& route = _page.record("weekly");
    bool archived = json::get_bool(route, "archived");
    _page.label(card, archived ? "ENDLESS_WEEKLY_ARCHIVE" : "ENDLESS_WEEKLY_ACTIVE", 21, true);
    _page.plain(card, json::get_text(route, "label"), 15, false, Toy::INK_SOFT)
        ->set_name("WeeklyRouteLabel");
    auto* boards = card.make_child<HBoxContainer>("WeeklyBoards");
    boards->add_theme_constant_override("separation", 6);
    // The highlighted switch follows the snapshot's board, not the last press, so it moves only
    // once the controller has changed boards. The metric switches below work the same way.
    _page
        .button(
            *boards, "ENDLESS_WEEKLY_REGULAR", board == "endless" ? "primary" : "soft",
            [this] {
              _page.emit("weekly_board", {{"board", "endless"}});
            },
            "WeeklyRankingRegular", true)
        ->set_disabled(busy);
    _page
        .button(
            *boards, "ENDLESS_MODE_CONTINUOUS", board == "endless_continuous" ? "primary" : "soft",
            [this] {
              _page.emit("weekly_board", {{"board", "endless_continuous"}});
            },
            "WeeklyRankingContinuous", true)
        ->set_disabled(busy);
    auto* metrics = card.make_child<HBoxContainer>("WeeklyMetrics");
    metrics->add_theme_constant_override("separation", 6);
    _page
        .button(
            *metrics, "COMP_POINTS", metric == "score" ? "primary" : "soft",
            [this] {
              _page.emit("category", {{"metric", "score"}});
            },
            "WeeklyRankingPoints", true)
        ->set_disabled(busy);
    _page
        .button(
            *metrics, "COMP_DELIVERIES", metric == "deliveries" ? "primary" : "soft",
            [this] {
              _page.emit("category", {{"metric", "deliveries"}});
            },
            "WeeklyRankingDeliveries", true)
        ->set_disabled(busy);
    return;
  }
  _page.label(card, demo ? "COMP_DEMO" : "COMP_OFFICIAL", 21, true);
  auto* choice = card.make_child<HBoxContainer>("CompetitionRankingChoice");
  choice->add_theme_constant_override("separation", 8);
  std::string line = text::fill(
      "%s  ·  %s  ·  %s", {_page.board_caption(board), ui::tr(period_key(_page.str("period"))),
                           ui::tr(metric_key(metric))});
  Label* current = _page.plain(*choice, line, 15, true, Toy::INK_SOFT);
  current->set_name("CompetitionRankingCurrent");
  current->set_h_size_flags(SIZE_EXPAND_FILL);
  current->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Filters need a reachable service as well as an idle page. The demo passes available as true,
  // so they can be opened there too.
  _page
      .button(
          *choice, "COMP_RANK_FILTERS", "secondary", [this] { open_filters(); },
          "CompetitionRankingFilters")
      ->set_disabled(busy || !available);
}

void CompetitionRankingPage::build_rankings(bool demo) {
  bool weekly = !_page.record("weekly").empty();
  // A weekly route cancels the demo, which keeps the two kinds of heading and notes from mixing.
  if (weekly) demo = false;
  bool busy = _page.busy();
  // The demo needs no service, so it counts as available, online and loaded whatever the snapshot
  // says about those.
  bool available = demo || _page.flag("available");
  bool online = demo || _page.flag("online");
  // If the snapshot does not say whether the board was loaded, the presence of "entries" decides,
  // and an empty list counts as loaded. That separates a board without records from one that has
  // not arrived.
  bool loaded = demo || _page.flag("board_loaded", _page.snapshot().contains("entries"));
  // Negative values are raised to 0, so the paging below can rely on both numbers being at least
  // 0.
  int64_t offset = std::max<int64_t>(0, _page.whole("offset"));
  int64_t total = std::max<int64_t>(0, _page.whole("total"));
  std::string metric = _page.str("metric", "score");

  VBoxContainer* card = _page.card(nullptr, "CompetitionRankings");
  rankings_header(*card, demo, weekly, available);

  std::vector<std::string> context;
  int64_t seed = _page.whole("seed");
  if (weekly && seed > 0) context.push_back(text::fill(ui::tr("Semente %d"), {seed}));
  // One branch is a temporary, so the expression yields a new Json value, and binding it to a
  // const reference keeps it alive to the end of the method. The null of the other branch then
  // fails the number test below.
  const Json& end =
      _page.snapshot().contains("period_end") ? _page.snapshot()["period_end"] : Json();
  if (_page.str("period", "all") != "all" && end.is_number()) {
    // The first ten characters keep the day, as in YYYY-MM-DD, and drop the time.
    std::string day = PlayerCardView::utc_text(json::to_int(end)).substr(0, 10);
    context.push_back(text::fill(ui::tr("COMP_PERIOD_END"), {day}));
  }
  if (!context.empty()) {
    std::string joined;
    for (const std::string& piece : context) joined += (joined.empty() ? "" : " · ") + piece;
    _page.plain(*card, joined, 14, false, Toy::INK_SOFT)->set_name("CompetitionRankingContext");
  }
  if (loaded) {
    // The tie rule describes rows, so it waits until a board has been loaded.
    _page.label(*card, tie_key(metric, weekly), 14, false, Toy::INK_SOFT)
        ->set_name("CompetitionTieCriteria");
  }
  if (demo) {
    _page.label(*card, "COMP_DEMO_NOTE", 15, true, CompetitionPage::ERROR)
        ->set_name("CompetitionDemoNote");
  } else {
    _page.status(*card);
  }
  // Offered only when a new request makes sense: the service is available, nothing is running, and
  // the board still has not arrived.
  if (!demo && !loaded && available && !busy) {
    _page.button(
        *card, "COMP_RETRY_BOARD", "soft", [this] { _page.emit("refresh"); }, "CompetitionRefresh");
  }

  // A ranked run of the board shown: the server reserves it and the game opens it.
  if (!demo && online && available && _page.signed_in_profile()) {
    _page
        .button(
            *card, "COMP_PLAY_RANKED", "primary", [this] { _page.emit("ranked"); },
            "CompetitionPlayRanked")
        ->set_disabled(busy);
  }

  const Json& me = _page.record("me");
  if (!me.empty()) {
    int64_t own = json::get_int(me, "rank");
    std::string description = text::fill("%s  ·  #%d", {ui::tr("COMP_MY_RANK"), own});
    // The rank argument is 0 because the description already contains the number; passing it would
    // print it twice. The own flag gives the row its tint.
    _page.score_row(*card, description, metric_value(me, metric), 0, true);
    // The button jumps to the page holding the player's rank. It is left out when that rank is
    // already within the page shown.
    if (rank_off_page(own, offset)) {
      _page
          .button(
              *card, "COMP_FIND_ME", "secondary",
              [this, own] {
                _page.emit("page", {{"offset", page_of(own)}});
              },
              "CompetitionFindMe")
          ->set_disabled(busy);
    }
  } else if (!demo && loaded && _page.signed_in_profile() && online && !busy) {
    // Stated only once the board is loaded and idle for a signed-in player online; earlier, a
    // missing rank could just mean that the answer is still to come.
    _page.label(*card, "COMP_NO_RANK", 15, false, Toy::INK_SOFT)->set_name("CompetitionNoRank");
  }

  rankings_rows(*card, demo, loaded);

  // An offset above 0 is enough to show the buttons, even when the total fits on one page, so a
  // player standing past the end of a shrunken board can still go back.
  if (offset > 0 || total > ROWS_PER_PAGE) {
    auto* paging = card->make_child<HBoxContainer>("CompetitionPaging");
    paging->add_theme_constant_override("separation", 6);
    _page
        .button(
            *paging, "COMP_PREV", "soft",
            [this, offset] {
              // Limited to 0, so an offset smaller than a full page leads to the first page and
              // not to a negative one.
              _page.emit("page", {{"offset", std::max<int64_t>(0, offset - ROWS_PER_PAGE)}});
            },
            "CompetitionPrevious", true)
        ->set_disabled(busy || offset == 0);
    _page
        .button(
            *paging, "COMP_NEXT", "soft",
            [this, offset] {
              _page.emit("page", {{"offset", offset + ROWS_PER_PAGE}});
            },
            "CompetitionNext", true)
        ->set_disabled(busy || offset + ROWS_PER_PAGE >= total);
  }
  // Sign-in is suggested on the official board alone, and only while online, where signing in can
  // succeed. The button leads to the profile section, which holds the account forms.
  if (!weekly && !demo && online && !_page.signed_in_profile()) {
    _page.label(*card, "COMP_LOGIN_REQUIRED", 15, false, Toy::INK_SOFT);
    _page
        .button(
            *card, "COMP_SIGN_IN", "secondary",
            [this] {
              _page.emit("section", {{"section", "profile"}});
            },
            "CompetitionBoardSignIn")
        ->set_disabled(busy);
  }
}

void CompetitionRankingPage::rankings_rows(VBoxContainer& card, bool demo, bool loaded) {
  bool busy = _page.busy();
  bool weekly = !_page.record("weekly").empty();
  const Json& entries = _page.list("entries");
  int64_t offset = std::max<int64_t>(0, _page.whole("offset"));
  int64_t total = std::max<int64_t>(0, _page.whole("total"));
  std::string metric = _page.str("metric", "score");
  if (entries.empty()) {
    // An empty list means "no records" only after loading and with no request running; until then
    // the card says nothing about it.
    if (!loaded || busy) return;
    // An archived week gets a plain empty line, while an open board invites the player to set the
    // first record and hints at how.
    if (weekly && json::get_bool(_page.record("weekly"), "archived")) {
      _page.label(card, "COMP_EMPTY", 16, false, Toy::INK_SOFT);
      return;
    }
    _page.label(card, "COMP_FIRST_RECORD", 16, true);
    _page.label(card, weekly ? "ENDLESS_WEEKLY_SCORE_HINT" : "COMP_MAP_AUTO_HINT", 14, false,
                Toy::INK_SOFT);
    return;
  }
  if (offset == 0) {
    _page.label(card, "COMP_TOP", 17, true)->set_name("CompetitionRankingHeading");
  } else {
    // The range counts from 1: offset 50 with 10 entries and a total of 60 fills in 51, 60 and 60.
    std::string range =
        text::fill(ui::tr("COMP_RANK_RANGE"),
                   {offset + 1, offset + static_cast<int64_t>(entries.size()), total});
    _page.plain(card, range, 17, true)->set_name("CompetitionRankingHeading");
  }
  auto* rows = card.make_child<VBoxContainer>("CompetitionRankingRows");
  rows->add_theme_constant_override("separation", 6);
  const Json& me = _page.record("me");
  // -1 stands for no rank of one's own. The comparison below also tests that "me" has content, so
  // no row is marked as the player's without it.
  int64_t own = me.empty() ? -1 : json::get_int(me, "rank");
  for (const Json& entry : entries) {
    if (!entry.is_object()) continue;
    int64_t rank = json::get_int(entry, "rank");
    // Sets the first three places apart by a subheading placed just before rank 4. A page that
    // starts beyond that rank has none.
    if (rank == 4) {
      _page.label(*rows, "COMP_STANDINGS", 14, true, Toy::INK_SOFT)
          ->set_name("CompetitionStandings");
    }
    std::string id = json::get_text(entry, "profile_id");
    std::string name = json::get_text(entry, "display_name");
    // Left empty, this makes the name plain text instead of a link. That is so for demo rows,
    // during a request, and for entries without a profile id.
    std::function<void()> open;
    if (!demo && !busy && !id.empty()) {
      // Id and name are copied into the callback, since the entry belongs to a snapshot that may
      // be replaced before the press. The name goes along with the id in the payload.
      open = [this, id, name] { _page.emit("player_open", {{"id", id}, {"name", name}}); };
    }
    _page.score_row(*rows, name, metric_value(entry, metric), rank, !me.empty() && rank == own,
                    open);
  }
}

// ------------------------------------------------------------------ another player's card

void CompetitionRankingPage::build_public_player() {
  // A loaded card replaces everything else here; the name, status line and retry button appear
  // only while there is none.
  const Json& card = _page.record("public_card");
  if (!card.empty()) {
    // The caption callback captures the page and not this object, so it does not depend on this
    // builder once the card is made.
    CompetitionPage* page = &_page;
    _page.body()->add_child(PlayerCardView::make(
        card, false, [page](const std::string& id) { return page->player_card_caption(id); }));
    return;
  }
  VBoxContainer* box = _page.card(nullptr, "CompetitionPublicPlayer");
  // The label is a player's name, shown as it is and not looked up as a translation key.
  _page.plain(*box, _page.str("player_label"), Toy::T_HEADING, true)->set_name("PlayerLabel");
  // A missing or unknown status reads as loading. Only an error offers a retry below; an
  // unavailable card is reported without one.
  std::string status = _page.str("card_status", "loading");
  std::string key = status == "unavailable" ? "PLAYER_CARD_UNAVAILABLE"
                    : status == "error"     ? "PLAYER_CARD_LOAD_ERROR"
                                            : "PLAYER_CARD_LOADING";
  _page.label(*box, key, 16, false, Toy::INK_SOFT)->set_name("PlayerCardStatus");
  if (status == "error") {
    _page.button(
        *box, "COMP_RETRY_BOARD", "soft", [this] { _page.emit("player_retry"); },
        "CompetitionRetryPublicCard");
  }
}

}  // namespace velmor

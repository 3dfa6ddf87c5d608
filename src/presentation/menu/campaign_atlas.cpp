/*
 * Turns the level list, the player's progress and the screen's measures into ready texts and
 * values for the campaign screen. groups() splits a mode's maps into chapters, choose_tab() picks
 * one, and tabs(), summary() and cards() describe what is shown for it. Chapters come either from
 * the list given to set_chapters() or from cutting the mode's maps into equal runs, and most
 * methods branch on that. Groups hold indices into the level list, so they must be used with the
 * same list they were made from. Progress is only read.
 */
#include "presentation/menu/campaign_atlas.h"

#include <algorithm>
#include <array>
#include <map>

#include "domain/game_session.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/package_root.h"
#include "engine/core/text_util.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// Filled without translation, since it is compared with the title as the server sends it; the
// translated caption is a separate key.
constexpr std::string_view FIXED_CHAPTER_TITLE = "Capítulo %d";
constexpr std::string_view FORBIDDEN_IN_FILE_NAMES = ":/\\?*|%<>\"";
constexpr std::array<std::string_view, 3> THEME_LINES = {"Fundamentos", "Rotas e trânsito",
                                                         "Domínio em novos ambientes"};

bool contains_text(const Json& list, const std::string& value) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (item.is_string() && item.get<std::string>() == value) return true;
  }
  return false;
}

const Json& level_at(const Json& levels, int index) {
  // A static object, so the returned reference stays valid when the index is outside the list.
  // Readers then fall back to their defaults.
  static const Json empty = Json::object();
  if (!levels.is_array() || index < 0 || index >= static_cast<int>(levels.size())) return empty;
  return levels[static_cast<size_t>(index)];
}

std::string map_id(const Json& levels, int index) { return PlayerAccess::level_key(levels, index); }

std::vector<int64_t> mode_indices(const Json& levels, std::string_view mode) {
  std::vector<int> indices = VelmorSession::map_indices_for_mode(levels, mode);
  // Widened to 64 bits because level_available() is given the indices in that form.
  return {indices.begin(), indices.end()};
}

// A server chapter titled exactly "Capítulo <id>" shows the game's own chapter caption.
bool plain_server_title(const CampaignAtlas::Group& group) {
  return group.title == text::fill(FIXED_CHAPTER_TITLE, {group.id});
}

std::string district_of(const Json& level, const std::string& id) {
  // These maps share one district name whatever their level data says.
  if (id.rfind("biomas_", 0) == 0) return "Ambientes";
  std::string district = json::get_text(level, "district", "RIVOZARIZ");
  size_t dot = district.find("·");
  // Keeps what stands before the first "·", so "A · B" gives "A"; a text without the dot is used
  // whole.
  return text::trim(dot == std::string::npos ? district : district.substr(0, dot));
}

std::string star_symbols(int stars) {
  std::string out;
  // Five symbols come out for any number: 3 gives "★★★☆☆", and a value above 5 gives five full
  // stars.
  for (int i = 0; i < 5; ++i) out += i < stars ? "★" : "☆";
  return out;
}

}  // namespace

void CampaignAtlas::set_chapters(const Json& chapters) {
  // Anything but an array is replaced by an empty one, so groups() can walk _chapters without
  // testing its type.
  _chapters = chapters.is_array() ? chapters : Json::array();
}

std::vector<CampaignAtlas::Group> CampaignAtlas::groups(const Json& levels,
                                                        std::string_view mode) const {
  std::vector<int> indices = VelmorSession::map_indices_for_mode(levels, mode);
  std::vector<Group> out;
  if (!server_chapters()) {
    for (size_t i = 0; i < indices.size(); ++i) {
      // Position 0 always opens a group, so out.back() exists for the first map. The last group
      // may be shorter than the rest, and ids count from 1.
      if (i % CAMPAIGN_CHAPTER_SIZE == 0) {
        out.push_back(Group{static_cast<int64_t>(out.size()) + 1, "", {}});
      }
      out.back().maps.push_back(indices[i]);
    }
    return out;
  }
  std::map<int64_t, std::vector<int>> buckets;
  for (int index : indices) {
    // Maps are sorted into buckets by chapter id first, which keeps their campaign order inside
    // each chapter.
    buckets[PlayerAccess::chapter_id(level_at(levels, index), index, mode)].push_back(index);
  }
  // The tabs follow the order of the chapter list, not of the ids. A listed chapter without maps
  // in this mode gets no tab, and a map whose chapter isn't listed appears in none.
  for (const Json& chapter : _chapters) {
    int64_t id = json::get_int(chapter, "id", 0);
    auto it = buckets.find(id);
    if (it == buckets.end()) continue;
    out.push_back(Group{id, json::get_text(chapter, "title"), it->second});
    buckets.erase(it);  // a chapter listed twice gets one tab
  }
  return out;
}

int CampaignAtlas::choose_tab(const std::vector<Group>& groups, const Json& levels,
                              const Json& progress, int requested, bool already_on_atlas,
                              int showing) {
  if (groups.empty()) return 0;
  int tab = showing;
  // An explicit request wins. Otherwise a player already on the atlas keeps the tab shown, and one
  // arriving gets the first chapter with an unfinished map, or the first tab when all are
  // finished.
  if (requested >= 0) {
    tab = requested;
  } else if (!already_on_atlas) {
    const Json& completed = json::get_array(progress, "completed");
    tab = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
      bool open_map = std::any_of(groups[g].maps.begin(), groups[g].maps.end(), [&](int index) {
        return !contains_text(completed, map_id(levels, index));
      });
      if (open_map) {
        tab = static_cast<int>(g);
        break;
      }
    }
  }
  // A requested or remembered tab may come from a longer list, such as another mode's, so it is
  // brought into range: tab 6 of 4 becomes 3.
  return std::clamp(tab, 0, static_cast<int>(groups.size()) - 1);
}

std::string CampaignAtlas::chapter_title(const Group& group) const {
  // Only the plain numbered title is replaced by the translated caption; any other server title is
  // shown as it came.
  if (plain_server_title(group)) {
    return text::fill(Localization::text("CAPÍTULO %d"), {group.id});
  }
  return group.title;
}

std::string CampaignAtlas::header_title(std::string_view mode) {
  if (mode == ModeCatalog::DELIVERY_WINDOW) return "Janela de Entrega";
  if (mode == ModeCatalog::ONESHOT) return "Desafios OneShot";
  return "Campanha Velmor";
}

std::string CampaignAtlas::header_subtitle(std::string_view mode) const {
  return mode == ModeCatalog::DELIVERY_WINDOW && !server_chapters() ? "DESAFIO PILOTO" : "";
}

bool CampaignAtlas::shows_tabs(std::string_view mode) const {
  // The same condition as in header_subtitle(): the delivery window without server chapters shows
  // its subtitle instead of tabs.
  return !(mode == ModeCatalog::DELIVERY_WINDOW && !server_chapters());
}

float CampaignAtlas::tab_min_width(const Context& c) {
  // Zero sets no minimum, so the tabs can shrink to fit a narrow touch browser. The same test
  // selects the short captions in tabs().
  if (c.browser_touch && c.layout_width < 480) return 0;
  if (c.layout_width >= 700) return 162;
  return c.layout_width >= 430 ? 132 : 118;
}

std::vector<CampaignAtlas::Tab> CampaignAtlas::tabs(const std::vector<Group>& groups, int selected,
                                                    const Context& c) const {
  const bool compact_web = c.browser_touch && c.layout_width < 480;
  const bool oneshot = c.mode == ModeCatalog::ONESHOT;
  std::vector<Tab> out;
  for (size_t p = 0; p < groups.size(); ++p) {
    const Group& group = groups[p];
    std::string full;
    if (server_chapters()) {
      full = chapter_title(group);
    } else if (oneshot) {
      full = Localization::text("OneShot");
    } else {
      // Without server chapters group ids also count from 1, so this number agrees with the
      // group.id used in the short caption.
      full = text::fill(Localization::text("CAPÍTULO %d"), {static_cast<int64_t>(p) + 1});
    }
    Tab tab;
    tab.chapter_id = group.id;
    tab.tooltip = full;
    tab.selected = static_cast<int>(p) == selected;
    // Only a numbered chapter can be shortened without losing its meaning, so a server chapter
    // with a title of its own keeps it. The tooltip holds the full text in either case.
    if (compact_web && !oneshot && (!server_chapters() || plain_server_title(group))) {
      tab.caption = ShownText::as_is(text::fill(Localization::text("CAP. %d"), {group.id}));
    } else {
      tab.caption = ShownText::as_is(full);
      // Server titles can have any length, so only they may be cut with an ellipsis.
      tab.ellipsis = server_chapters();
    }
    out.push_back(std::move(tab));
  }
  return out;
}

CampaignAtlas::Summary CampaignAtlas::summary(const Json& levels, const std::vector<Group>& groups,
                                              int tab, const Context& c) const {
  Summary s;
  // A tab outside the groups, including any tab when there are none, gives the default summary.
  // The uses of `tab` below rely on this test.
  if (tab < 0 || tab >= static_cast<int>(groups.size())) return s;
  const Group& group = groups[static_cast<size_t>(tab)];
  const Json& completed = json::get_array(c.progress, "completed");
  const Json& best_scores = json::get_object(c.progress, "best_scores");
  int64_t score = 0, stars = 0;
  for (int index : group.maps) {
    std::string id = map_id(levels, index);
    // Score and stars count only for completed maps; a best score recorded for an unfinished one
    // is left out.
    if (!contains_text(completed, id)) continue;
    ++s.done;
    score += json::get_int(best_scores, id, 0);
    stars += map_stars(level_at(levels, index), id, c.progress);
  }
  s.count = static_cast<int>(group.maps.size());

  if (server_chapters()) {
    s.caption = ShownText::as_is(chapter_title(group));
  } else if (c.mode == ModeCatalog::ONESHOT) {
    // Counts every map of the mode, not just this group's, so the number can be larger than
    // s.count.
    int64_t maps = static_cast<int64_t>(mode_indices(levels, c.mode).size());
    s.caption = ShownText::as_is(
        text::fill(Localization::plural("%d DESAFIOS · UM IR POR MAPA", maps), {maps}));
  } else if (c.mode == ModeCatalog::DELIVERY_WINDOW) {
    s.caption = ShownText::key("B RECEBE EM HORÁRIOS FIXOS");
  } else {
    // The first map's district stands for the whole chapter. An empty group gives -1, for which
    // level_at() returns an empty object.
    int first = group.maps.empty() ? -1 : group.maps.front();
    std::string district = district_of(level_at(levels, first), map_id(levels, first));
    s.caption = ShownText::as_is(
        text::fill(Localization::text("CAPÍTULO %d · %s"),
                   {static_cast<int64_t>(tab) + 1, text::to_upper(Localization::text(district))}));
  }
  // Five stars are possible on each map, so 8 maps show a total of 40.
  s.line = text::fill(Localization::text("%d/%d entregas   ·   %d pts   ·   ★ %d/%d"),
                      {static_cast<int64_t>(s.done), static_cast<int64_t>(s.count), score, stars,
                       static_cast<int64_t>(5) * s.count});
  // The limit of 3 is the size of THEME_LINES; adding a line there needs a change here as well.
  if (!server_chapters() && c.mode == ModeCatalog::CLASSIC && tab < 3 && c.layout_height >= 500) {
    s.theme_line = std::string(THEME_LINES[static_cast<size_t>(tab)]);
  }
  return s;
}

std::vector<CampaignAtlas::Card> CampaignAtlas::cards(const Json& levels, const Group& group,
                                                      const Context& c) const {
  const std::vector<int64_t> indices = mode_indices(levels, c.mode);
  const Json& completed = json::get_array(c.progress, "completed");
  const Json& best_scores = json::get_object(c.progress, "best_scores");
  const bool replay = c.mode == ModeCatalog::CLASSIC || server_chapters();
  std::vector<Card> out;
  for (int index : group.maps) {
    auto at = std::find(indices.begin(), indices.end(), index);
    // The position is counted over the whole mode, not the chapter, so card numbers run on from
    // one tab to the next and level_available() sees the map in its full sequence.
    int64_t position = at - indices.begin();
    const Json& level = level_at(levels, index);
    Card card;
    card.index = index;
    card.number = static_cast<int>(position) + 1;
    card.id = map_id(levels, index);
    card.completed = contains_text(completed, card.id);
    // Without a `granted` callback no map counts as granted.
    bool granted = c.granted && c.granted(index, c.mode);
    card.open =
        PlayerAccess::level_available(levels, indices, position, completed, granted, replay);
    card.stars = map_stars(level, card.id, c.progress);
    card.best_score = json::get_int(best_scores, card.id, 0);
    // The line is composed, so its status word is translated before it goes in.
    const char* status = card.completed ? "CONCLUÍDA" : card.open ? "DISPONÍVEL" : "BLOQUEADA";
    card.status_line = text::fill("%02d", {static_cast<int64_t>(card.number)}) + "  /  " +
                       Localization::text(status);
    card.art = card_art(card.id, c.art_exists);
    card.name = ShownText::key(json::get_text(level, "name", "Entrega"));
    card.detail = Localization::text(json::get_text(level, "difficulty", "Normal")) + "  ·  " +
                  std::to_string(json::get_int(level, "rows", 5)) + " × " +
                  std::to_string(json::get_int(level, "cols", 5));
    // card.stars and card.best_score are filled for every map, but the line that shows them is
    // made only for a completed one.
    if (card.completed) {
      card.stars_line =
          star_symbols(card.stars) + "  ·  " + std::to_string(card.best_score) + " pts";
    }
    // A card carries either a play button or a locked text, never both. Completion alone doesn't
    // bring the button: the map must also be open.
    if (card.open) {
      card.play = card.completed ? Button{"REJOGAR", "soft"} : Button{"VER ENTREGA", "primary"};
    } else {
      card.locked_text = "Conclua a entrega anterior.";
    }
    card.edit = c.developer && c.atelier;
    out.push_back(std::move(card));
  }
  return out;
}

int CampaignAtlas::grid_columns(std::string_view mode, float layout_width) {
  if (mode == ModeCatalog::DELIVERY_WINDOW) return 1;
  if (layout_width >= 1180) return 3;
  return layout_width >= 720 ? 2 : 1;
}

float CampaignAtlas::card_art_height(float layout_width, int columns) {
  // Raised to 1 because the width below is divided by it.
  columns = std::max(1, columns);
  // Takes the margins and the 12 between neighbouring columns off the layout width before sharing
  // out the rest.
  float w = (layout_width - 2 * side_margin(layout_width) - 16 - (columns - 1) * 12.0f) /
                static_cast<float>(columns) -
            26;
  // Keeps a 600 to 320 shape within limits: a width of 300 gives 160, while 150 would give 80 and
  // is raised to 92.
  return std::clamp(w * 320.0f / 600.0f, 92.0f, 220.0f);
}

std::string CampaignAtlas::card_art(std::string_view map_id,
                                    const std::function<bool(const std::string&)>& exists) {
  if (map_id.empty() || text::trim(map_id) != map_id) return {};
  // The id becomes a file name, so one with a slash, a backslash or another listed character gets
  // no art. An id can't add a directory to the path this way.
  if (map_id.find_first_of(FORBIDDEN_IN_FILE_NAMES) != std::string_view::npos) return {};
  std::string path = std::string(CAMPAIGN_CARD_ART) + std::string(map_id) + ".webp";
  // A given `exists` replaces the package lookup entirely. A missing file gives "" rather than a
  // path that can't be loaded.
  bool there = exists ? exists(path) : find_packaged_file(path).has_value();
  return there ? path : std::string();
}

int CampaignAtlas::stars_for_score(int64_t score, int64_t target) {
  return VelmorSession::stars_for_score(score, target);
}

int CampaignAtlas::map_stars(const Json& level, const std::string& id, const Json& progress) {
  const Json& recorded = json::get_object(progress, "best_stars");
  auto it = recorded.find(id);
  int64_t stars = 0;
  // A recorded star count wins over the score. Only when it is absent or not readable as an
  // integer are the stars worked out from the best score, against the level's initial_score or
  // 1000.
  if (it != recorded.end() && json::as_int(*it)) {
    stars = *json::as_int(*it);
  } else {
    stars = stars_for_score(json::get_int(json::get_object(progress, "best_scores"), id, 0),
                            json::get_int(level, "initial_score", 1000));
  }
  // Clamped while still 64 bits wide, so a huge recorded number can't wrap in the conversion to
  // int.
  return static_cast<int>(std::clamp<int64_t>(stars, 0, 5));
}

int CampaignAtlas::current_tab(const Json& levels, std::string_view mode, int active_chapter,
                               int selected_season_index) const {
  if (!server_chapters()) return selected_season_index;
  std::vector<Group> now = groups(levels, mode);
  for (size_t p = 0; p < now.size(); ++p) {
    // active_chapter is a chapter id, while the result is a position among the tabs: with ids 3
    // and 7, chapter 7 is tab 1. If no tab has that id, the season index is returned as it is.
    if (now[p].id == active_chapter) return static_cast<int>(p);
  }
  return selected_season_index;
}

int CampaignAtlas::chapter_for_level(const Json& levels, std::string_view mode, int index,
                                     int active_chapter, int selected_season_index) const {
  if (server_chapters()) {
    std::vector<Group> now = groups(levels, mode);
    for (size_t p = 0; p < now.size(); ++p) {
      // Searches the groups themselves, since server chapters can have any size and no division
      // would find the tab. A map in none of them leaves the current tab.
      if (std::find(now[p].maps.begin(), now[p].maps.end(), index) != now[p].maps.end()) {
        return static_cast<int>(p);
      }
    }
    return current_tab(levels, mode, active_chapter, selected_season_index);
  }
  if (mode == ModeCatalog::ONESHOT || mode == ModeCatalog::DELIVERY_WINDOW) return 0;
  // A negative index counts as 0, so the result is never below the first chapter.
  return std::max(0, index) / CAMPAIGN_CHAPTER_SIZE;
}

}  // namespace velmor

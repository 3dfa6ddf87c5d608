#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"
#include "presentation/ui/shown_text.h"

namespace velmor {

// The campaign atlas decided without any control: the maps of a map mode cut into chapters
// (fixed chapters of six, or the server's chapters), which tab opens, the chapter's sums, and
// what each map card says and offers.
class CampaignAtlas {
 public:
  static constexpr int CAMPAIGN_CHAPTER_SIZE = 6;
  static constexpr std::string_view CAMPAIGN_CARD_ART = "assets/brand/campaign_cards/";
  static constexpr std::string_view TEST_MAP_PREFIX = "cidade_teste_";

  struct Group {
    int64_t id = 0;
    std::string title;      // server chapters only
    std::vector<int> maps;  // level indices in display order
  };

  struct Tab {
    int64_t chapter_id = 0;
    ShownText caption;
    std::string tooltip;  // the full title, as shown
    bool selected = false;
    bool ellipsis = false;  // a server title cut when it does not fit
    std::string name() const { return "AtlasChapter" + std::to_string(chapter_id); }
  };

  struct Summary {
    ShownText caption;
    std::string line;        // filled
    std::string theme_line;  // key, or ""
    int done = 0;
    int count = 0;
  };

  struct Button {
    std::string caption;  // key
    std::string kind;     // kit button kind
  };

  struct Card {
    int index = 0;   // into the level list
    int number = 0;  // position in the whole mode + 1
    std::string id;
    bool completed = false;
    bool open = false;
    int stars = 0;
    int64_t best_score = 0;
    std::string status_line;  // composed of translated pieces, shown as it is
    std::string art;          // packaged picture, or ""
    ShownText name;
    std::string detail;      // translated difficulty and the size
    std::string stars_line;  // only when completed
    Button play;             // empty caption when locked
    std::string locked_text;
    bool edit = false;  // the "EDITAR NO ATELIÊ" button
  };

  // What the atlas reads besides the level list.
  struct Context {
    std::string mode = "classic";
    Json progress = Json::object();  // {"completed", "best_scores", "best_stars"}
    std::function<bool(int, const std::string&)> granted;  // unset: nothing granted
    bool developer = false;
    bool atelier = true;
    float layout_width = 1280;
    float layout_height = 800;
    bool browser_touch = false;
    // Whether a packaged picture exists; unset: look in the package.
    std::function<bool(const std::string&)> art_exists;
  };

  CampaignAtlas() = default;
  // A deep copy of the server's chapters; an empty list means fixed chapters.
  void set_chapters(const Json& chapters);
  bool server_chapters() const { return !_chapters.empty(); }
  const Json& chapters() const { return _chapters; }

  std::vector<Group> groups(const Json& levels, std::string_view mode) const;

  // The tab to show: a requested one (clamped), else on arrival the first chapter with a map not
  // completed (the first when all are), else the tab showing.
  static int choose_tab(const std::vector<Group>& groups, const Json& levels, const Json& progress,
                        int requested, bool already_on_atlas, int showing);

  // Titles as the atlas shows them.
  std::string chapter_title(const Group& group) const;
  static std::string header_title(std::string_view mode);
  std::string header_subtitle(std::string_view mode) const;
  bool shows_tabs(std::string_view mode) const;
  std::vector<Tab> tabs(const std::vector<Group>& groups, int selected, const Context& c) const;
  // The minimum tab width; 0 when the tabs share the row (compact touch pages).
  static float tab_min_width(const Context& c);
  Summary summary(const Json& levels, const std::vector<Group>& groups, int tab,
                  const Context& c) const;
  std::vector<Card> cards(const Json& levels, const Group& group, const Context& c) const;

  static int grid_columns(std::string_view mode, float layout_width);
  static float side_margin(float layout_width) { return layout_width < 700 ? 18 : 42; }
  static float card_art_height(float layout_width, int columns);
  // The card picture of a map id, or "" when the id is not a plain file name or there is no
  // picture.
  static std::string card_art(std::string_view map_id,
                              const std::function<bool(const std::string&)>& exists = {});
  static int stars_for_score(int64_t score, int64_t target);
  // The stars a map shows: recorded ones, else derived from its best score; 0..5.
  static int map_stars(const Json& level, const std::string& id, const Json& progress);

  // Tab positions to reopen on (the shell and the layout rebuild ask).
  int current_tab(const Json& levels, std::string_view mode, int active_chapter,
                  int selected_season_index) const;
  int chapter_for_level(const Json& levels, std::string_view mode, int index, int active_chapter,
                        int selected_season_index) const;

 private:
  Json _chapters = Json::array();
};

}  // namespace velmor

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/json_util.h"

namespace velmor {

class CompetitionFilterDialog;
class CompetitionPage;

namespace ui {
class VBoxContainer;
}

// The leaderboards of the competition screen: the boards page with its local, official and
// demo views (or one weekly route's board), its filter dialog, and another player's public card.
// It reads only the held snapshot and its own view state; every request leaves as an action.
class CompetitionRankingPage {
 public:
  // Not PAGE_SIZE: the web C library defines that name as a macro.
  static constexpr int64_t ROWS_PER_PAGE = 20;

  explicit CompetitionRankingPage(CompetitionPage& page);
  ~CompetitionRankingPage();

  void build_boards();
  void build_public_player();
  void close_filters();
  bool filters_open() const;
  void open_filters();
  void size_filter_dialog();
  CompetitionFilterDialog& filters() { return *_filters; }

  bool official() const { return _official; }
  void set_official(bool on) { _official = on; }
  const std::string& local_mode() const { return _local_mode; }

  // ---- rules
  // A standings row's value for a metric ("4.44 s" for 37 ticks of time; "—" without ticks).
  static std::string metric_value(const Json& row, const std::string& metric);
  static std::string metric_key(const std::string& metric);
  static std::string tie_key(const std::string& metric, bool weekly);
  static std::string period_key(const std::string& period);
  // The offset of the page that holds a rank (0 for none).
  static int64_t page_of(int64_t rank);
  // Whether the own rank lies off the page at `offset`.
  static bool rank_off_page(int64_t rank, int64_t offset);

 private:
  void build_local();
  void build_rankings(bool demo);
  void rankings_header(ui::VBoxContainer& card, bool demo, bool weekly, bool available);
  void rankings_rows(ui::VBoxContainer& card, bool demo, bool loaded);

  CompetitionPage& _page;
  std::unique_ptr<CompetitionFilterDialog> _filters;
  bool _official = false;
  std::string _local_mode;
};

}  // namespace velmor

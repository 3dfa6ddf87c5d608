#pragma once
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "presentation/menu/campaign_atlas.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class ScreenNavigation;

namespace ui {
class Button;
class Control;
}  // namespace ui

// The game UI's selection part: the campaign atlas ("selection") of the three map modes, one
// chapter at a time behind a row of chapter tabs, with the chapter's sums and a card per map.
// Choosing a map only reports it (`level_selected`); the shell checks access again. The way
// back leads to the mode screen through `screens`.
class GameUiSelection final : public ScreenPart {
 public:
  static constexpr int CAMPAIGN_CHAPTER_SIZE = CampaignAtlas::CAMPAIGN_CHAPTER_SIZE;
  static constexpr const char* EMPTY_TEXT = "Ainda não há rotas disponíveis.";

  GameUiSelection(GameUiContext& context, ScreenNavigation& screens);

  void set_campaign_chapters(const Json& chapters) { _atlas.set_chapters(chapters); }
  // requested_season: a tab position, or negative for the automatic choice.
  void show_selection(const Json& progress = Json::object(), int requested_season = -1);
  int campaign_current_tab() const;
  int campaign_chapter_for_level(int index) const;

  const CampaignAtlas& atlas() const { return _atlas; }
  int active_atlas_chapter() const { return static_cast<int>(_active_atlas_chapter); }

  // ---- the part: the atlas is built again for a new size
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  void show_empty_atlas();
  // The width the title, the tabs and the way back take side by side.
  float head_width(const std::string& mode, const std::vector<CampaignAtlas::Group>& groups,
                   const CampaignAtlas::Context& context, const ui::Button& back) const;
  void add_atlas_tabs(ui::Control& parent, const std::vector<CampaignAtlas::Group>& groups,
                      const CampaignAtlas::Context& context);
  void add_map_card(ui::Control& grid, const CampaignAtlas::Card& card, float art_height);
  CampaignAtlas::Context atlas_context(const Json& progress) const;

  GameUiContext& _ctx;
  ScreenNavigation& _screens;
  CampaignAtlas _atlas;
  Json _selection_progress = Json::object();
  int64_t _active_atlas_chapter = 0;
};

}  // namespace velmor

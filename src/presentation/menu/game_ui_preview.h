#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "presentation/menu/map_briefing.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class PhaseTipCards;

namespace ui {
class Button;
class Control;
class PanelContainer;
}  // namespace ui

// The game UI's preview part: the map briefing ("preview") over the map's board, with the
// route's identity and numbers on one panel and its introduction and actions on the other.
// While the shell still builds the board the briefing covers it with the menu art and waits
// ("preparing") until `reveal_prepared_preview`. A map with tips opens them through `tips`.
class GameUiPreview final : public ScreenPart {
 public:
  static constexpr const char* TIPS_BUTTON = "PhaseTipHelp";

  GameUiPreview(GameUiContext& context, PhaseTipCards& tips);

  void show_preview(const Json& level, int index, bool preparing = false);
  void reveal_prepared_preview();

  bool preview_preparing() const { return _preview_preparing; }
  const Json& preview_level() const { return _preview_level; }

  // ---- the part: the briefing is built again for a new size
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  // One chip: a small sunken panel with the caption above the value.
  ui::PanelContainer* _toy_preview_chip(ui::Control& parent, const std::string& caption,
                                        const ShownText& value, bool compact = false);
  // The panel of one side of the board and the control its content goes into.
  std::pair<ui::PanelContainer*, ui::Control*> add_briefing_panel(const MapBriefing::Layout& layout,
                                                                  bool actions);
  ui::PanelContainer* add_info_panel(const MapBriefing::Layout& layout);
  ui::PanelContainer* add_actions_panel(const MapBriefing::Layout& layout, bool has_tips);

  GameUiContext& _ctx;
  PhaseTipCards& _tips;
  Json _preview_level = Json::object();
  bool _preview_shown = false;
  bool _preview_preparing = false;
  NodeRef<ui::Button> _preview_plan_button;
  std::string _preview_plan_caption;
};

}  // namespace velmor

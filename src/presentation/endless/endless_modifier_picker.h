#pragma once
// The reinforcement picker: the full-screen overlay of the endless screen's reward state, with
// the run's three reinforcement offers as large buttons on a centred card; the player's choice
// leaves it only as `selected`. Above 560 px of width the three stand in a row, below it in a
// column. It also names each reinforcement for the screen's other texts (`title`).

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "presentation/endless/endless_reward_picker.h"

namespace velmor {

class TouchScroll;
namespace ui {
class Button;
class GridContainer;
class Label;
class PanelContainer;
class ScrollContainer;
}  // namespace ui

class ModifierPicker : public EndlessRewardPicker {
 public:
  static constexpr std::string_view NODE_NAME = "ModifierPicker";
  static constexpr Color BACKDROP{0.04f, 0.08f, 0.09f, 0.94f};
  static constexpr float ROW_FROM = 560;
  static constexpr float COLUMN_CARD = 370;
  static constexpr float ROW_CARD = 710;
  static constexpr float MIN_CARD = 120;
  static constexpr float CHOICE_HEIGHT = 64;

  ModifierPicker();
  ~ModifierPicker() override;

  void offer(const std::vector<std::string>& ids, int district, bool continuous) override;
  void select_index(int index) override;

  // The translation key of a reinforcement's name; "" for any other id.
  static std::string title(const std::string& id);
  // The card's least width for an overlay of that width, and whether the choices stand in a row.
  static float card_width(float overlay_width);
  static bool in_row(float overlay_width) { return overlay_width >= ROW_FROM; }

  // ---- what it shows (tests, tools)
  const std::vector<std::string>& offered() const { return _ids; }
  ui::Label* heading() const { return _title; }
  ui::PanelContainer* card() const { return _card; }
  ui::GridContainer* choices() const { return _choices; }
  ui::Button* choice(int index) const;
  ui::Label* headline(int index) const;
  ui::Label* detail(int index) const;
  ui::ScrollContainer* scroll() const;

 protected:
  void resized_hook() override;

 private:
  struct Choice {
    ui::Button* button = nullptr;
    ui::Control* content = nullptr;
    ui::Label* headline = nullptr;
    ui::Label* detail = nullptr;
  };
  void build();
  void apply_layout();
  void fit_choice(Choice& choice);

  std::vector<std::string> _ids;
  TouchScroll* _scroll = nullptr;
  ui::PanelContainer* _card = nullptr;
  ui::Label* _title = nullptr;
  ui::GridContainer* _choices = nullptr;
  std::vector<Choice> _buttons;
};

}  // namespace velmor

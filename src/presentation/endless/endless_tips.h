#pragma once
// The endless help overlay: a card for each thing on the road, each with a small 3D picture of
// its model, over a dimmed backdrop that takes every pointer event. Every number in its texts
// comes from the run's rule constants. The screen configures it, shows it, and frees it when it
// reports `closed`.

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace velmor {

class TouchScroll;
namespace ui {
class Button;
class MarginContainer;
class VBoxContainer;
}  // namespace ui

class EndlessTips : public ui::Control {
 public:
  static constexpr std::string_view NODE_NAME = "EndlessTips";
  static constexpr Color BACKDROP{0.04f, 0.08f, 0.09f, 0.92f};
  static constexpr float CARD_WIDTH = 660;
  static constexpr float LINE_SCROLL = 48;
  static constexpr Color CARD_FILL = Color::from_rgb24(0xFFFAF0);
  static constexpr Color PIN_FILL = Color::from_rgb24(0x21494B);
  static constexpr Color PIN_TEXT = Color::from_rgb24(0xFFE3A4);

  EndlessTips();
  ~EndlessTips() override;

  // Called once, before the overlay enters the screen: the contents are built then.
  void configure(bool continuous, bool fuel_pressure, bool practice);

  // The close button or Escape: the player asked to close.
  Signal<> closed;

  // ---- what it shows (tests and tools)
  // The card names in order ("Delivery", "Parcel", ...).
  std::vector<std::string> card_names() const;
  // The texts of the lines after the cards (the reinforcements or the practice line).
  std::vector<std::string> closing_lines() const;
  std::string guide_text() const;
  // A card's detail text as shown.
  std::string card_detail(const std::string& card) const;
  float side_margin() const;
  TouchScroll* scroll() const { return _scroll; }
  ui::Button* close_button() const { return _close; }

  std::string theme_type() const override { return "EndlessTips"; }
  void resized_hook() override;

 protected:
  void enter_tree() override;
  void input(const InputEvent& event) override;

 private:
  void build();
  void add_card(const std::string& name, const std::string& title, const std::string& detail,
                std::unique_ptr<ui::Control> picture);
  void apply_margins();

  bool _continuous = false;
  bool _fuel_pressure = false;
  bool _practice = false;
  bool _built = false;
  ui::MarginContainer* _frame = nullptr;
  TouchScroll* _scroll = nullptr;
  ui::VBoxContainer* _list = nullptr;
  ui::Button* _close = nullptr;
  std::vector<std::string> _closing_lines;
  std::string _guide;
};

}  // namespace velmor

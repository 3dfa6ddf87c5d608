#pragma once
// The controls of the endless screen and how each window shape arranges them: the header (back,
// title, pause), the stage (the map area, the drive pad, the shade with its card), the status,
// details and feedback rows of HUD lines, and the three cards the shade carries (chooser, pause,
// result). It builds and places; the screen decides what they say and when they show.

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace velmor {

class EndlessMapArea;
class TouchScroll;
namespace ui {
class Button;
class BoxContainer;
class ColorRect;
class GridContainer;
class HBoxContainer;
class Label;
class MarginContainer;
class PanelContainer;
class VBoxContainer;
}  // namespace ui

class EndlessPilotView {
 public:
  // The window's shape: the pad and the direction grid follow it.
  enum class Shape { LANDSCAPE, SQUARE, PORTRAIT };
  static Shape shape_of(ui::Vec2 window);

  static constexpr float SAFE_MARGIN = 10;
  static constexpr float MIN_BUTTON_WIDTH = 41;
  static constexpr Color BACKGROUND = Color::from_rgb24(0x0C2128);
  static constexpr Color SHADE{0.031f, 0.086f, 0.102f, 0.93f};
  static constexpr Color LINE = Color::from_rgb24(0xFFF4DD);
  static constexpr Color LINE_SOFT = Color::from_rgb24(0xB9D3CF);
  static constexpr Color WARNING = Color::from_rgb24(0xFF8A7A);

  struct Handlers {
    std::function<void()> back, pause, undo, go;
    std::function<void(glm::ivec2)> direction;
    std::function<void()> start, choose_tips, free_practice, circuit_preview;
    std::function<void()> pause_tips, resume, home;
    std::function<void()> retry, challenge, share;
  };

  EndlessPilotView(ui::Control& screen, Handlers handlers);

  // Builds every control once (the map area first, so the board lives as long as the screen).
  void build();
  // Places the controls for the window (and the map axis for the rows and the hint line).
  void apply_layout(ui::Vec2 window, bool horizontal_axis, bool hint_follows_axis);
  // Moves the safe margins (each side), for the screen and the overlays.
  void set_safe_margins(float left, float top, float right, float bottom);
  Shape shape() const { return _shape; }

  // ---- the parts
  EndlessMapArea* map = nullptr;
  ui::Control* overlay_layer = nullptr;  // over everything inside the safe margins
  ui::Button* back = nullptr;
  ui::Button* pause = nullptr;
  ui::Control* pad = nullptr;
  std::array<ui::Button*, 4> directions{};  // ←, ↑, ↓, →
  ui::Button* undo = nullptr;
  ui::Button* go = nullptr;
  ui::Label* status = nullptr;
  ui::Label* timer = nullptr;
  ui::Label* fuel = nullptr;
  ui::Label* radar = nullptr;
  ui::Label* queue = nullptr;
  ui::Label* hint = nullptr;
  ui::Control* shade = nullptr;
  ui::PanelContainer* card = nullptr;

  struct Chooser {
    ui::VBoxContainer* box = nullptr;
    ui::Label* heading = nullptr;
    ui::Label* route_note = nullptr;
    ui::Button* start = nullptr;
    ui::Button* tips = nullptr;
    ui::Button* free_practice = nullptr;
    ui::Label* free_practice_note = nullptr;
    ui::Button* circuit_preview = nullptr;
  } chooser;
  struct PauseCard {
    ui::VBoxContainer* box = nullptr;
    ui::Button* tips = nullptr;
    ui::Label* rules = nullptr;
    ui::Label* route_note = nullptr;
    ui::Button* resume = nullptr;
    ui::Button* home = nullptr;
  } pause_card;
  struct ResultCard {
    ui::VBoxContainer* box = nullptr;
    ui::Label* title = nullptr;
    ui::Label* score = nullptr;
    ui::Label* deliveries = nullptr;
    ui::Label* event = nullptr;
    ui::Label* record = nullptr;
    ui::Label* scoring = nullptr;
    ui::Button* retry = nullptr;
    ui::Button* challenge = nullptr;
    ui::Button* share = nullptr;
    ui::GridContainer* passes = nullptr;
  } result;

  // Shows one card (the chooser, the pause card or the result card) on the shade, or none.
  enum class Card { NONE, CHOOSER, PAUSE, RESULT };
  void show_card(Card which);
  Card card_shown() const { return _card; }
  // Which HUD lines show: the chooser's status and hint, every line with the drive pad while a
  // run is played (paused and reward included), or none on the result card.
  enum class Lines { CHOOSER, PLAY, NONE };
  void show_lines(Lines which);
  Lines lines_shown() const { return _lines; }
  // A line's text and warning tint; the text is replaced only when it changed.
  static void set_line(ui::Label& line, const std::string& text, bool warning = false,
                       bool tooltip = false);

 private:
  ui::Button* add_button(ui::Control& parent, const std::string& text, const std::string& name,
                         std::string_view kind, std::function<void()> action, float height,
                         float font = 16);
  std::unique_ptr<ui::Label> add_line(const std::string& name, float size, bool bold);
  void build_header(ui::Control& column);
  void build_cards();
  void build_pad();
  void place_lines();
  void style_lines_in_pad(bool in_pad);

  ui::Control& _screen;
  Handlers _handlers;
  Shape _shape = Shape::LANDSCAPE;
  ui::Vec2 _window{0.0f};
  Card _card = Card::NONE;
  Lines _lines = Lines::CHOOSER;
  bool _horizontal_axis = true;
  bool _hint_follows_axis = false;
  ui::MarginContainer* _safe = nullptr;
  ui::MarginContainer* _overlay_margins = nullptr;
  ui::GridContainer* _stage_grid = nullptr;
  ui::Control* _body = nullptr;
  ui::HBoxContainer* _status_row = nullptr;
  ui::GridContainer* _details = nullptr;
  ui::GridContainer* _feedback = nullptr;
  ui::BoxContainer* _pad_holder = nullptr;
  ui::VBoxContainer* _pad_lines = nullptr;
};

}  // namespace velmor

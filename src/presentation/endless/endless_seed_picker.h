#pragma once
// A compact control for choosing the seed of a local endless run: one of three preset seeds, a
// fresh random seed (with a button to draw another), a typed seed, or a seed taken over from a
// leaderboard. It reports every change of the chosen seed, and Enter in the typed field when it
// holds a valid seed.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"

namespace velmor {

namespace ui {
class Button;
class DropDown;
class Label;
class LineEdit;
}  // namespace ui

class EndlessSeedPicker : public ui::VBoxContainer {
 public:
  static constexpr std::array<int64_t, 3> PRESETS = {184273, 527946, 862105};
  // What the drop-down's items beyond the presets carry.
  static constexpr int64_t RANDOM = -1;
  static constexpr int64_t MANUAL = -2;
  static constexpr int64_t SHARED = -3;
  static constexpr int64_t MAX_SEED = 999999999;
  static constexpr int MAX_DIGITS = 9;
  static constexpr int RANDOM_ITEM = 3;
  static constexpr int MANUAL_ITEM = 4;
  static constexpr int SHARED_ITEM = 5;

  // Draws a whole number from lo to hi, both included.
  using Draw = std::function<int64_t(int64_t lo, int64_t hi)>;

  EndlessSeedPicker();
  ~EndlessSeedPicker() override;

  // The chosen seed; 0 while the typed text is not a seed.
  int64_t value() const;
  // Offers a leaderboard's seed as the shared item, without selecting it (1 to MAX_SEED only).
  void set_shared_seed(int64_t seed);
  // Offers it and selects it.
  void select_shared_seed(int64_t seed);
  bool uses_shared_seed() const;
  // Shows a seed chosen earlier: as the random choice, or as its preset, or typed.
  void set_practice_seed(int64_t seed, bool random_choice);

  // A random seed other than `previous`: 1 to MAX_SEED - 1 drawn uniformly, moved up by one
  // from `previous` on when previous is above 0. The game's own generator, never seeded by it,
  // unless a draw is given.
  static int64_t different_random(int64_t previous, const Draw& draw = {});
  // The seed of a typed text: 0 unless, without the blanks around it, it is digits only.
  static int64_t typed_seed(const std::string& text);
  // Replaces how random seeds are drawn (tests).
  void set_draw(Draw draw) { _draw = std::move(draw); }

  // Every change of the chosen seed (0 for an invalid typed seed).
  Signal<int64_t> seed_changed;
  // Enter in the typed field while it holds a valid seed.
  Signal<> submitted;

  // ---- the controls (tests, tools, the screen that places the picker)
  ui::Label* heading() const { return _heading; }
  ui::DropDown* choice() const { return _choice; }
  ui::LineEdit* seed_field() const { return _input; }
  ui::Button* reroll() const { return _reroll; }
  ui::Label* error_line() const { return _error; }
  int64_t random_seed() const { return _random_seed; }
  int64_t shared_seed() const { return _shared_seed; }
  // What item `index` carries: a preset seed or one of the markers.
  int64_t item_value(int index) const;
  // Selects an item as the player does in the drop-down (the random item draws a seed).
  void choose_item(int index);
  void press_reroll();

 private:
  void sync();
  void fill_items(bool with_shared);

  ui::Label* _heading = nullptr;
  ui::DropDown* _choice = nullptr;
  ui::LineEdit* _input = nullptr;
  ui::Button* _reroll = nullptr;
  ui::Label* _error = nullptr;
  int64_t _random_seed = 0;
  int64_t _shared_seed = 0;
  Draw _draw;
};

}  // namespace velmor

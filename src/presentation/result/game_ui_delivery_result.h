#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "presentation/result/game_ui_delivery_result_model.h"

namespace velmor {

class VelmorSession;

namespace ui {
class Button;
class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace ui

// The card the result screen shows when a map attempt ends: whether the delivery arrived and
// why the attempt ended, the official score with its stars, the five star criteria, the
// delivery statistics and merit factors, the leaderboard status line and the buttons that lead
// on. It reads the finished session once, in `build`, and reports every choice as a
// notification; after that only the status line changes.
//
// The control fills the screen and centres the panel "DeliveryResultCard" in it; a card taller
// than the screen scrolls.
class DeliveryResult : public ui::Control {
 public:
  // The host's button maker (parent, text, kind, callback, font size, minimum height, side
  // margin): it adds a kit button that plays the click sound before the callback.
  using ButtonFactory =
      std::function<ui::Button*(ui::Control&, const std::string&, std::string_view,
                                std::function<void()>, float, float, float)>;

  static constexpr const char* CARD_NAME = "DeliveryResultCard";
  static constexpr const char* STATUS_NAME = "RankedMapStatus";

  explicit DeliveryResult(std::string name = "DeliveryResult");

  // Builds the whole card once. `viewport` is the screen's layout size; `short_wide` the
  // host's short-landscape flag; `replay_available` offers the review; a headless run offers
  // no share button. Without a factory the kit's plain buttons are used.
  void build(bool won, const std::string& reason, const VelmorSession& session, ui::Vec2 viewport,
             bool short_wide, bool replay_available, const ButtonFactory& button_factory,
             bool headless = false);
  void build(const DeliveryResultModel& model, const ButtonFactory& button_factory);

  // The status line's text; the line shows exactly when the text is not empty. With `key` the
  // text is a translation key the line translates (and translates again after a change of
  // language).
  void set_rank_status(const std::string& message, bool key = false);

  const DeliveryResultModel& model() const { return _model; }
  ui::PanelContainer* card() const { return _card; }
  ui::Label* rank_status() const { return _rank_status; }
  ui::Button* button(DeliveryResultAction action) const;

  Signal<> next_requested;
  Signal<> retry_requested;
  Signal<> map_requested;
  Signal<> replay_requested;
  Signal<> share_result_requested;

 private:
  ui::Label* add_line(ui::Control& parent, const DeliveryResultModel::Line& line);
  void add_score_band(ui::Control& parent);
  void add_details(ui::Control& parent);
  void add_buttons(ui::Control& parent, const ButtonFactory& factory);
  ui::Button* add_button(ui::Control& parent, const DeliveryResultModel::Button& button,
                         const ButtonFactory& factory);
  void emit_action(DeliveryResultAction action);
  void tighten(ui::Button& button);
  void fit_row(ui::HBoxContainer& row, const std::vector<DeliveryResultModel::Button>& buttons);

  DeliveryResultModel _model;
  ui::PanelContainer* _card = nullptr;
  ui::Label* _rank_status = nullptr;
  float _column_width = 0;  // the width a column of the card is built for
  std::vector<std::pair<DeliveryResultAction, ui::Button*>> _buttons;
};

}  // namespace velmor

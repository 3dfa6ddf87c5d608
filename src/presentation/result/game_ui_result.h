#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "presentation/play/play_hand_over.h"
#include "presentation/result/game_ui_delivery_result.h"
#include "presentation/result/game_ui_result_replay_layer.h"
#include "presentation/result/game_ui_result_rules.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class ScreenNavigation;
class PhaseTipCards;
class VelmorSession;

namespace ui {
class ConfirmDialog;
class Control;
}  // namespace ui

// The game UI's part for the screens around an attempt:
//   - the extra-order dialog, while the session offers one more IR order for points;
//   - the pause screen ("pause") over the suspended HUD;
//   - the result screen ("result") with the delivery result card;
//   - the replay screen ("collision_replay"), the attempt review's overlay over the hidden
//     result screen.
// The main controller and the attempt review drive them through the operations below; the
// player's choices go out as the context's notifications. The play screen hands over to them
// (PlayHandOver); the pause card opens the options through `screens` and the map's tips
// through `tips`.
class GameUiResult final : public ScreenPart, public PlayHandOver {
 public:
  static constexpr const char* EXTRA_ORDER_DIALOG = "ExtraIrConfirmation";
  static constexpr const char* PAUSE_INFO_BUTTON = "PausePhaseInfo";
  static constexpr const char* PAUSE_HOME_BUTTON = "PauseReturnHome";
  // The backdrops: the pause keeps the HUD visible under it, the result a little darker.
  static constexpr Color PAUSE_BACKDROP{0.02f, 0.07f, 0.08f, 0.55f};
  static constexpr Color RESULT_BACKDROP{0.02f, 0.07f, 0.08f, 0.66f};

  GameUiResult(GameUiContext& context, ScreenNavigation& screens, PhaseTipCards& tips);
  ~GameUiResult() override;

  // ---- pause (the game UI suspends the play HUD first when it comes from the play screen)
  void show_pause();

  // ---- result
  void show_result(bool won, const std::string& reason, VelmorSession& session);
  // The leaderboard status the card shows (a translated text; the known statuses are kept by
  // their key). An empty text hides the line.
  void set_result_rank_status(const std::string& message);
  // The campaign's last delivery made: a notice over the result card says so; its action asks
  // for the maps (menu_requested), its close leaves the card as it was.
  static constexpr const char* CAMPAIGN_COMPLETE_NAME = "CampaignComplete";
  void show_campaign_complete();
  // The status as the card shows it now, and whether it is the confirmed score: the share card
  // asks for the player's rank only then.
  std::string result_rank_status() const { return _result_rank_status.text(); }
  bool result_rank_confirmed() const { return _result_rank_status.confirmed(); }
  // The card on screen (the share card opens over it); null when none.
  DeliveryResult* result_view() const { return _result_view.get(); }
  // Whether the next result card offers the attempt review.
  void set_collision_replay_available(bool available) { _collision_replay_available = available; }
  bool collision_replay_available() const { return _collision_replay_available; }

  // ---- replay screen (the attempt review drives it)
  void show_collision_replay(bool has_order);
  void update_collision_replay(const ReplaySample& sample, double elapsed, double duration,
                               double speed, bool paused);
  void set_collision_replay_following_car(bool active);
  void close_collision_replay();
  AttemptReplayLayer* collision_replay_layer() const { return _collision_replay_layer.get(); }
  // Makes the overlay of the replay screen; unset, the attempt replay overlay.
  std::function<std::unique_ptr<AttemptReplayLayer>()> replay_layer_maker;

  // ---- extra order
  // Opens the extra-order dialog for the session, once while it shows; the HUD's refresh calls
  // it on every update in the phase "ir_continue". The answer reaches the session only while
  // the play screen still shows that session.
  void _show_ir_continue(VelmorSession& session) override;
  ui::ConfirmDialog* ir_continue_dialog() const;

  // The game screen shows: the result screen's session is no longer the one to rebuild.
  void _forget_result_session() override { _result_session = nullptr; }

  // ---- the part: the pause and the result are built again for a new size
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  void _reflow_result();
  // The kit button maker every component built here receives.
  DeliveryResult::ButtonFactory _toy_button_factory();
  void resolve_ir_continue(ui::ConfirmDialog* dialog, VelmorSession* session, bool accept);
  void add_pause_card();

  GameUiContext& _ctx;
  ScreenNavigation& _screens;
  PhaseTipCards& _tips;
  // Extra order.
  NodeRef<ui::ConfirmDialog> _ir_continue_dialog;
  // Result.
  VelmorSession* _result_session = nullptr;
  bool _result_won = false;
  std::string _result_reason;
  ResultRankStatus _result_rank_status;
  NodeRef<DeliveryResult> _result_view;
  bool _collision_replay_available = false;
  // Replay.
  NodeRef<AttemptReplayLayer> _collision_replay_layer;
  ui::Vec2 _collision_replay_origin_size{0.0f};
  std::vector<std::pair<NodeRef<ui::Control>, bool>> _collision_replay_visibility;
};

}  // namespace velmor

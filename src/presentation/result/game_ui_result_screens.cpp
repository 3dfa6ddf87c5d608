// The pause screen and the result screen of the game UI's result part.
#include <cmath>

#include "domain/game_session.h"
#include "domain/phase_tips.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/panel_container.h"
#include "presentation/menu/phase_tip_cards.h"
#include "presentation/result/game_ui_result.h"
#include "presentation/result/game_ui_result_fit.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/screen_navigation.h"
#include "presentation/ui/toy_notice.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The mode name the music is chosen by: the session's, else the record's own text.
std::string mode_text(const VelmorSession& session) {
  std::string_view name = game_mode_name(session.game_mode());
  if (!name.empty()) return std::string(name);
  return json::get_text(session.level(), "game_mode", "classic");
}

// A record without its own number counts from one: level index 4 gives challenge 5.
long long challenge_number(const VelmorSession& session, int level_index) {
  return json::get_int(session.level(), "challenge_number", level_index + 1);
}

}  // namespace

// The three collaborators are held by reference and have to outlive this part.
GameUiResult::GameUiResult(GameUiContext& context, ScreenNavigation& screens, PhaseTipCards& tips)
    : _ctx(context), _screens(screens), _tips(tips) {}

GameUiResult::~GameUiResult() = default;

// ---------------------------------------------------------------- the part

void GameUiResult::screen_switching(std::vector<Control*>& /*kept*/) {}

// True means this part answers for the current screen, even when the size is unchanged and nothing
// is rebuilt; false leaves the other screens to their own parts.
bool GameUiResult::relayout() {
  if (_ctx.screen != "pause" && _ctx.screen != "result") return false;
  if (!_ctx._overlay_size_changed()) return true;
  if (_ctx.screen == "pause")
    show_pause();
  else
    _reflow_result();
  return true;
}

// The factory captures this part, so it must not be called after the part is gone. Cards use it to
// make their buttons without knowing the context.
DeliveryResult::ButtonFactory GameUiResult::_toy_button_factory() {
  return
      [this](Control& parent, const std::string& text, std::string_view kind,
             std::function<void()> callback, float font_size, float min_height, float side_margin) {
        return _ctx._toy_button(parent, text, kind, std::move(callback), font_size, min_height,
                                side_margin);
      };
}

// ---------------------------------------------------------------- pause

void GameUiResult::show_pause() {
  // Without an active session there is no level to choose the music by, and the audio mode is left
  // as it is.
  if (VelmorSession* s = _ctx._active_game_session)
    _ctx._set_audio_mode("pause", json::get_text(s->level(), "id"), mode_text(*s),
                         challenge_number(*s, _ctx.current_level_index));
  // Also the rebuild path of relayout(), so everything here has to bear being run again while the
  // pause already shows. The old screen is cleared before the new card is added to the root.
  _ctx.screen = "pause";
  _ctx._clear_screen(PAUSE_BACKDROP);
  _ctx._use_toy_theme();
  add_pause_card();
  _ctx._animate_screen();
}

void GameUiResult::add_pause_card() {
  const Vec2 viewport = _ctx._layout_viewport_size();
  // Records the size this card was built for; relayout() relies on it to tell whether a rebuild is
  // due. show_result does the same.
  _ctx._overlay_size = viewport;
  const result_rules::PauseCard metrics = result_rules::pause_card(viewport);

  auto* center = _ctx.root->make_child<CenterContainer>("PauseCenter");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* card = center->make_child<PanelContainer>("PauseCard");
  card->add_theme_stylebox_override("panel", Toy::card_box(metrics.radius, metrics.padding));
  // Only the width is fixed; a height of 0 lets the content decide it.
  card->set_custom_minimum_size(Vec2(metrics.width, 0));
  auto* column = card->make_child<VBoxContainer>("PauseColumn");
  column->add_theme_constant_override("separation", metrics.spacing);

  // Without a session an empty record stands in, so the reads below fall back to their defaults,
  // such as "Entrega" for the map name.
  const Json level =
      _ctx._active_game_session ? _ctx._active_game_session->level() : Json::object();
  // Stays empty when the phase has no tips, and the heading receives that empty function. The
  // level is captured by value because the press comes long after this method's local copy is
  // gone.
  std::function<void()> open_tips;
  if (!PhaseTips::cards(level).empty())
    open_tips = [this, level] {
      _ctx._play_ui_click();
      _tips._open_phase_tip_cards(level, false);
    };
  Toy::pause_heading(*column, "Dicas da fase", open_tips, PAUSE_INFO_BUTTON);

  // The compact card, below 460 px of height, leaves the note out to save room for the buttons.
  if (metrics.note) {
    auto* note = column->make_child<PanelContainer>("PauseNote");
    note->add_theme_stylebox_override("panel", Toy::inset_box(18, 14));
    auto* lines = note->make_child<VBoxContainer>("Lines");
    lines->add_theme_constant_override("separation", 2);
    std::string name = json::get_text(level, "name");
    auto* title =
        lines->add_child(Toy::label(name.empty() ? "Entrega" : name, Toy::T_LABEL, Toy::INK, true));
    title->set_name("PauseMapName");
    // Map names are shown as authored; the fallback is a key.
    title->set_auto_translate(name.empty());
    lines->add_child(
        Toy::label("Entrega em pausa. Suas setas ficam na fila.", Toy::T_CAPTION, Toy::INK_SOFT));
  }

  // Widens a button to its share of the row and returns it, so that the name can be set in the
  // same expression.
  auto full = [](Button* b) {
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    return b;
  };
  const float pf = metrics.primary_font, bf = metrics.button_font;
  const float ph = metrics.primary_height, bh = metrics.button_height;
  const float margin = metrics.compact ? 16 : 24;
  // The buttons only announce the choice. Resuming, restarting and leaving are done by whoever
  // listens to the context, and nothing here changes the screen.
  full(_ctx._toy_button(
           *column, "CONTINUAR", "primary", [this] { _ctx.resume_requested.emit(); }, pf, ph,
           margin))
      ->set_name("PauseResume");
  full(_ctx._toy_button(
           *column, "OPÇÕES", "soft", [this] { _screens.show_options(); }, bf, bh, margin))
      ->set_name("PauseOptions");
  full(_ctx._toy_button(
           *column, "REINICIAR ENTREGA", "soft", [this] { _ctx.restart_requested.emit(); }, bf, bh,
           margin))
      ->set_name("PauseRestart");
  // The last two choices share one row, each taking half, with tighter side margins than the
  // full-width buttons above.
  auto* row = column->make_child<HBoxContainer>("PauseLastRow");
  row->add_theme_constant_override("separation", metrics.spacing);
  const float row_margin = metrics.compact ? 8 : 12;
  full(_ctx._toy_button(
           *row, "ESCOLHER MAPA", "soft", [this] { _ctx.menu_requested.emit(); }, bf, bh,
           row_margin))
      ->set_name("PauseChooseMap");
  // Going home asks first: pause_home_requested goes out only from the confirmation's callback,
  // not from this press.
  full(_ctx._toy_button(
           *row, "PAUSE_HOME", "soft",
           [this] {
             if (_ctx.root)
               Toy::confirm_pause_home(*_ctx.root, [this] { _ctx.pause_home_requested.emit(); });
           },
           bf, bh, row_margin))
      ->set_name(PAUSE_HOME_BUTTON);
  // Both halves of the last row stay inside the card in every language.
  const result_fit::Look look{"soft", bf, bh, row_margin};
  // The room is the card without its padding: a 390x844 screen gives a 362 px card and 362 - 2 *
  // 26 = 310 px for the row. If the captions are still wider at the smallest type, the two buttons
  // are stacked.
  if (!result_fit::shrink_row(*row, {look, look}, metrics.width - 2 * metrics.padding))
    result_fit::stack_row(*row, metrics.spacing);
}

// ---------------------------------------------------------------- result

void GameUiResult::show_result(bool won, const std::string& reason, VelmorSession& session) {
  // A new attempt's result starts without a status; a rebuild of the same one keeps it. The
  // session's address alone could be reused by the next attempt, so coming from the game
  // screen counts as a new result too.
  if (&session != _result_session || _ctx.screen == "game") _result_rank_status.clear();
  // These three are what _reflow_result needs to build the same card again. On that path `reason`
  // refers to _result_reason itself, so the member must not be cleared before this assignment. The
  // session is not owned and has to stay alive until _forget_result_session or the next result.
  _result_won = won;
  _result_reason = reason;
  _result_session = &session;
  _ctx._set_audio_mode("result", json::get_text(session.level(), "id"), mode_text(session),
                       challenge_number(session, _ctx.current_level_index));

  // Not to be moved up: the status test at the top still needs to see the screen the player came
  // from.
  _ctx.screen = "result";
  _ctx._clear_screen(RESULT_BACKDROP);
  _ctx._use_toy_theme();

  auto* card = _ctx.root->add_child(std::make_unique<DeliveryResult>());
  // A node reference, so result_view() gives null once the card is freed.
  _result_view = card;
  // The card's choices are passed on as context notifications. A retry leaves as the same
  // restart_requested the pause card sends, and the map choice as the same menu_requested.
  card->next_requested.connect_forever([this] { _ctx.next_requested.emit(); });
  card->retry_requested.connect_forever([this] { _ctx.restart_requested.emit(); });
  card->map_requested.connect_forever([this] { _ctx.menu_requested.emit(); });
  card->replay_requested.connect_forever([this] { _ctx.collision_replay_requested.emit(); });
  card->share_result_requested.connect_forever(
      [this] { _ctx.share_delivery_result_requested.emit(); });

  const Vec2 viewport = _ctx._layout_viewport_size();
  _ctx._overlay_size = viewport;
  const bool short_wide =
      result_rules::result_short_wide(viewport, _ctx._short_touch_landscape(viewport));
  card->build(won, reason, session, viewport, short_wide, _collision_replay_available,
              _toy_button_factory(), _ctx.device().headless());
  // Gives the newly built card the status kept from before. A known status goes in by key, so it
  // is shown in the language now in use; after the clear above the text is empty. The conditional
  // yields a copy, which matters: set() clears the stored key before comparing, and a direct
  // reference to that key would arrive there empty.
  set_result_rank_status(_result_rank_status.key().empty() ? result_rank_status()
                                                           : _result_rank_status.key());
  _ctx._animate_screen();
}

// The status is stored even with no card on screen, and show_result passes it to the next card
// when that is built for the same attempt.
void GameUiResult::set_result_rank_status(const std::string& message) {
  _result_rank_status.set(message);
  if (DeliveryResult* card = _result_view.get()) {
    // The flag tells the card whether it gets a translation key or finished text. The translated
    // text of COMP_SCORE_SENT arrives as that key with true; an unknown sentence arrives unchanged
    // with false.
    const std::string& key = _result_rank_status.key();
    card->set_rank_status(key.empty() ? result_rank_status() : key, !key.empty());
  }
}

void GameUiResult::show_campaign_complete() {
  // Looking the notice up by name keeps a repeated call from stacking a second notice and a second
  // shade.
  if (_ctx.screen != "result" || _ctx.layer().find_child(CAMPAIGN_COMPLETE_NAME)) return;
  // The moment stands apart from the card under it: the result screen dims behind the notice
  // for as long as the notice shows.
  auto* shade =
      _ctx.layer().make_child<ColorRect>(Color(0.02f, 0.08f, 0.1f, 0.55f), "CampaignCompleteShade");
  shade->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The shade is only for looks and lets pointer events through.
  shade->set_mouse_filter(MouseFilter::IGNORE);
  // Held as a reference because the shade may already be freed by the time the notice leaves the
  // tree.
  NodeRef<ColorRect> shade_ref(shade);
  ToyNotice* notice = ToyNotice::open_in(
      _ctx.layer(), CAMPAIGN_COMPLETE_NAME, Localization::text("Campanha concluída!"),
      Localization::text("Você fez a última entrega da campanha: todas as entregas da cidade "
                         "estão feitas. Volte aos mapas para buscar as estrelas que faltam ou "
                         "tente os desafios."),
      Localization::text("VOLTAR AOS MAPAS"));
  notice->set_content(notice->body->text(), true);
  // Tied to the notice leaving the tree rather than to one of its buttons, so the shade goes
  // however the notice ends.
  notice->tree_exiting.connect_forever([shade_ref] {
    if (ColorRect* s = shade_ref.get()) s->queue_free();
  });
  notice->action_button->pressed.connect_forever([this] {
    _ctx._play_ui_click();
    _ctx.menu_requested.emit();
  });
}

void GameUiResult::_reflow_result() {
  // Null before the first result and after the game screen has shown; there is then nothing to
  // rebuild.
  if (!_result_session) return;
  // The same session with the screen still on "result" fails both clearing tests in show_result,
  // so the leaderboard status survives the rebuild.
  show_result(_result_won, _result_reason, *_result_session);
}

}  // namespace velmor

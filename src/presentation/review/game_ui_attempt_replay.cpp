/*
 * Builds the replay overlay once and then refreshes it from the samples it is given. The controls
 * do not act on playback themselves: they emit signals for their owner, and the result comes back
 * through update_frame. That refresh writes the slider without signalling, so playback moving the
 * knob is not mistaken for the player dragging it. Which controls exist and how the top bar is
 * laid out is settled in build.
 */
#include "presentation/review/game_ui_attempt_replay.h"

#include "engine/ui/box_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "presentation/review/attempt_replay_text.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr float BUTTON_HEIGHT = 44;
constexpr float BAR_MARGIN = 12;
// Canvas width below which the top bar uses two rows; exactly 640 still gets one.
constexpr float NARROW_WIDTH = 640;

PanelContainer* bar(Control& parent, const char* name, bool bottom) {
  auto* panel = parent.make_child<PanelContainer>(name);
  panel->add_theme_stylebox_override("panel", VelmorUI::hud_bar_box(18, 10));
  panel->set_anchor(SIDE_LEFT, 0);
  panel->set_anchor(SIDE_RIGHT, 1);
  // Top and bottom share one anchor and one offset, so the bar has no height of its own. It takes
  // that of its content and grows away from its screen edge.
  panel->set_anchor(SIDE_TOP, bottom ? 1.0f : 0.0f);
  panel->set_anchor(SIDE_BOTTOM, bottom ? 1.0f : 0.0f);
  panel->set_offset(SIDE_LEFT, BAR_MARGIN);
  panel->set_offset(SIDE_RIGHT, -BAR_MARGIN);
  panel->set_offset(SIDE_TOP, bottom ? -BAR_MARGIN : BAR_MARGIN);
  panel->set_offset(SIDE_BOTTOM, bottom ? -BAR_MARGIN : BAR_MARGIN);
  panel->set_v_grow_direction(bottom ? GrowDirection::BEGIN : GrowDirection::END);
  return panel;
}

// The timeline in the HUD's colours: a sun fill on a petrol track, a warm-white knob.
void style_timeline(Slider& slider) {
  auto track = VelmorUI::inset_box(5, 0, VelmorUI::PETROL_500);
  auto fill = VelmorUI::inset_box(5, 0, VelmorUI::SUN);
  for (auto* box : {&track, &fill}) {
    (*box)->set_content_margin(SIDE_TOP, 5);
    (*box)->set_content_margin(SIDE_BOTTOM, 5);
  }
  slider.add_theme_stylebox_override("track", track);
  slider.add_theme_stylebox_override("track_fill", fill);
  slider.add_theme_color_override("knob_color", VelmorUI::WARM_WHITE);
  // The same colour as the track, so the knob blends into it while the slider cannot be edited.
  slider.add_theme_color_override("knob_disabled_color", VelmorUI::PETROL_500);
  slider.add_theme_constant_override("knob_radius", 11);
  slider.add_theme_stylebox_override("focus", VelmorUI::focus_ring(14));
}

}  // namespace

void AttemptReplayView::build(bool has_order, const DeliveryResult::ButtonFactory& make,
                              bool allow_follow) {
  // A second call changes nothing, which avoids duplicate bars. Without a button factory the view
  // stays unbuilt, and a later call can still build it.
  if (_built || !make) return;
  _built = true;

  // A narrow screen gives the caption its own line above the two buttons.
  const UiRoot* ui_root = this->ui_root();
  // Decided once, from the canvas size at this moment; with no UI root the wide layout is used.
  const bool narrow = ui_root && ui_root->canvas_size().x < NARROW_WIDTH;
  auto* top = bar(*this, "ReplayTopBar", false);
  // The cast gives both branches the common base type that the conditional expression needs.
  BoxContainer* top_box =
      narrow ? static_cast<BoxContainer*>(top->make_child<VBoxContainer>("ReplayTopRows"))
             : top->make_child<HBoxContainer>("ReplayTopRow");
  top_box->add_theme_constant_override("separation", 10);
  auto* caption = top_box->add_child(
      VelmorUI::hud_label(Localization::text("REPLAY"), 15, VelmorUI::WARM_WHITE, true));
  caption->set_name(CAPTION_NAME);
  // The caption arrives already translated from replay_text::caption, so the label must not
  // translate it again.
  caption->set_auto_translate(false);
  caption->set_autowrap(AutowrapMode::WORD_SMART);
  // Takes the free width, which pushes the buttons to the far end when they share its row.
  caption->set_h_size_flags(SIZE_EXPAND_FILL);
  caption->set_vertical_alignment(VAlign::CENTER);
  _caption = caption;
  Control* buttons = top_box;
  if (narrow) {
    auto* row = top_box->make_child<HBoxContainer>("ReplayTopButtons");
    row->add_theme_constant_override("separation", 10);
    row->set_alignment(BoxAlignment::END);
    buttons = row;
  }
  // Without this button _camera stays empty, and set_following_car returns without doing anything.
  if (allow_follow) {
    Button* camera = make(
        *buttons, "SEGUIR VAN", "soft", [this] { camera_requested.emit(); }, 12, BUTTON_HEIGHT, 14);
    camera->set_name(CAMERA_NAME);
    camera->set_v_size_flags(SIZE_SHRINK_CENTER);
    _camera = camera;
    // Gives the new button the text and tooltip of the overview state, in which a replay opens.
    set_following_car(false);
  }
  Button* back = make(
      *buttons, "VOLTAR", "soft", [this] { closed.emit(); }, 13, BUTTON_HEIGHT, 16);
  back->set_name(CLOSE_NAME);
  back->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto* bottom = bar(*this, "ReplayBottomBar", true);
  auto* rows = bottom->make_child<VBoxContainer>("ReplayRows");
  rows->add_theme_constant_override("separation", 8);
  auto* first = rows->make_child<HBoxContainer>("ReplayTimelineRow");
  first->add_theme_constant_override("separation", 12);
  auto* timeline = first->make_child<Slider>(false, TIMELINE_NAME);
  // The slider works in fractions of the replay, matching replay_text::progress on the way in and
  // the seek position on the way out. The step of 0.001 is 0.06 s in a one-minute replay.
  timeline->set_min(0);
  timeline->set_max(1);
  timeline->set_step(0.001);
  timeline->set_tooltip_text("Arraste para escolher um trecho da tentativa.");
  timeline->set_custom_minimum_size(Vec2(0, 34));
  timeline->set_h_size_flags(SIZE_EXPAND_FILL);
  timeline->set_v_size_flags(SIZE_SHRINK_CENTER);
  style_timeline(*timeline);
  // Passes on changes made by the player; update_frame sets the value without raising this signal.
  timeline->value_changed.connect_forever([this](double value) { seeked.emit(value); });
  _timeline = timeline;
  auto* clock =
      first->add_child(VelmorUI::hud_label("0:00 / 0:00", 13, VelmorUI::WARM_WHITE, true));
  clock->set_name(CLOCK_NAME);
  // Digits are not a text to look up, so translation is off here, as it is for the speed button.
  clock->set_auto_translate(false);
  clock->set_autowrap(AutowrapMode::OFF);
  clock->set_v_size_flags(SIZE_SHRINK_CENTER);
  _clock = clock;

  _timeline_row = first;
  // An attempt where no order ever ran has no road to play: the bar says so instead of showing
  // an empty 0:00 timeline.
  auto* empty = rows->add_child(
      VelmorUI::hud_label("Nenhuma ordem foi dada nesta tentativa: não há trajeto para rever.", 14,
                          VelmorUI::WARM_WHITE, true));
  empty->set_name(NO_ORDERS_NAME);
  empty->set_autowrap(AutowrapMode::WORD_SMART);
  empty->set_horizontal_alignment(HAlign::CENTER);
  // Hidden until update_frame finds that there is nothing to play.
  empty->set_visible(false);
  _no_orders = empty;
  // Kept for update_frame, whose arguments do not tell whether an order ran.
  _has_order = has_order;

  auto* second = rows->make_child<HBoxContainer>("ReplayButtonRow");
  _button_row = second;
  second->add_theme_constant_override("separation", 10);
  second->set_alignment(BoxAlignment::CENTER);
  Button* play = make(
      *second, "PAUSAR", "primary", [this] { pause_requested.emit(); }, 12, BUTTON_HEIGHT, 14);
  play->set_name(PLAY_NAME);
  // At least 82 wide, or wider if the factory asked for more, as its text changes between PAUSAR,
  // CONTINUAR and REVER during playback.
  play->set_custom_minimum_size(
      Vec2(std::max(82.0f, play->custom_minimum_size().x), BUTTON_HEIGHT));
  _play = play;
  Button* speed = make(
      *second, "1\u00D7", "soft", [this] { speed_requested.emit(); }, 13, BUTTON_HEIGHT, 14);
  speed->set_name(SPEED_NAME);
  speed->set_custom_minimum_size(Vec2(56, BUTTON_HEIGHT));
  speed->set_auto_translate(false);
  _speed = speed;
  Button* last = make(
      *second, "ÚLTIMO IR", "secondary", [this] { last_order_requested.emit(); }, 12, BUTTON_HEIGHT,
      14);
  last->set_name(LAST_ORDER_NAME);
  last->set_tooltip_text("Ir direto ao começo da última ordem.");
  // With no order recorded there is no launch to jump to, and jump_to_last_order would leave the
  // position where it was.
  last->set_disabled(!has_order);
}

void AttemptReplayView::set_following_car(bool active) {
  Button* camera = _camera.get();
  if (!camera) return;
  camera->set_text(active ? "VISTA GERAL" : "SEGUIR VAN");
  camera->set_tooltip_text(active ? "Voltar à visão geral do tabuleiro."
                                  : "Ver a tentativa pela câmera atrás da van.");
}

void AttemptReplayView::update_frame(const ReplaySample& sample, double elapsed, double duration,
                                     double speed, bool paused) {
  // Both conditions are needed: an attempt without orders whose recording still has some length
  // keeps its timeline and buttons.
  const bool nothing_to_play = !_has_order && duration <= 0.0;
  if (Control* row = _timeline_row.get()) row->set_visible(!nothing_to_play);
  if (Control* row = _button_row.get()) row->set_visible(!nothing_to_play);
  if (Label* note = _no_orders.get()) note->set_visible(nothing_to_play);
  if (Slider* timeline = _timeline.get()) {
    // A signalling set would go out as seeked on each refresh, as if the player had moved the
    // knob, and AttemptReview::seek pauses playback.
    timeline->set_value_no_signal(replay_text::progress(elapsed, duration));
    // With an empty duration each position means the same moment, so dragging is turned off.
    timeline->set_editable(duration > 0.0);
  }
  if (Label* clock = _clock.get()) clock->set_text(replay_text::clock_pair(elapsed, duration));
  if (Button* b = _speed.get()) b->set_text(replay_text::speed(speed));
  if (Button* b = _play.get()) b->set_text(replay_text::play(elapsed, duration, paused));
  if (Label* caption = _caption.get()) {
    const auto text = replay_text::caption(
        sample, [](const std::string& key) { return Localization::text(key); });
    caption->set_text(text.text);
    // Set on each refresh, not just on impacts, so the caption returns to white once the impact is
    // no longer shown.
    caption->add_theme_color_override("font_color",
                                      text.impact ? IMPACT_COLOR : VelmorUI::WARM_WHITE);
  }
}

}  // namespace velmor

// The options screen: language, music and effects volume, vibration (Android), the camera that
// follows the van, the screen orientation (Android) or the display profile (desktop), automatic
// phase tips and, when the build offers them, the legal pages, on one scrolling card. It opens
// from the home or the pause and returns there.
#include <cmath>

#include "domain/phase_tip_prefs.h"
#include "engine/core/build_info.h"
#include "engine/core/build_settings.h"
#include "engine/core/text_util.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/toggle_switch.h"
#include "presentation/audio/android_haptics.h"
#include "presentation/audio/audio_director_core.h"
#include "presentation/menu/game_ui_menu.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/screen_navigation.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Flags are matched to Localization::LOCALES by position alone. The selector reads one for each
// locale, so a new locale needs its flag added here at the same index.
constexpr const char* LANGUAGE_FLAGS[] = {
    "assets/ui/languages/br.svg", "assets/ui/languages/es.svg", "assets/ui/languages/fr.svg",
    "assets/ui/languages/global.svg"};
// The values stored and emitted for the screen orientation. Their order must match the labels of
// the segmented control in show_options, because the chosen index is used directly on this array.
constexpr const char* ORIENTATIONS[] = {"landscape", "portrait", "auto"};

Label* add_heading(Control& parent, const std::string& text) {
  auto* l = parent.add_child(Toy::label(text, 18, Toy::INK_SOFT, true, false));
  l->set_name("OptionsHeading");
  return l;
}

// The node name is a parameter here, while headings share a single name, because captions are
// shown and hidden one by one and need telling apart.
Label* add_caption(Control& parent, const std::string& text, const std::string& name) {
  auto* l = parent.add_child(Toy::label(text, Toy::T_CAPTION, Toy::INK_SOFT, false, true));
  l->set_name(name);
  return l;
}

// A volume slider in the kit's colours: a sea fill on a paper track, a terracotta knob.
void style_volume_slider(Slider& slider) {
  // Track and fill use the same corner and the same vertical margins. Change them together, or the
  // coloured part no longer has the height of the track it covers.
  auto track = Toy::inset_box(5, 0, Toy::PAPER_EDGE.with_alpha(0.55f));
  track->set_content_margin(SIDE_TOP, 5);
  track->set_content_margin(SIDE_BOTTOM, 5);
  auto fill = Toy::inset_box(5, 0, Toy::SEA);
  fill->set_content_margin(SIDE_TOP, 5);
  fill->set_content_margin(SIDE_BOTTOM, 5);
  slider.add_theme_stylebox_override("track", track);
  slider.add_theme_stylebox_override("track_fill", fill);
  slider.add_theme_color_override("knob_color", Toy::TERRACOTTA);
  slider.add_theme_color_override("knob_disabled_color", Toy::PAPER_EDGE);
  slider.add_theme_constant_override("knob_radius", 11);
  slider.add_theme_stylebox_override("focus", Toy::focus_ring(14));
}

std::string percent_text(double volume) {
  // Rounds instead of cutting off, since a step of 0.01 isn't exact in binary: 0.29 * 100 comes
  // out just under 29, and a plain cast would show 28%.
  return std::to_string(static_cast<int>(std::lround(volume * 100.0))) + "%";
}

}  // namespace

GameUiMenu::GameUiMenu(GameUiContext& context, ScreenNavigation& screens)
    : app_version(build_version()),
      _ctx(context),
      _screens(screens),
      _update_model(build_version()) {
  // Read from the build settings once, at construction. show_options checks the member, so it can
  // be changed afterwards without touching the build settings.
  legal_pages_enabled = build_settings::legal_pages_enabled();
}

GameUiMenu::~GameUiMenu() = default;

void GameUiMenu::show_options() {
  if (!_ctx.root) return;
  // Must run before the screen name is overwritten below. When the options are rebuilt while
  // already showing, the name is "options" and the earlier answer is kept, so a player who came
  // from the pause still returns there.
  if (_ctx.screen != "options") _options_return_to_pause = _ctx.screen == "pause";
  // Coming from the pause, the audio mode is left as it is; only an opening from elsewhere
  // switches to the menu mode.
  if (!_options_return_to_pause) _ctx._set_audio_mode("menu");
  _ctx.screen = "options";
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _ctx._use_toy_theme();
  _ctx._add_toy_backdrop(0.22f);
  // Forgets the caption of the previous build. Only the Android branch sets it again, so on other
  // platforms it stays null and refresh_android_rotation_tip returns early.
  _android_rotation_tip = nullptr;

  Vec2 size = _ctx._layout_viewport_size();
  _ctx._overlay_size = size;
  bool compact = _ctx._short_touch_landscape(size);

  // The scroll area covers the whole screen and the 10 px frame lies inside it, so a card
  // taller than the screen runs off its edge rather than being cut short of it.
  auto* scroll = _ctx.root->add_child(_ctx._touch_scroll());
  scroll->set_name("OptionsScroll");
  scroll->set_anchors_preset(LayoutPreset::FULL_RECT);
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->add_theme_color_override("bar_color", Toy::CREAM.with_alpha(0.7f));
  // A soft shade along an edge with more of the card beyond it.
  scroll->add_theme_color_override("fade_color", Color(0.16f, 0.08f, 0.03f, 0.45f));
  scroll->add_theme_constant_override("fade_size", 56);
  auto* frame = scroll->make_child<MarginContainer>("OptionsFrame");
  frame->set_h_size_flags(SIZE_EXPAND_FILL);
  frame->set_v_size_flags(SIZE_EXPAND_FILL);
  frame->set_margin_all(10);
  auto* center = frame->make_child<CenterContainer>("OptionsCenter");
  center->set_h_size_flags(SIZE_EXPAND_FILL);
  center->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* card = center->make_child<PanelContainer>("OptionsCard");
  // Width is the viewport less 24 px, at most 600: 390 gives 366, 1000 gives 600. The inner max
  // keeps a tiny viewport from producing a negative width. The zero height lets the content decide
  // how tall the card is.
  card->set_custom_minimum_size(Vec2(std::min(std::max(size.x - 24, 0.0f), 600.0f), 0));
  // The short touch landscape is tested first, so a wide but low phone screen gets the 12 px
  // padding and not the 32 px its width alone would earn.
  card->add_theme_stylebox_override("panel", Toy::card_box(30, compact         ? 12.0f
                                                               : size.x >= 560 ? 32.0f
                                                                               : 22.0f));
  auto* stack = card->make_child<VBoxContainer>("OptionsStack");
  stack->add_theme_constant_override("separation", compact ? 8 : 16);

  stack->add_child(Toy::label("Opções", Toy::T_TITLE, Toy::INK, true, false));

  add_heading(*stack, "LANGUAGE_TITLE");
  add_language_selector(*stack);

  add_heading(*stack, "Áudio");
  add_audio_volume_slider(*stack, true);
  add_audio_volume_slider(*stack, false);
  Button* reset = _ctx._toy_button(
      *stack, "OPTIONS_RESET_AUDIO", "soft", [this] { reset_audio_sliders(); }, 16, 44);
  reset->set_name("ResetAudio");

  bool android = _ctx.device().is_android();
  // Either sign of the web is enough: the presentation flag or the device itself. It hides the
  // camera section and the display profile.
  bool web = _ctx.web_presentation || _ctx.device().is_web();
  if (android) add_android_haptic_options(*stack);

  if (!web) {
    add_heading(*stack, "Câmera");
    // The context's copy is updated before the request is emitted, so a listener that reads the
    // context sees the new value, and so does a later rebuild of this screen.
    add_option_switch(*stack, "FollowVehicleOption", "OPTIONS_FOLLOW_VEHICLE",
                      _ctx.car_camera_enabled, [this](bool on) {
                        _ctx.car_camera_enabled = on;
                        _ctx.car_camera_requested.emit(on);
                      });
  }

  if (android) {
    add_heading(*stack, "Orientação da tela");
    // A stored orientation that matches none of the three leaves index 0 selected, which is
    // landscape.
    int selected = 0;
    for (int i = 0; i < 3; ++i)
      if (_ctx.android_orientation == ORIENTATIONS[i]) selected = i;
    auto* row = stack->add_child(
        Toy::segmented({"PAISAGEM", "RETRATO", "ORIENTATION_AUTO"}, selected, [this](int i) {
          // The UI's copy follows the choice at once, so the tip can answer it.
          _ctx.android_orientation = ORIENTATIONS[i];
          _ctx.android_orientation_requested.emit(_ctx.android_orientation);
          refresh_android_rotation_tip();
        }));
    row->set_name("OrientationChoice");
    _android_rotation_tip = add_caption(*stack, "ORIENTATION_LOCK_TIP", "AndroidRotationLockTip");
    // Sets the first visibility of the caption just created. The refresh checks that the screen is
    // "options", which holds because the name was set near the top of this method.
    refresh_android_rotation_tip();
  } else if (!_ctx.device().is_mobile_os() && !web) {
    // Reached on neither a phone system nor the web, so a mobile system other than Android gets no
    // section about the screen at all.
    add_heading(*stack, "Tela");
    // Any profile other than "mobile" shows as desktop. Unlike the orientation choice, the handler
    // only emits the request and leaves the context's own value alone.
    auto* row = stack->add_child(Toy::segmented(
        {"DESKTOP", "MOBILE"}, _ctx.device_profile == "mobile" ? 1 : 0, [this](int i) {
          _ctx.device_profile_requested.emit(std::string(i == 1 ? "mobile" : "desktop"));
        }));
    row->set_name("DisplayProfileChoice");
    add_caption(*stack, "Mobile abre uma janela de teste vertical (430×860).",
                "DisplayProfileNote");
  }

  add_phase_tips_option(*stack);

  if (legal_pages_enabled) {
    auto* legal = stack->make_child<FlowContainer>("LegalPages");
    legal->add_theme_constant_override("h_separation", 8);
    legal->add_theme_constant_override("v_separation", 8);
    for (auto [key, document] :
         {std::pair{"COMP_LEGAL_TERMS", "terms"}, std::pair{"COMP_LEGAL_PRIVACY", "privacy"}}) {
      // The handler runs long after this loop has ended, so it captures its own string instead of
      // the loop's binding.
      std::string doc = document;
      _ctx._toy_button(
          *legal, key, "soft",
          [this, doc] {
            // The address is asked for at the moment of the press, with the language in use then.
            // With no provider the string stays empty and the press does nothing.
            std::string url = legal_url_provider ? legal_url_provider(doc, _ctx.language) : "";
            if (!url.empty() && system_url_opener) system_url_opener(url);
          },
          15, 44);
    }
  }

  Button* back = _ctx._toy_button(
      *stack, "VOLTAR", "primary", [this] { close_options(); }, 22, 60);
  back->set_name("OptionsBack");
  back->set_h_size_flags(SIZE_EXPAND_FILL);
  _ctx._animate_screen();
}

void GameUiMenu::add_language_selector(Control& parent) {
  auto* list = parent.make_child<DropDown>("LanguageSelector");
  Toy::style_button(*list, "soft", 17, 44, 14);
  // Language names are shown exactly as LOCALE_NAMES gives them, both in the button and in its
  // open list, hence the two calls. With translation off, the tooltip below has to be translated
  // by hand.
  list->set_auto_translate(false);
  list->menu()->set_auto_translate(false);
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  list->set_icon_max_width(28);
  list->add_theme_constant_override("h_separation", 8);
  // If the current language is not among the locales, the first entry is the one selected.
  int selected = 0;
  for (size_t i = 0; i < Localization::LOCALES.size(); ++i) {
    TextureRef flag = texture_cache().load(LANGUAGE_FLAGS[i]);
    list->add_item(std::string(Localization::LOCALE_NAMES[i]), flag);
    if (_ctx.language == Localization::LOCALES[i]) selected = static_cast<int>(i);
  }
  list->select(selected);
  list->set_tooltip_text(Localization::text("LANGUAGE_TITLE"));
  // Connected after the initial select, so building the screen can't be taken for a choice. The
  // handler checks the range before indexing LOCALES and only asks for the change; it doesn't set
  // the language itself.
  list->item_selected.connect_forever([this](int i) {
    if (i >= 0 && i < static_cast<int>(Localization::LOCALES.size()))
      _ctx.language_requested.emit(std::string(Localization::LOCALES[static_cast<size_t>(i)]));
  });
}

// The key serves as the visible text, the tooltip and the accessibility name, while the name is
// what other code uses to find the switch. The starting state is set without a signal so that
// building the screen reports no change. An empty callback is allowed, for callers that connect
// their own handler later.
void GameUiMenu::add_option_switch(Control& parent, const std::string& name, const std::string& key,
                                   bool on, std::function<void(bool)> changed) {
  auto* s = parent.make_child<ToggleSwitch>(key, name);
  Toy::style_toggle(*s);
  s->set_tooltip_text(key);
  s->set_accessibility_name(key);
  s->set_pressed_no_signal(on);
  s->set_h_size_flags(SIZE_EXPAND_FILL);
  if (changed) s->toggled.connect_forever(std::move(changed));
}

// Builds one volume section, for music or for effects according to the flag. Volumes run from 0 to
// 1 and are shown as a percentage.
void GameUiMenu::add_audio_volume_slider(Control& parent, bool music) {
  auto* section = parent.make_child<VBoxContainer>(music ? "MusicSection" : "EffectsSection");
  section->add_theme_constant_override("separation", 4);
  auto* head = section->make_child<HBoxContainer>("VolumeHead");
  head->add_child(Toy::label(music ? "Música" : "Efeitos", 16, Toy::INK, true, false));
  // The defaults only stand in when there is no audio object; otherwise the slider starts from the
  // volume in use.
  double volume =
      music ? AudioDirectorCore::DEFAULT_MUSIC_VOLUME : AudioDirectorCore::DEFAULT_EFFECTS_VOLUME;
  if (ScreenSounds* a = _ctx.audio())
    volume = music ? a->get_music_volume() : a->get_effects_volume();
  Label* value = head->add_child(Toy::label(percent_text(volume), 14, Toy::INK_SOFT, true, false));
  value->set_name("VolumeValue");
  value->set_auto_translate(false);
  value->set_horizontal_alignment(HAlign::RIGHT);
  value->set_h_size_flags(SIZE_EXPAND_FILL);

  // reset_audio_sliders finds the sliders by these two names, so a rename has to be made in both
  // places.
  auto* slider = section->make_child<Slider>(false, music ? "MusicVolume" : "EffectsVolume");
  slider->set_min(0);
  slider->set_max(1);
  slider->set_step(0.01);
  slider->set_value_no_signal(volume);
  slider->set_h_size_flags(SIZE_EXPAND_FILL);
  slider->set_custom_minimum_size(Vec2(0, 28));
  style_volume_slider(*slider);
  // The label is held through a reference that is checked at each move, so the handler copes with
  // the label having gone. The text is updated even when there is no audio object to receive the
  // volume.
  NodeRef<Label> value_ref(value);
  slider->value_changed.connect_forever([this, value_ref, music](double v) {
    if (Label* l = value_ref.get()) l->set_text(percent_text(v));
    if (ScreenSounds* a = _ctx.audio()) {
      if (music)
        a->set_music_volume(v);
      else
        a->set_effects_volume(v);
    }
  });
}

void GameUiMenu::reset_audio_sliders() {
  if (!_ctx.root) return;
  // The sliders pass the values on as if the player had moved them.
  if (auto* m = dynamic_cast<Slider*>(_ctx.root->find_descendant("MusicVolume")))
    m->set_value(AudioDirectorCore::DEFAULT_MUSIC_VOLUME);
  if (auto* e = dynamic_cast<Slider*>(_ctx.root->find_descendant("EffectsVolume")))
    e->set_value(AudioDirectorCore::DEFAULT_EFFECTS_VOLUME);
}

void GameUiMenu::add_android_haptic_options(Control& parent) {
  add_option_switch(parent, "AndroidHapticsOption", "OPTIONS_ANDROID_HAPTICS",
                    AndroidHaptics::is_enabled(), [](bool on) { AndroidHaptics::set_enabled(on); });
  // A status of 0 means there is nothing to report and adds no caption; any other value is turned
  // into a message key and shown under the switch.
  int status = AndroidHaptics::touch_status();
  if (status != 0)
    add_caption(parent, AndroidHaptics::diagnostic_key(status), "AndroidHapticsStatus");
}

std::string GameUiMenu::_tip_profile() const { return _ctx.tip_profile(); }

void GameUiMenu::add_phase_tips_option(Control& parent) {
  // The profile is read once and captured by the handler, so the switch saves to the same profile
  // whose setting it displays, even if the current profile changes while the screen is open.
  std::string profile = _tip_profile();
  // No callback is passed because the handler needs the failure caption, which is created further
  // down. The switch is then found again by its name, as add_option_switch returns nothing.
  add_option_switch(parent, "AutomaticPhaseTips", "PHASE_TIPS_AUTOMATIC",
                    PhaseTipPrefs::automatic_enabled(profile), nullptr);
  auto* tips = dynamic_cast<ToggleSwitch*>(parent.find_child("AutomaticPhaseTips"));
  add_caption(parent, "PHASE_TIPS_MANUAL_HINT", "PhaseTipsHint");
  Label* failed = add_caption(parent, "PHASE_TIPS_SAVE_FAILED", "PhaseTipsSaveFailed");
  failed->hide();
  NodeRef<ToggleSwitch> tips_ref(tips);
  NodeRef<Label> failed_ref(failed);
  tips->toggled.connect_forever([tips_ref, failed_ref, profile](bool on) {
    bool saved = PhaseTipPrefs::set_automatic(on, profile) == PhaseTipPrefs::SaveResult::Ok;
    // A failed save puts the switch back to its previous position. Doing it without a signal
    // matters: a normal change would call this handler again and try another save.
    if (ToggleSwitch* t = tips_ref.get(); t && !saved) t->set_pressed_no_signal(!on);
    // The failure caption is set on each toggle, so a later save that succeeds hides it again.
    if (Label* l = failed_ref.get()) l->set_visible(!saved);
  });
}

void GameUiMenu::refresh_android_rotation_tip() {
  if (_ctx.screen != "options" || !_android_rotation_tip) return;
  // Without a provider the rotation counts as unlocked and the tip stays hidden. It shows only
  // when "auto" is chosen and the system lock is on, since a fixed orientation doesn't depend on
  // that lock.
  bool locked = _ctx.android_rotation_locked_provider && _ctx.android_rotation_locked_provider();
  _android_rotation_tip->set_visible(_ctx.android_orientation == "auto" && locked);
}

void GameUiMenu::close_options() {
  // Ignores a call that arrives when another screen is already showing, so a late or repeated
  // close can't replace it with the home or the pause.
  if (_ctx.screen != "options") return;
  if (_options_return_to_pause)
    _screens.show_pause();
  else
    show_menu();
}

}  // namespace velmor

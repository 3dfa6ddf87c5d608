// The loading warm-up: before the first screen shows, a small sample of the interface (the menu
// art, a kit card with display and body text and a button, a HUD bar with the arrow glyphs and
// digits, the legacy face) is laid out and drawn for a frame or two, so fonts, glyph atlases,
// styles and the art's texture are ready when the player sees the real screens.
#include "presentation/ui/game_ui_warmup.h"

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr int MAX_FRAMES = 8;
constexpr int ENOUGH_FRAMES = 2;
// The word mark is a name, shown as it stands in every language.
constexpr const char* WORD_MARK = "Velmor";
constexpr const char* HUD_GLYPHS = "\u2191 \u2190 \u2193 \u2192 \u00d7 0123456789";
constexpr const char* ROUTE_SAMPLE = "A \u2192 B";

}  // namespace

void GameUiWarmup::build_loading_sample(Control& surface) {
  auto* content = surface.make_child<Control>("SampleContent");
  content->set_anchors_preset(LayoutPreset::FULL_RECT);
  content->set_theme(_ctx.toy_theme());
  content->set_mouse_filter(MouseFilter::IGNORE);

  auto* art = content->make_child<TextureRect>(load_texture(GameUiContext::MENU_ART), "SampleArt");
  art->set_anchors_preset(LayoutPreset::FULL_RECT);
  art->set_ignore_texture_size(true);
  art->set_stretch_mode(StretchMode::COVER);

  auto* card = content->make_child<PanelContainer>("SampleCard");
  card->add_theme_stylebox_override("panel", Toy::card_box(24, 12));
  card->set_position(Vec2(16, 12));
  auto* column = card->make_child<VBoxContainer>("SampleColumn");
  auto* mark = column->add_child(Toy::label(WORD_MARK, Toy::T_DISPLAY, Toy::INK, true, false));
  mark->set_auto_translate(false);
  column->add_child(Toy::label("COMP_PLAY_OFFLINE", Toy::T_BODY, Toy::INK_SOFT, false, false));
  column->add_child(Toy::button("CONTINUAR", "primary", 20, 48, 14));

  auto* bar = content->make_child<PanelContainer>("SampleHud");
  bar->set_theme(_ctx.legacy_theme());
  bar->add_theme_stylebox_override("panel", Toy::hud_bar_box(18, 8));
  bar->set_position(Vec2(16, 190));
  auto* row = bar->make_child<HBoxContainer>("SampleRow");
  auto* glyphs = row->add_child(Toy::hud_label(HUD_GLYPHS, 13, Toy::WARM_WHITE, true));
  glyphs->set_autowrap(AutowrapMode::OFF);
  row->make_child<Label>(ROUTE_SAMPLE, "SampleRoute");

  // Measuring lays out and shapes every text of both groups now.
  column->combined_minimum_size();
  row->combined_minimum_size();
  for (Label* l : {mark, glyphs}) l->text_layout();
}

Task<void> GameUiWarmup::count_drawn_frames(std::shared_ptr<bool> counting) {
  while (*counting) {
    co_await frame_drawn();
    if (*counting) ++_loading_frames_drawn;
  }
}

Task<void> GameUiWarmup::prepare_loading_visuals() {
  if (_loading_visuals_prepared || !_ctx.root) co_return;
  while (_loading_visuals_in_progress) {
    co_await next_frame();
    if (_loading_visuals_prepared) co_return;
  }
  _loading_visuals_in_progress = true;
  Control& layer = _ctx.layer();
  bool drawing = !_ctx.device().headless() && _ctx.device().frame_loop_running() && layer.tree();

  // The sample lives on the layer, outside the root (screen switches never touch it), just
  // beyond the canvas's left edge: the real draw pass prepares it without anyone seeing it.
  auto* sample = layer.make_child<Control>(LOADING_SAMPLE_NAME);
  sample->set_mouse_filter(MouseFilter::IGNORE);
  sample->set_clip_contents(true);
  sample->set_offset(SIDE_LEFT, -LOADING_SAMPLE_WIDTH - 64);
  sample->set_offset(SIDE_RIGHT, -64);
  sample->set_offset(SIDE_TOP, 0);
  sample->set_offset(SIDE_BOTTOM, LOADING_SAMPLE_HEIGHT);
  ++_loading_samples_built;
  build_loading_sample(*sample);

  if (drawing) {
    auto counting = std::make_shared<bool>(true);
    layer.tree()->start(count_drawn_frames(counting), &layer);
    std::shared_ptr<Tween> fade;
    if (auto* content = dynamic_cast<Control*>(sample->find_child("SampleContent"))) {
      fade = _ctx._create_screen_fade(*content);
      if (fade) fade->set_pause_mode(TweenPauseMode::PROCESS);
    }
    int start = _loading_frames_drawn;
    for (int i = 0; i < MAX_FRAMES && _loading_frames_drawn - start < ENOUGH_FRAMES; ++i)
      co_await next_frame();
    *counting = false;
    if (fade) fade->kill();
  }
  // Freed at once: nothing refers to it any more.
  layer.remove_child(sample);
  _loading_visuals_prepared = true;
  _loading_visuals_in_progress = false;
}

}  // namespace velmor

// The game UI's responsive layout: the layout size, the layout classes, the content scale of
// the canvas on desktop, Android and touch pages, the side columns of wide touch screens and
// the relayout of the visible screen after a size change.
#include <cmath>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/screen_part.h"
#include "presentation/ui/touch_scroll.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Gathers the device facts the responsive functions decide on. The operating system is asked
// afresh at each call, while the profile and the touch flag come from state the context already
// holds.
responsive::Device device_of(const std::string& profile, const DeviceQueries& device,
                             bool browser_touch) {
  responsive::Device d;
  d.profile = profile;
  d.mobile_os = device.is_mobile_os();
  d.browser_touch = browser_touch;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- layout size and classes

Vec2 GameUiContext::_layout_viewport_size() const {
  // An override beats every measured size, and _configure_responsive_scale leaves the canvas alone
  // while one is set.
  if (_layout_override) return *_layout_override;
  if (_device->is_web()) {
    // The first query fills the cache even from this const method, hence the cast. If the page
    // still reports no size, the cached width stays at zero and the canvas size below is used
    // instead.
    if (_cached_browser_viewport_size.x <= 0)
      const_cast<GameUiContext*>(this)->_refresh_browser_viewport_size();
    if (_cached_browser_viewport_size.x > 0) return _cached_browser_viewport_size;
  }
  if (const UiRoot* ui = _layer.ui_root()) return ui->canvas_size();
  return Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
}

bool GameUiContext::_is_mobile_layout() const {
  return responsive::is_mobile_layout(device_of(device_profile, *_device, _browser_touch),
                                      _layout_viewport_size());
}

// A single sign of a touch device is enough to answer no, so a desktop machine with the "mobile"
// profile counts as having no keyboard.
bool GameUiContext::_has_keyboard() const {
  return device_profile != "mobile" && !_device->is_mobile_os() && !_browser_touch;
}

bool GameUiContext::_short_touch_landscape(Vec2 viewport_size) const {
  return responsive::short_touch_landscape(_is_touch_layout(), viewport_size);
}

bool GameUiContext::_uses_side_hud(Vec2 viewport_size, bool web_gameplay) const {
  return responsive::uses_side_hud(_is_touch_layout(), _browser_touch, viewport_size, web_gameplay);
}

float GameUiContext::_side_hud_fraction(Vec2 viewport_size) const {
  return responsive::side_hud_fraction(_browser_touch, viewport_size);
}

std::string GameUiContext::_current_game_layout_signature() const {
  return responsive::game_layout_signature(device_of(device_profile, *_device, _browser_touch),
                                           language, _layout_viewport_size());
}

// Hands over the canvas width and the window width. On the web the layout width stands for the
// window. Elsewhere, without a UI root, both widths are the same layout width.
float GameUiContext::_touch_height() const {
  const UiRoot* ui = _layer.ui_root();
  float canvas = ui ? ui->canvas_size().x : _layout_viewport_size().x;
  float window =
      _device->is_web() ? _layout_viewport_size().x : (ui ? ui->window_size().x : canvas);
  return responsive::touch_height(_device->is_android() || _browser_touch, canvas, window);
}

void GameUiContext::set_layout_size_override(std::optional<Vec2> size) {
  // Setting the same size again, or clearing an override that is already empty, causes no
  // relayout.
  if (_layout_override == size) return;
  _layout_override = size;
  _on_layout_size_changed();
}

// ---------------------------------------------------------------- content scale

void GameUiContext::_refresh_browser_viewport_size() {
  if (!_device->is_web()) return;
  glm::dvec2 page = _device->web_viewport_size();
  // A page that cannot say keeps the last size it gave.
  if (page.x > 0 && page.y > 0)
    _cached_browser_viewport_size = Vec2(static_cast<float>(page.x), static_cast<float>(page.y));
}

void GameUiContext::_configure_responsive_scale() {
  UiRoot* ui = _layer.ui_root();
  // The cases below exclude each other, and their order matters: Android and touch pages set the
  // base size and pin the factor to 1, while the rest keep their base size and change only the
  // factor.
  if (!root || !ui || _layout_override) return;
  if (_device->is_android()) {
    Vec2 window = ui->window_size();
    glm::ivec2 canvas =
        _android_canvas_size(glm::ivec2(static_cast<int>(window.x), static_cast<int>(window.y)),
                             _device->screen_density());
    Vec2 base(static_cast<float>(canvas.x), static_cast<float>(canvas.y));
    // A canvas with a zero side, as a window without a size may give, is not applied, so the
    // previous base size stays.
    if (canvas.x > 0 && canvas.y > 0 && base != ui->base_size()) ui->set_base_size(base);
    if (ui->content_scale_factor() != 1.0f) ui->set_content_scale_factor(1.0f);
    return;
  }
  if (_browser_touch && _cached_browser_viewport_size.x > 0 &&
      _cached_browser_viewport_size.y > 0) {
    // Whole units keep tiny changes of the page from altering the base size: 411.2 and 411.4 both
    // give 411.
    Vec2 base(std::round(_cached_browser_viewport_size.x),
              std::round(_cached_browser_viewport_size.y));
    if (base != ui->base_size()) ui->set_base_size(base);
    if (ui->content_scale_factor() != 1.0f) ui->set_content_scale_factor(1.0f);
    return;
  }
  // Tested only after the two touch cases, so those still set their base size when headless.
  if (_device->headless()) return;
  float physical =
      _device->is_web() ? static_cast<float>(_device->web_inner_width()) : ui->window_size().x;
  // An empty result means the current factor stays as it is.
  if (auto factor = responsive::desktop_scale_factor(physical, ui->content_scale_factor()))
    ui->set_content_scale_factor(*factor);
}

// ---------------------------------------------------------------- relayout

void GameUiContext::_on_layout_size_changed() {
  // Several size changes in one frame collapse into one relayout: the first raises the flag and
  // queues the work, and later ones return here. Outside the tree the work runs at once.
  if (_reflow_pending) return;
  _reflow_pending = true;
  if (_layer.is_inside_tree())
    _layer.call_deferred([this] { _reflow_current_layout(); });
  else
    _reflow_current_layout();
}

void GameUiContext::_reflow_current_layout() {
  // The order matters: the scale reads the page size refreshed here, and the parts then lay out
  // against both. The pending flag drops only after scaling, so a size change signalled from
  // inside these calls returns early instead of queueing a second relayout.
  _refresh_browser_viewport_size();
  _configure_responsive_scale();
  _reflow_pending = false;
  ++_relayouts_run;
  // The screen shown belongs to one part at most.
  for (ScreenPart* part : _parts)
    if (part->relayout()) return;
}

bool GameUiContext::_overlay_size_changed() const {
  Vec2 size = _layout_viewport_size();
  // A change on either axis counts. The tolerance swallows rounding noise: a difference of 0.005
  // is ignored, one of 0.02 is not.
  return std::fabs(size.x - _overlay_size.x) >= 0.01f ||
         std::fabs(size.y - _overlay_size.y) >= 0.01f;
}

// ---------------------------------------------------------------- touch sizing and bars

void GameUiContext::_web_touch_button(Button& button, float width) const {
  if (!_browser_touch) return;
  Vec2 min = button.custom_minimum_size();
  // Only raises the minimum, never lowers it: with a width of 100, a minimum of 120 by 30 becomes
  // 120 by 44.
  button.set_custom_minimum_size(Vec2(std::max(min.x, width), std::max(min.y, 44.0f)));
  for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
    StyleBoxRef box = button.theme_stylebox(state);
    if (!box) continue;
    // The box may be shared with the theme and other buttons, so the margins are changed on a copy
    // that overrides it for this button alone.
    StyleBoxRef copy = box->duplicate();
    copy->set_content_margin(SIDE_TOP, 5);
    copy->set_content_margin(SIDE_BOTTOM, 5);
    button.add_theme_stylebox_override(state, copy);
  }
}

void GameUiContext::_fit_portrait_bar(Control& panel, bool lower) const {
  // Top and bottom are pinned to the same line, so the bar has no height of its own. In a parent
  // 800 high that line lies at 12 for the upper bar and at 788 for the lower one.
  float edge = lower ? 0.985f : 0.015f;
  panel.set_anchor(SIDE_TOP, edge);
  panel.set_anchor(SIDE_BOTTOM, edge);
  panel.set_offset(SIDE_TOP, 0);
  panel.set_offset(SIDE_BOTTOM, 0);
  // The height follows the content, growing away from the screen's edge.
  panel.set_v_grow_direction(lower ? GrowDirection::BEGIN : GrowDirection::END);
}

PanelContainer* GameUiContext::_side_hud_panel(bool right, Color color, float fraction) {
  responsive::Anchors a = responsive::side_hud_anchors(
      right, fraction, _device->is_android(), _device->screen_size(), _device->safe_area());
  return _anchored_panel(Vec2(a.left, a.top), Vec2(a.right, a.bottom), color, 8);
}

// Puts a vertical scroll area with an empty stack into the panel and returns the stack for the
// caller to fill. Content added later changes the stack's minimum size, which schedules a new fit.
VBoxContainer* GameUiContext::_side_hud_stack(PanelContainer& parent) {
  auto* scroll = parent.add_child(_touch_scroll());
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  auto* stack = scroll->make_child<VBoxContainer>("SideHudStack");
  stack->set_h_size_flags(SIZE_EXPAND_FILL);
  stack->add_theme_constant_override("separation", 5);

  // The panel shrinks to its content and stays centred vertically.
  NodeRef<PanelContainer> panel_ref(&parent);
  // The callbacks outlive this call, so they look the nodes up through references and test them on
  // each run.
  NodeRef<VBoxContainer> stack_ref(stack);
  auto fit = [this, panel_ref, stack_ref] {
    PanelContainer* panel = panel_ref.get();
    VBoxContainer* s = stack_ref.get();
    // A panel already taken off the root, for instance by a screen switch, is left alone.
    if (!panel || !s || !root || panel->parent() != root) return;
    float available = root->size().y * (panel->anchor(SIDE_BOTTOM) - panel->anchor(SIDE_TOP));
    StyleBoxRef box = panel->theme_stylebox("panel");
    float margins = box ? box->margin(SIDE_TOP) + box->margin(SIDE_BOTTOM) : 0.0f;
    float content = s->combined_minimum_size().y + margins + 4;
    // With a root 700 high and anchors at 0.1 and 0.9, 560 is available. Content of 400 plus
    // margins of 16 and the extra 4 makes 420, so 70 is trimmed at each end. Taller content gives
    // a trim of 0 and has to scroll.
    float trim = std::max(0.0f, (available - content) / 2);
    // Moving the offsets resizes the panel, which schedules another fit. The trim depends on the
    // root and the anchors, not on the panel's present size, so that next fit finds the same value
    // and stops here.
    if (std::fabs(panel->offset(SIDE_TOP) - trim) > 1.0f) {
      panel->set_offset(SIDE_TOP, trim);
      panel->set_offset(SIDE_BOTTOM, -trim);
    }
  };
  // Once at the end of this frame, and once at the end of any frame the stack's size changed.
  auto pending = std::make_shared<bool>(true);
  // The flag starts out true because this first fit is already queued, so signals that arrive
  // before it runs add no second one.
  _layer.call_deferred([fit, pending] {
    *pending = false;
    fit();
  });
  auto schedule = [this, fit, pending] {
    if (*pending) return;
    *pending = true;
    _layer.call_deferred([fit, pending] {
      *pending = false;
      // Runs after the flag is lowered, so a size change caused by the fit itself can still
      // schedule a follow-up.
      fit();
    });
  };
  stack->minimum_size_changed.connect_forever(schedule);
  // The first fit can come before the root has its size; the panel's first placement (and any
  // change of the viewport) fits it again.
  parent.resized.connect_forever(schedule);
  return stack;
}

}  // namespace velmor

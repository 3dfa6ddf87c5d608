/*
 * Runs the game in a browser page: a WebGL 2 context on the canvas, input from DOM events, title,
 * clock and locale. init() makes the context current, builds the GL device on it and only then
 * registers the callbacks, which get the platform as their user pointer. Between frames they turn
 * DOM events into InputEvents and queue them; poll_events() hands these over after checking the
 * canvas size. Positions pass through to_pixels(), so the game sees canvas pixels, not CSS pixels.
 * shutdown() undoes init() and may run twice.
 */
#include "engine/platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/dom_input.h"
#include "engine/platform/web/web_audio_device.h"
#include "engine/platform/web/web_page_bridge.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_device.h"

namespace velmor {

namespace {

// What the page's WebGL reports as its renderer behind the browser's generic name, when the
// browser tells it (the software rasteriser of a headless browser, say); else the generic one.
EM_JS(char*, velmor_webgl_renderer, (), {
  var text = "";
  try {
    // Needs a current context, so init() asks only after making one; without it the answer is an
    // empty text.
    var gl = GL.currentContext && GL.currentContext.GLctx;
    if (gl) {
      var info = gl.getExtension("WEBGL_debug_renderer_info");
      text = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL)
                         : gl.getParameter(gl.RENDERER));
    }
  } catch (e) {
  }
  return allocateUTF8(text);
});

EM_JS(char*, velmor_navigator_language, (), {
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return allocateUTF8(String(language));
});

EM_JS(void, velmor_set_document_title, (const char* title),
      { document.title = UTF8ToString(title); });

std::string take_js_text(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

KeyModifiers mods_of(bool shift, bool ctrl, bool alt, bool meta) {
  KeyModifiers m;
  m.shift = shift;
  m.ctrl = ctrl;
  m.alt = alt;
  m.meta = meta;
  return m;
}

// MouseEvent.button numbers the middle button 1 and the right one 2, while the bits of
// MouseEvent.buttons put right (2) before middle (4), so mask_of() needs a table of its own.
MouseButton button_of(int dom_button) {
  switch (dom_button) {
    case 0:
      return MouseButton::LEFT;
    case 1:
      return MouseButton::MIDDLE;
    case 2:
      return MouseButton::RIGHT;
    case 3:
      return MouseButton::X1;
    case 4:
      return MouseButton::X2;
    default:
      return MouseButton::NONE;
  }
}

// MouseEvent.buttons (1 left, 2 right, 4 middle, 8 back, 16 forward) as our mask.
uint32_t mask_of(unsigned dom_buttons) {
  uint32_t m = 0;
  if (dom_buttons & 1) m |= mouse_button_bit(MouseButton::LEFT);
  if (dom_buttons & 2) m |= mouse_button_bit(MouseButton::RIGHT);
  if (dom_buttons & 4) m |= mouse_button_bit(MouseButton::MIDDLE);
  if (dom_buttons & 8) m |= mouse_button_bit(MouseButton::X1);
  if (dom_buttons & 16) m |= mouse_button_bit(MouseButton::X2);
  return m;
}

// Keys the browser keeps for itself: reloading, its developer tools, full screen, and every
// shortcut with the control or command key (copy, paste, new tab).
bool browser_key(const EmscriptenKeyboardEvent& e) {
  if (e.ctrlKey || e.metaKey) return true;
  return std::strcmp(e.code, "F5") == 0 || std::strcmp(e.code, "F11") == 0 ||
         std::strcmp(e.code, "F12") == 0;
}

// Queues the key first and the text it types second, so a press of A gives a KEY and then a TEXT
// event. Text comes with presses only, repeats included, and even when the key itself is UNKNOWN.
// Shortcuts left to the browser are queued for the game as well.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* platform = static_cast<WebPlatform*>(user);
  InputEvent ev;
  ev.type = InputEventType::KEY;
  ev.key = dom::key_from_code(e->code);
  ev.pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
  ev.echo = e->repeat != 0;
  ev.modifiers = mods_of(e->shiftKey, e->ctrlKey, e->altKey, e->metaKey);
  if (ev.key != Key::UNKNOWN) platform->queue(ev);
  if (ev.pressed) {
    std::string_view text = dom::typed_text(e->key, e->ctrlKey, e->metaKey);
    if (!text.empty()) {
      InputEvent typed;
      typed.type = InputEventType::TEXT;
      typed.text = std::string(text);
      platform->queue(typed);
    }
  }
  // The page must not scroll on arrows or space, nor move focus on Tab.
  return browser_key(*e) ? EM_FALSE : EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* platform = static_cast<WebPlatform*>(user);
  glm::vec2 at = platform->to_pixels(e->clientX, e->clientY);
  KeyModifiers mods = mods_of(e->shiftKey, e->ctrlKey, e->altKey, e->metaKey);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // to_pixels() only scales and subtracts nothing, so it serves for movements as well as
    // positions.
    InputEvent ev = InputEvent::mouse_motion(at, platform->to_pixels(e->movementX, e->movementY),
                                             mask_of(e->buttons));
    ev.modifiers = mods;
    platform->queue(ev);
    return EM_FALSE;
  }
  platform->mouse_button(at, e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, mask_of(e->buttons),
                         mods, e->timestamp);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void* user) {
  auto* platform = static_cast<WebPlatform*>(user);
  InputEvent ev;
  ev.type = InputEventType::MOUSE_WHEEL;
  ev.position = platform->to_pixels(e->mouse.clientX, e->mouse.clientY);
  ev.wheel = dom::wheel_notches(e->deltaX, e->deltaY, static_cast<int>(e->deltaMode));
  ev.modifiers = mods_of(e->mouse.shiftKey, e->mouse.ctrlKey, e->mouse.altKey, e->mouse.metaKey);
  platform->queue(ev);
  return EM_TRUE;  // the page itself never scrolls or zooms under the game
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* platform = static_cast<WebPlatform*>(user);
  int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                   : 3;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change; without this test a resting finger would be
    // reported again with each event of another.
    if (!t.isChanged) continue;
    platform->touch_changed(t.identifier, platform->to_pixels(t.clientX, t.clientY), phase);
  }
  // No scrolling, zooming or emulated mouse events from the browser: we make our own.
  return EM_TRUE;
}

// A page that loses the focus or is hidden lets go of every key and finger; one that comes back
// says so.
EM_BOOL focus_changed(void* user, bool lost) {
  auto* platform = static_cast<WebPlatform*>(user);
  if (lost) {
    platform->focus_lost();
  } else {
    InputEvent ev;
    ev.type = InputEventType::FOCUS_IN;
    platform->queue(ev);
  }
  return EM_FALSE;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user) {
  return focus_changed(user, type == EMSCRIPTEN_EVENT_BLUR);
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  return focus_changed(user, e->hidden);
}

}  // namespace

// The page bridge exists from construction on, so page() and open_url() work before init().
WebPlatform::WebPlatform() : _page(std::make_unique<WebPageBridge>()) {}

WebPlatform::~WebPlatform() { shutdown(); }

bool WebPlatform::init(const PlatformConfig& config, std::string* error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // An opaque canvas breaks the resolve of a multisampled picture into it, so the board drew
  // black: keep the alpha channel (the page's background under the canvas is dark anyway).
  attrs.alpha = EM_TRUE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;  // the renderer smooths edges itself
  // With the alpha channel kept, a pixel whose alpha is below 1 lets the page show through, and
  // its colour is taken as already multiplied by that alpha.
  attrs.premultipliedAlpha = EM_TRUE;
  // The drawing buffer is not kept once the browser has shown it, so each frame must draw the
  // whole picture anew.
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attrs.enableExtensionsByDefault = EM_TRUE;
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;
  _context = emscripten_webgl_create_context(CANVAS, &attrs);
  if (_context <= 0) {
    if (error) *error = "no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(_context);
  // Fills _pixels for the device below. The first poll_events() then reports a resize only if the
  // canvas has changed since.
  follow_canvas_size();
  _device = std::make_unique<GlDevice>();
  _device->set_renderer_name(take_js_text(velmor_webgl_renderer()));
  GlDevice::set_current(_device.get());
  _device->set_window_size(_pixels);
  set_window_title(config.title);

  // From here on events can arrive with this object as their user pointer, so it must stay in
  // place until shutdown().
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(window, this, EM_TRUE, on_key);
  emscripten_set_keyup_callback(window, this, EM_TRUE, on_key);
  emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, on_mouse);
  // Releases and moves outside the canvas still belong to a drag that began on it.
  emscripten_set_mouseup_callback(document, this, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(document, this, EM_TRUE, on_mouse);
  emscripten_set_wheel_callback(CANVAS, this, EM_FALSE, on_wheel);
  emscripten_set_touchstart_callback(CANVAS, this, EM_FALSE, on_touch);
  emscripten_set_touchmove_callback(CANVAS, this, EM_FALSE, on_touch);
  emscripten_set_touchend_callback(CANVAS, this, EM_FALSE, on_touch);
  emscripten_set_touchcancel_callback(CANVAS, this, EM_FALSE, on_touch);
  emscripten_set_blur_callback(window, this, EM_FALSE, on_focus);
  emscripten_set_focus_callback(window, this, EM_FALSE, on_focus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, on_visibility);
  return true;
}

void WebPlatform::shutdown() {
  if (_context <= 0) return;
  // Listeners go first, as they hold a pointer to this object. The call removes every listener set
  // through html5.h, not only those of init().
  emscripten_html5_remove_all_event_listeners();
  if (_device) {
    // The device goes while its context still exists, because GL objects can be released only
    // through a live context.
    if (GlDevice::current() == _device.get()) GlDevice::set_current(nullptr);
    _device.reset();
  }
  emscripten_webgl_destroy_context(_context);
  _context = 0;
}

// Measures the laid-out canvas and returns true when its size or the pixel ratio has changed.
// Pixels come from the unrounded CSS size: 800.4 by 600 at ratio 1.5 gives 1201 by 900, where a
// rounded 800 would give 1200. The page's style must fix the displayed size, or setting the
// element size below would alter what is measured here.
bool WebPlatform::follow_canvas_size() {
  double css_w = 0.0, css_h = 0.0;
  emscripten_get_element_css_size(CANVAS, &css_w, &css_h);
  float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  if (!(ratio > 0.0f)) ratio = 1.0f;
  glm::ivec2 css(static_cast<int>(std::lround(css_w)), static_cast<int>(std::lround(css_h)));
  glm::ivec2 pixels(static_cast<int>(std::lround(css_w * ratio)),
                    static_cast<int>(std::lround(css_h * ratio)));
  // A collapsed or hidden canvas measures 0; keep at least one pixel each way.
  pixels = glm::max(pixels, glm::ivec2(1));
  if (css == _css && pixels == _pixels && ratio == _ratio) return false;
  _css = css;
  _pixels = pixels;
  _ratio = ratio;
  // Setting the size clears the canvas, even with the same numbers, hence the early return above.
  emscripten_set_canvas_element_size(CANVAS, pixels.x, pixels.y);
  return true;
}

// Takes client coordinates, measured from the corner of the window's view, so the canvas must
// start at that corner. At ratio 2, CSS (100, 50) becomes (200, 100).
glm::vec2 WebPlatform::to_pixels(double css_x, double css_y) const {
  return glm::vec2(static_cast<float>(css_x * _ratio), static_cast<float>(css_y * _ratio));
}

void WebPlatform::present() {
  // The browser composites the canvas with the same GL: hand it back in its default state.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The vertex array is unbound before the element buffer: that binding belongs to the bound
  // vertex array, which would otherwise lose its index buffer.
  glBindVertexArray(0);
  glUseProgram(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Counts down so that unit 0 is the active one at the end, as in a fresh context.
  for (int unit = 15; unit >= 0; --unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void WebPlatform::poll_events(std::vector<InputEvent>& out) {
  // The resize goes ahead of the queued input, and the device learns the new size before the game
  // reads the event.
  if (follow_canvas_size()) {
    InputEvent ev;
    ev.type = InputEventType::WINDOW_RESIZED;
    ev.size = _pixels;
    if (_device) _device->set_window_size(_pixels);
    out.push_back(ev);
  }
  out.insert(out.end(), _pending.begin(), _pending.end());
  _pending.clear();
}

void WebPlatform::mouse_button(glm::vec2 position, int dom_button, bool down, uint32_t mask,
                               const KeyModifiers& mods, double time_ms) {
  InputEvent ev = InputEvent::mouse_button(position, button_of(dom_button), down);
  ev.button_mask = mask;
  ev.modifiers = mods;
  if (down && ev.button == MouseButton::LEFT) {
    // A second press soon after the first, close to it, is a double click (the desktop's rule).
    ev.double_click = time_ms - _last_press_ms <= 500.0 &&
                      glm::length(position - _last_press_at) <= 6.0f * _ratio;
    // A double click clears the time, so presses at 0, 300 and 600 ms on one spot make one double
    // click and then a press that starts a new pair.
    _last_press_ms = ev.double_click ? -1.0e9 : time_ms;
    _last_press_at = position;
  }
  if (ev.button != MouseButton::NONE) queue(ev);
}

// Reports a finger as touch and, if it drives the mouse, as mouse too. With the mouse last at (0,
// 0), a press at (10, 10) queues TOUCH, a motion by (10, 10) and a LEFT press; a drag to (15, 10)
// queues TOUCH_DRAG and a motion, both by (5, 0); lifting there queues TOUCH and a LEFT release,
// without a motion.
void WebPlatform::touch_changed(int64_t finger, glm::vec2 position, int phase) {
  InputEvent ev;
  ev.position = position;
  ev.touch_index = touch_index_for(finger);
  if (phase == 1) {
    ev.type = InputEventType::TOUCH_DRAG;
    ev.relative = _mouse_finger == finger ? position - _last_mouse : glm::vec2(0.0f);
  } else {
    ev.type = InputEventType::TOUCH;
    ev.pressed = phase == 0;
    ev.canceled = phase == 3;
  }
  queue(ev);
  // Only a new press can claim the mouse: when the driving finger lifts, another still down does
  // not take over.
  if (phase == 0 && !_mouse_finger) _mouse_finger = finger;
  if (_mouse_finger == finger) {
    // The first finger also moves and presses the mouse, as on the desktop.
    if (phase == 1 || position != _last_mouse) {
      InputEvent motion = InputEvent::mouse_motion(
          position, position - _last_mouse, phase <= 1 ? mouse_button_bit(MouseButton::LEFT) : 0u);
      motion.made_from_touch = true;
      queue(motion);
    }
    if (phase != 1) {
      InputEvent press = InputEvent::mouse_button(position, MouseButton::LEFT, phase == 0);
      press.made_from_touch = true;
      press.button_mask = phase == 0 ? mouse_button_bit(MouseButton::LEFT) : 0u;
      queue(press);
    }
    _last_mouse = position;
    if (phase >= 2) _mouse_finger.reset();
  }
  // The index is freed last, after the events that carry it are queued.
  if (phase >= 2) release_touch_index(finger);
}

void WebPlatform::focus_lost() {
  // Fingers still down will never report their release: end them as cancelled.
  for (const InputEvent& up : _fingers.cancel_all()) queue(up);
  _mouse_finger.reset();
  InputEvent ev;
  ev.type = InputEventType::FOCUS_OUT;
  queue(ev);
}

int WebPlatform::touch_index_for(int64_t finger) { return _fingers.index_for(finger); }

void WebPlatform::release_touch_index(int64_t finger) { _fingers.release(finger); }

void WebPlatform::set_window_title(const std::string& title) {
  velmor_set_document_title(title.c_str());
}

double WebPlatform::now_seconds() const { return emscripten_get_now() / 1000.0; }

bool WebPlatform::open_url(const std::string& url) { return _page->open_url(url); }

// The device comes unstarted and belongs to the caller, who must call start() with a mixer.
std::unique_ptr<AudioDevice> WebPlatform::make_audio_device() {
  return std::make_unique<WebAudioDevice>();
}

std::string WebPlatform::preferred_locale() const {
  // "pt-BR" in the browser's words, "pt_BR" in ours.
  std::string locale = take_js_text(velmor_navigator_language());
  // Every hyphen changes, so zh-Hant-TW becomes zh_Hant_TW; an empty text stays empty.
  for (char& c : locale) {
    if (c == '-') c = '_';
  }
  return locale;
}

// The platform keeps ownership, so the pointer must not outlive it.
PageBridge* WebPlatform::page() { return _page.get(); }

}  // namespace velmor

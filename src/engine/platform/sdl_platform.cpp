/*
 * Hosts the engine in one SDL window with an OpenGL context and turns SDL's events into the
 * engine's InputEvent values. init() builds SDL, window, context and GlDevice in that order, and
 * shutdown() takes them down in reverse, also after a failed start or from the destructor. Each
 * frame the caller drains poll_events(), draws through the device and calls present(). Positions
 * leave here in drawable pixels, not in the window's own units, so the size queries feed the event
 * code too. Most window calls do nothing, or give a plain default, while there is no window.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_device.h"

namespace velmor {

void prefer_offscreen_drivers() {
  // The last argument, 0, keeps a value already in the environment. SDL reads these variables when
  // it starts a subsystem, so they must be set before init() to have an effect.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool parse_window_size(const char* text, glm::ivec2& out) {
  int w = 0, h = 0;
  char rest = 0;
  // The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p" fills
  // three and "1280" only one, so both of those are refused.
  if (std::sscanf(text, "%dx%d%c", &w, &h, &rest) != 2) return false;
  // Both limits are inclusive, and `out` is written only after they hold, so a refused text leaves
  // the caller's size as it was.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  out = {w, h};
  return true;
}

namespace {

// Each KMOD mask covers the left and the right key, so either one sets the flag.
KeyModifiers modifiers_of(uint16_t mod) {
  KeyModifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.meta = (mod & KMOD_GUI) != 0;
  return m;
}

MouseButton button_of(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MouseButton::LEFT;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::MIDDLE;
    case SDL_BUTTON_RIGHT:
      return MouseButton::RIGHT;
    case SDL_BUTTON_X1:
      return MouseButton::X1;
    case SDL_BUTTON_X2:
      return MouseButton::X2;
    default:
      return MouseButton::NONE;
  }
}

// SDL's button bits are mapped one by one, so the engine's mask doesn't depend on SDL's bit order;
// buttons beyond these five are dropped.
uint32_t mask_of(uint32_t sdl_state) {
  uint32_t m = 0;
  if (sdl_state & SDL_BUTTON_LMASK) m |= mouse_button_bit(MouseButton::LEFT);
  if (sdl_state & SDL_BUTTON_MMASK) m |= mouse_button_bit(MouseButton::MIDDLE);
  if (sdl_state & SDL_BUTTON_RMASK) m |= mouse_button_bit(MouseButton::RIGHT);
  if (sdl_state & SDL_BUTTON_X1MASK) m |= mouse_button_bit(MouseButton::X1);
  if (sdl_state & SDL_BUTTON_X2MASK) m |= mouse_button_bit(MouseButton::X2);
  return m;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { shutdown(); }

bool SdlPlatform::init(const PlatformConfig& config, std::string* error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  // Set before anything else can fail, so the shutdown() on the error paths below also stops SDL.
  _sdl_started = true;
  // SDL uses these attributes when it creates the window and context, so they have to come before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // ALLOW_HIGHDPI lets the drawable have more pixels than the window has units, which is why the
  // two sizes are queried separately throughout.
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.window_size.x, config.window_size.y, flags);
  if (!_window) {
    // The message is copied before shutdown(), whose own SDL calls could replace it.
    if (error) *error = std::string("no window: ") + SDL_GetError();
    shutdown();
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    if (error) *error = std::string("no GL 3.3 context: ") + SDL_GetError();
    shutdown();
    return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  // The device is made only once the context is current on this thread, as GL calls need one.
  _device = std::make_unique<GlDevice>();
  GlDevice::set_current(_device.get());
  _device->set_window_size(window_size_pixels());
  // Text input stays off until set_text_input(true), so key presses bring no TEXT events before a
  // field asks for them.
  SDL_StopTextInput();
  return true;
}

// The order matters: the device goes while its context still exists, the context before its
// window, and the window before the video subsystem. Each step clears its own handle, so calling
// this twice, or after an init() that stopped halfway, does only what is left to do.
void SdlPlatform::shutdown() {
  if (_device) {
    // The global pointer is cleared only if it still names this device; another platform's device
    // stays current.
    if (GlDevice::current() == _device.get()) GlDevice::set_current(nullptr);
    _device.reset();
  }
  if (_context) {
    SDL_GL_DeleteContext(_context);
    _context = nullptr;
  }
  if (_window) {
    SDL_DestroyWindow(_window);
    _window = nullptr;
  }
  if (_sdl_started) {
    // Only the subsystems init() started are released, so others, such as audio, keep running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdl_started = false;
  }
}

// Events are appended in SDL's order; `out` isn't cleared here, so the caller empties it between
// frames.
void SdlPlatform::poll_events(std::vector<InputEvent>& out) {
  SDL_Event e;
  glm::vec2 pixel_ratio(1.0f);
  {
    // SDL gives mouse positions in window units. With an 800x600 window and a 1600x1200 drawable
    // the ratio is 2, so a click at (100, 50) goes out as (200, 100). An empty window keeps the
    // ratio at 1 and avoids dividing by zero.
    glm::ivec2 px = window_size_pixels(), pt = window_size();
    if (pt.x > 0 && pt.y > 0) pixel_ratio = glm::vec2(px) / glm::vec2(pt);
  }
  // Closing the last window sends both a window-close and a quit event; report one.
  bool quit_reported = false;
  while (SDL_PollEvent(&e)) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        if (quit_reported) break;
        quit_reported = true;
        ev.type = InputEventType::QUIT;
        out.push_back(ev);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          ev.type = InputEventType::WINDOW_RESIZED;
          ev.size = window_size_pixels();
          // The device learns the new size before the event goes out, so whoever handles the event
          // finds both in agreement.
          if (_device) _device->set_window_size(ev.size);
          out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          ev.type = InputEventType::FOCUS_IN;
          out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Fingers still down will never report their release: end them as cancelled.
          for (const InputEvent& up : _fingers.cancel_all()) out.push_back(up);
          // Follows the cancelled touches, so gestures have ended by the time the loss of focus is
          // seen.
          ev.type = InputEventType::FOCUS_OUT;
          out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE && !quit_reported) {
          quit_reported = true;
          ev.type = InputEventType::QUIT;
          out.push_back(ev);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.type = InputEventType::MOUSE_BUTTON;
        ev.position = glm::vec2(e.button.x, e.button.y) * pixel_ratio;
        ev.button = button_of(e.button.button);
        ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        // A triple click counts as well, since `clicks` keeps rising; a release is never a double
        // click.
        ev.double_click = ev.pressed && e.button.clicks >= 2;
        // SDL can also send mouse events made up from a finger. The flag lets receivers tell them
        // from real mouse input, as the same finger arrives as a TOUCH event too.
        ev.made_from_touch = e.button.which == SDL_TOUCH_MOUSEID;
        ev.button_mask = mask_of(SDL_GetMouseState(nullptr, nullptr));
        ev.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        ev.type = InputEventType::MOUSE_MOTION;
        ev.position = glm::vec2(e.motion.x, e.motion.y) * pixel_ratio;
        ev.relative = glm::vec2(e.motion.xrel, e.motion.yrel) * pixel_ratio;
        ev.button_mask = mask_of(e.motion.state);
        ev.made_from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
        out.push_back(ev);
        break;
      case SDL_MOUSEWHEEL: {
        ev.type = InputEventType::MOUSE_WHEEL;
        int mx = 0, my = 0;
        // The position comes from the mouse's current state rather than from the wheel event.
        SDL_GetMouseState(&mx, &my);
        ev.position = glm::vec2(mx, my) * pixel_ratio;
        // A flipped wheel reports its values with the opposite sign, so -1.5 becomes 1.5 and the
        // direction means the same on either setting.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ev.wheel = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * dir;
        ev.made_from_touch = e.wheel.which == SDL_TOUCH_MOUSEID;
        ev.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
        out.push_back(ev);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        glm::vec2 size = glm::vec2(window_size_pixels());
        // Finger positions are fractions of the window, so they are scaled by the pixel size
        // itself and not by pixel_ratio: (0.5, 0.25) in a 1600x1200 drawable is (800, 300).
        ev.position = glm::vec2(e.tfinger.x, e.tfinger.y) * size;
        // Looked up before the release below frees it, so the finger's last event still carries
        // the index it had while down.
        ev.touch_index = touch_index_for(e.tfinger.fingerId);
        if (e.type == SDL_FINGERMOTION) {
          ev.type = InputEventType::TOUCH_DRAG;
          ev.relative = glm::vec2(e.tfinger.dx, e.tfinger.dy) * size;
        } else {
          ev.type = InputEventType::TOUCH;
          ev.pressed = e.type == SDL_FINGERDOWN;
          if (!ev.pressed) release_touch_index(e.tfinger.fingerId);
        }
        out.push_back(ev);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = InputEventType::KEY;
        // A plain cast, so Key's values must keep the numbers of SDL's scancodes. Scancodes name
        // the key's place on the keyboard, not the character it types; characters come as TEXT.
        ev.key = static_cast<Key>(e.key.keysym.scancode);
        ev.pressed = e.type == SDL_KEYDOWN;
        ev.echo = e.key.repeat != 0;
        ev.modifiers = modifiers_of(e.key.keysym.mod);
        out.push_back(ev);
        break;
      case SDL_TEXTINPUT:
        ev.type = InputEventType::TEXT;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      default:
        break;
    }
  }
}

int SdlPlatform::touch_index_for(int64_t finger) { return _fingers.index_for(finger); }

void SdlPlatform::release_touch_index(int64_t finger) { _fingers.release(finger); }

void SdlPlatform::present() {
  if (!_window) return;
  SDL_GL_SwapWindow(_window);
  // Told after the swap, once the frame has been handed over.
  if (_device) _device->frame_presented();
}

glm::ivec2 SdlPlatform::window_size_pixels() const {
  if (!_window) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 SdlPlatform::window_size() const {
  if (!_window) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

// Pixels per window unit, taken from the widths alone: 1600 pixels over 800 units gives 2. Without
// a window both sizes are zero and the answer is 1.
float SdlPlatform::display_scale() const {
  glm::ivec2 px = window_size_pixels(), pt = window_size();
  return pt.x > 0 ? static_cast<float>(px.x) / static_cast<float>(pt.x) : 1.0f;
}

// A desktop window has no notch or rounded corners to avoid, so the whole drawable is given.
SafeArea SdlPlatform::safe_area() const {
  glm::ivec2 px = window_size_pixels();
  return {0, 0, px.x, px.y};
}

void SdlPlatform::set_window_title(const std::string& title) {
  if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

void SdlPlatform::set_window_size(glm::ivec2 size) {
  if (_window && size.x > 0 && size.y > 0) SDL_SetWindowSize(_window, size.x, size.y);
}

// Several flags can be set at once, so the order of the tests decides: fullscreen wins over
// minimized, and minimized over maximized.
WindowMode SdlPlatform::window_mode() const {
  if (!_window) return WindowMode::WINDOWED;
  uint32_t flags = SDL_GetWindowFlags(_window);
  if (flags & SDL_WINDOW_FULLSCREEN) return WindowMode::FULLSCREEN;  // also FULLSCREEN_DESKTOP
  if (flags & SDL_WINDOW_MINIMIZED) return WindowMode::MINIMIZED;
  if (flags & SDL_WINDOW_MAXIMIZED) return WindowMode::MAXIMIZED;
  return WindowMode::WINDOWED;
}

void SdlPlatform::set_window_mode(WindowMode mode) {
  if (!_window) return;
  switch (mode) {
    case WindowMode::FULLSCREEN:
      // The desktop kind of fullscreen covers the screen at its present resolution and doesn't
      // switch the video mode.
      SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    case WindowMode::MAXIMIZED:
      // Fullscreen is left first, so that the maximize applies to an ordinary window.
      SDL_SetWindowFullscreen(_window, 0);
      SDL_MaximizeWindow(_window);
      break;
    case WindowMode::MINIMIZED:
      SDL_MinimizeWindow(_window);
      break;
    case WindowMode::WINDOWED:
      SDL_SetWindowFullscreen(_window, 0);
      SDL_RestoreWindow(_window);
      break;
  }
}

void SdlPlatform::set_text_input(bool enabled) {
  if (enabled) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double SdlPlatform::now_seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlPlatform::open_folder(const std::string& absolute_path) {
  // Only a folder that exists goes to the desktop's opener, as a percent-encoded file address:
  // no name can be read as an option or another scheme.
  std::error_code ec;
  // The error code overload reports a missing or unreadable path as false instead of throwing.
  if (absolute_path.empty() || absolute_path.front() != '/' ||
      !std::filesystem::is_directory(absolute_path, ec)) {
    log::warning("open_folder: not an existing absolute folder");
    return false;
  }
  std::string url = "file://";
  static constexpr char HEX[] = "0123456789ABCDEF";
  // The bytes are taken as unsigned: isalnum needs that, and a negative char would index outside
  // HEX. A space (0x20) becomes "%20", and a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
  // Slashes stay as they are, so the path keeps its parts.
  for (unsigned char c : absolute_path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += char(c);
    } else {
      url += '%';
      url += HEX[c >> 4];
      url += HEX[c & 15];
    }
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warning(std::string("open_folder failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlPlatform::open_url(const std::string& url) {
  // Only web and mail addresses reach the system opener; other schemes could start programs.
  bool allowed =
      url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!allowed) {
    log::warning("open_url: refused an address that is not http(s) or mailto");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warning(std::string("open_url failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace velmor

namespace velmor {

// Each call makes a new device, owned by the caller.
std::unique_ptr<AudioDevice> SdlPlatform::make_audio_device() {
  return std::make_unique<SdlAudioDevice>();
}

// Only the first entry, the user's most preferred, is used: "en_US" with a country, "en" without,
// and an empty string when SDL knows none.
std::string SdlPlatform::preferred_locale() const {
  std::string locale;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    if (list[0].language) {
      locale = list[0].language;
      if (list[0].country) locale += std::string("_") + list[0].country;
    }
    // The strings belong to the list, so they are copied into `locale` before it is freed.
    SDL_free(list);
  }
  return locale;
}

}  // namespace velmor

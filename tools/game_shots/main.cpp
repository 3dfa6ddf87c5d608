// Plays the real game offscreen from a script and writes pictures of what it shows:
//   game_shots [--size WIDTHxHEIGHT] [--locale LOCALE] [--user-data-dir DIR] [--out DIR] STEP...
// Steps run in order, one drawn frame at a time (1/60 s of game time each):
//   home          until the home menu is drawn with no cover over it
//   wait:SCREEN   until the game UI shows that screen ("selection", "preview", "game", ...)
//   frames:N      N frames
//   press:TEXT    a click in the middle of the first visible button whose name or shown text
//                 is TEXT, once it is enabled (a page still loading shows its buttons disabled)
//   click:NAME    a click in the middle of the first visible control named NAME (a grid cell
//                 "EditorCell2_3", a palette tile "EditorTile:road", a text field)
//   until:NAME    until a visible control named NAME is shown
//   type:TEXT     TEXT typed into the control that has the keyboard focus
//   type-last-word:FILE  the last word of FILE's last line typed (a code from dev_server's
//                 outbox)
//   clear:NAME    a click on the field NAME, then everything in it selected and deleted
//   choose:NAME:N item N of the drop-down NAME, chosen with the keyboard after opening it
//   drag:NAME:DX:DY  one finger laid on the control NAME and moved by DX, DY pixels
//   key:KEY       a key press and release (UP, DOWN, LEFT, RIGHT, SPACE, ENTER, ESCAPE, P, TAB,
//                 BACKSPACE, A, D, W, S, Z, Y, 1, 2, 3), with CTRL+ and SHIFT+ in front for the
//                 modifiers
//   resize:WxH    the window takes that size in device pixels (as a player dragging its edge or
//                 turning a phone), then one frame; the window is made at the largest size
//                 of the script, as the offscreen driver never grows its drawing surface
//   shot:NAME     writes the next frame to OUT/NAME.png
// On the endless screen:
//   endless:STATE      until the endless screen is open in that state (choose, play, paused,
//                      reward, result)
//   endless-keys:N     the arrow keys of the next N moves of the clean route to the next delivery
//   endless-taps:N     taps on the board cells of the next N moves of that route
//   tap-cell:LANE,ROW  a tap on that cell of the endless board
//   deliveries:N       until the run has made N deliveries (or has ended)
// --locale is the system's language the game starts in when no language is stored (pt_BR).
// Without --user-data-dir the game keeps its files in a fresh temporary folder.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/common.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_map_area.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/main_game_scene.h"

using namespace velmor;

namespace {

constexpr int WAIT_FRAMES = 3000;

int usage() {
  std::fprintf(stderr,
               "usage: game_shots [--size WIDTHxHEIGHT] [--locale LOCALE] [--user-data-dir DIR] "
               "[--out DIR] STEP...\n  steps: home | wait:SCREEN | until:NAME | frames:N | "
               "press:TEXT | click:NAME | type:TEXT | type-last-word:FILE | clear:NAME | "
               "choose:NAME:N | drag:NAME:DX:DY | key:KEY | resize:WxH | shot:NAME | "
               "endless:STATE | endless-keys:N | endless-taps:N | tap-cell:LANE,ROW | "
               "deliveries:N\n");
  return 2;
}

ui::Control* find_control(Node& node, const std::string& name) {
  for (Node* child : node.children()) {
    if (auto* c = dynamic_cast<ui::Control*>(child)) {
      if (c->is_visible_in_tree() && c->name() == name) return c;
    }
    if (ui::Control* found = find_control(*child, name)) return found;
  }
  return nullptr;
}

ui::Button* find_button(Node& node, const std::string& text) {
  for (Node* child : node.children()) {
    if (auto* b = dynamic_cast<ui::Button*>(child)) {
      if (b->is_visible_in_tree() &&
          (b->name() == text || b->displayed_text() == text || b->text() == text)) {
        return b;
      }
    }
    if (ui::Button* found = find_button(*child, text)) return found;
  }
  return nullptr;
}

// The clean route of the block of the run's next delivery, from the end of the plan on.
std::vector<EndlessCell> path_to_delivery(const EndlessRun& run) {
  std::vector<EndlessCell> path;
  auto block = run.blocks.find(run.checkpoints);
  if (block == run.blocks.end() || block->second.routes.empty()) return path;
  for (const EndlessCell& c : block->second.routes.front())
    path.push_back({c.lane, static_cast<int>(c.row + 8 * run.checkpoints)});
  auto here = std::find(path.begin(), path.end(), run.endpoint());
  if (here != path.end()) path.erase(path.begin(), here + 1);
  return path;
}

struct Player {
  SdlPlatform& platform;
  GameScene& scene;
  std::string out;
  bool failed = false;

  // One frame: the window's events, the tree, the picture; optionally written out.
  bool frame(const std::string& shot = "") {
    std::vector<InputEvent> events;
    platform.poll_events(events);
    for (const InputEvent& e : events) scene.tree().push_input(e);
    scene.tree().process_frame(1.0 / 60.0, 1.0 / 60.0);
    GlDevice& device = *platform.gl_device();
    glm::ivec2 size = platform.window_size_pixels();
    device.set_window_size(size);
    device.bind_target(nullptr);
    std::string why;
    if (!scene.draw(device, size, &why)) {
      std::fprintf(stderr, "game_shots: %s\n", why.c_str());
      return false;
    }
    if (!shot.empty()) {
      Image picture = device.read_pixels(0, 0, size.x, size.y);
      std::string path = out + "/" + shot + ".png";
      if (!picture.save_png(path, &why)) {
        std::fprintf(stderr, "game_shots: %s\n", why.c_str());
        return false;
      }
      std::printf("shot %s\n", path.c_str());
    }
    platform.present();
    scene.tree().frame_drawn();
    return !scene.tree().quit_requested();
  }

  bool until(const std::function<bool()>& done, const std::string& what) {
    for (int i = 0; i < WAIT_FRAMES; ++i) {
      if (done()) return true;
      if (!frame()) return false;
    }
    std::fprintf(stderr, "game_shots: gave up waiting for %s (screen \"%s\")\n", what.c_str(),
                 scene.game_ui().screen.c_str());
    return false;
  }

  ui::Control* control(const std::string& name) {
    scene.ui_root().update_layout();
    ui::Control* c = find_control(scene.ui_root(), name);
    if (!c) {
      std::fprintf(stderr, "game_shots: no visible control \"%s\"\n", name.c_str());
      return nullptr;
    }
    // A player scrolls a control into view before touching it.
    for (Node* up = c->parent(); up; up = up->parent()) {
      if (auto* area = dynamic_cast<ui::ScrollContainer*>(up)) {
        area->ensure_control_visible(c);
        scene.ui_root().update_layout();
      }
    }
    return c;
  }
  void click_at(glm::vec2 canvas_point) {
    glm::vec2 at = scene.ui_root().to_window(canvas_point);
    scene.tree().push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    scene.tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    scene.tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
  }
  void tap_key(Key key, KeyModifiers mods) {
    scene.tree().push_input(InputEvent::key_event(key, true, mods));
    scene.tree().push_input(InputEvent::key_event(key, false, mods));
  }

  EndlessPilot* pilot() {
    return dynamic_cast<EndlessPilot*>(scene.ui_root().find_descendant(EndlessPilot::NODE_NAME));
  }

  // A touch on a cell of the endless board, where the board shows it.
  bool tap_cell(EndlessPilot& p, const EndlessCell& cell) {
    scene.ui_root().update_layout();
    EndlessBoard& board = p.board();
    Camera3D* camera = board.camera();
    if (!camera) return false;
    glm::dvec3 at =
        EndlessFrames::world_point({static_cast<double>(cell.lane), static_cast<double>(cell.row)},
                                   board.render_origin(), board.horizontal());
    at.y = EndlessFrames::GRID_Y;
    glm::vec2 in_map = camera->unproject_position(glm::vec3(at), board.view().viewport_size());
    glm::vec2 window = scene.ui_root().to_window(p.view().map->global_position() + in_map);
    scene.tree().push_input(InputEvent::touch(0, window, true));
    scene.tree().push_input(InputEvent::touch(0, window, false));
    return true;
  }

  // Queues the next moves of the route by keys or by taps, a frame apart.
  bool endless_moves(int count, bool taps) {
    EndlessPilot* p = pilot();
    if (!p || p->state != "play") {
      std::fprintf(stderr, "game_shots: no endless run under way\n");
      return false;
    }
    for (int i = 0; i < count; ++i) {
      std::vector<EndlessCell> path = path_to_delivery(p->run);
      if (path.empty()) break;
      if (taps) {
        if (!tap_cell(*p, path.front())) return false;
      } else {
        const glm::ivec2 s = p->board().from_canonical(path.front() - p->run.endpoint());
        tap_key(s.x < 0 ? Key::LEFT : s.x > 0 ? Key::RIGHT : s.y < 0 ? Key::UP : Key::DOWN, {});
      }
      if (!frame()) return false;
    }
    return true;
  }

  bool step(const std::string& s) {
    auto colon = s.find(':');
    std::string verb = s.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : s.substr(colon + 1);
    if (verb == "home") return until([&] { return scene.home_drawn(); }, "the home menu");
    if (verb == "wait") return until([&] { return scene.game_ui().screen == arg; }, arg);
    if (verb == "frames") {
      for (int i = 0, n = std::atoi(arg.c_str()); i < n; ++i)
        if (!frame()) return false;
      return true;
    }
    if (verb == "shot") return frame(arg);
    if (verb == "resize") {
      glm::ivec2 to;
      if (!parse_window_size(arg.c_str(), to)) return false;
      platform.set_window_size(to);
      // The offscreen driver takes the size at once but may tell no one: the game hears what a
      // desktop would send.
      if (platform.window_size_pixels() != to) {
        std::fprintf(stderr, "game_shots: the window did not take %s\n", arg.c_str());
        return false;
      }
      InputEvent resized;
      resized.type = InputEventType::WINDOW_RESIZED;
      resized.size = to;
      scene.tree().push_input(resized);
      return frame();
    }
    if (verb == "press") {
      scene.ui_root().update_layout();
      ui::Button* c = find_button(scene.ui_root(), arg);
      if (!c) {
        std::fprintf(stderr, "game_shots: no visible button \"%s\"\n", arg.c_str());
        return false;
      }
      // A page waiting for the server shows its cards disabled; a click on one would be lost, so
      // the press waits, as a player would, until the button takes presses (or is gone).
      if (c->disabled()) {
        const bool ready = until(
            [&] {
              scene.ui_root().update_layout();
              c = find_button(scene.ui_root(), arg);
              return !c || !c->disabled();
            },
            "the button \"" + arg + "\" to be enabled");
        if (!ready) return false;
        if (!c) {
          std::fprintf(stderr, "game_shots: the button \"%s\" went away while disabled\n",
                       arg.c_str());
          return false;
        }
      }
      // A button below the fold is scrolled into view first, as a player would.
      for (Node* n = c->parent(); n; n = n->parent()) {
        if (auto* scroll = dynamic_cast<ui::ScrollContainer*>(n)) {
          scroll->ensure_control_visible(c);
          scene.ui_root().update_layout();
          break;
        }
      }
      click_at(c->global_rect().center());
      return frame();
    }
    if (verb == "until") {
      return until([&] { return find_control(scene.ui_root(), arg) != nullptr; }, arg);
    }
    if (verb == "type" || verb == "type-last-word") {
      std::string text = arg;
      if (verb == "type-last-word") {
        std::ifstream file(arg);
        std::string line, last;
        while (std::getline(file, line)) {
          if (!line.empty()) last = line;
        }
        text = last.substr(last.rfind(' ') + 1);
        if (text.empty()) {
          std::fprintf(stderr, "game_shots: nothing to type from %s\n", arg.c_str());
          return false;
        }
      }
      InputEvent e;
      e.type = InputEventType::TEXT;
      e.text = text;
      scene.tree().push_input(e);
      return frame();
    }
    if (verb == "key") {
      static const std::map<std::string, Key> keys = {
          {"UP", Key::UP},         {"DOWN", Key::DOWN},
          {"LEFT", Key::LEFT},     {"RIGHT", Key::RIGHT},
          {"SPACE", Key::SPACE},   {"ENTER", Key::ENTER},
          {"ESCAPE", Key::ESCAPE}, {"P", Key::P},
          {"TAB", Key::TAB},       {"BACKSPACE", Key::BACKSPACE},
          {"A", Key::A},           {"D", Key::D},
          {"W", Key::W},           {"S", Key::S},
          {"Z", Key::Z},           {"Y", Key::Y},
          {"1", Key::DIGIT_1},     {"2", Key::DIGIT_2},
          {"3", Key::DIGIT_3}};
      KeyModifiers mods;
      std::string name = arg;
      for (bool more = true; more;) {
        more = false;
        if (name.rfind("CTRL+", 0) == 0) {
          mods.ctrl = true;
          name = name.substr(5);
          more = true;
        } else if (name.rfind("SHIFT+", 0) == 0) {
          mods.shift = true;
          name = name.substr(6);
          more = true;
        }
      }
      auto k = keys.find(name);
      if (k == keys.end()) return false;
      tap_key(k->second, mods);
      return frame();
    }
    if (verb == "click" || verb == "clear") {
      ui::Control* c = control(arg);
      if (!c) return false;
      click_at(c->global_rect().center());
      if (verb == "clear") {
        frame();
        KeyModifiers ctrl;
        ctrl.ctrl = true;
        tap_key(Key::A, ctrl);
        tap_key(Key::BACKSPACE, {});
      }
      return frame();
    }
    if (verb == "choose") {
      size_t last = arg.rfind(':');
      if (last == std::string::npos) return false;
      auto* list = dynamic_cast<ui::DropDown*>(control(arg.substr(0, last)));
      if (!list) return false;
      int target = std::atoi(arg.substr(last + 1).c_str());
      int from = std::max(0, list->selected());
      click_at(list->global_rect().center());
      frame();
      for (int i = from; i != target; i += target > from ? 1 : -1)
        tap_key(target > from ? Key::DOWN : Key::UP, {});
      tap_key(Key::ENTER, {});
      return frame();
    }
    if (verb == "drag") {
      size_t b = arg.rfind(':');
      size_t a = b == std::string::npos ? b : arg.rfind(':', b - 1);
      if (a == std::string::npos) return false;
      ui::Control* c = control(arg.substr(0, a));
      if (!c) return false;
      glm::vec2 move(std::atof(arg.substr(a + 1, b - a - 1).c_str()),
                     std::atof(arg.substr(b + 1).c_str()));
      glm::vec2 at = scene.ui_root().to_window(c->global_rect().center());
      scene.tree().push_input(InputEvent::touch(0, at, true));
      frame();
      for (int i = 1; i <= 6; ++i) {
        InputEvent e;
        e.type = InputEventType::TOUCH_DRAG;
        e.touch_index = 0;
        e.position = at + move * (static_cast<float>(i) / 6.0f);
        e.relative = move / 6.0f;
        scene.tree().push_input(e);
        frame();
      }
      scene.tree().push_input(InputEvent::touch(0, at + move, false));
      return frame();
    }
    if (verb == "endless")
      return until([&] { return pilot() && pilot()->state == arg; }, "the endless " + arg);
    if (verb == "endless-keys") return endless_moves(std::atoi(arg.c_str()), false);
    if (verb == "endless-taps") return endless_moves(std::atoi(arg.c_str()), true);
    if (verb == "tap-cell") {
      EndlessPilot* p = pilot();
      int lane = 0, row = 0;
      if (!p || std::sscanf(arg.c_str(), "%d,%d", &lane, &row) != 2) return false;
      return tap_cell(*p, {lane, row}) && frame();
    }
    if (verb == "deliveries") {
      const int wanted = std::atoi(arg.c_str());
      return until(
          [&] {
            EndlessPilot* p = pilot();
            return !p || p->run.checkpoints >= wanted || p->state != "play";
          },
          std::to_string(wanted) + " deliveries");
    }
    std::fprintf(stderr, "game_shots: unknown step \"%s\"\n", s.c_str());
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  glm::ivec2 size(1280, 800);
  std::string out = ".", user_dir, locale = "pt_BR";
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--size" && has_value) {
      if (!parse_window_size(argv[++i], size)) return usage();
    } else if (arg == "--locale" && has_value) {
      locale = argv[++i];
    } else if (arg == "--out" && has_value) {
      out = argv[++i];
    } else if (arg == "--user-data-dir" && has_value) {
      user_dir = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      steps.push_back(arg);
    } else {
      return usage();
    }
  }
  if (steps.empty()) return usage();
  std::error_code ec;
  std::filesystem::path temp;
  if (user_dir.empty()) {
    temp = std::filesystem::temp_directory_path() /
           ("game_shots_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(temp, ec);
    user_dir = temp.string();
  }
  files::set_user_data_dir_override(user_dir);
  init_package_roots();

  // The offscreen driver keeps the drawing surface it was created with: a window resized taller
  // or wider than that would show stale rows. The window starts at the largest size the script
  // asks for and takes the starting size before the game sees it.
  glm::ivec2 largest = size;
  for (const std::string& s : steps) {
    glm::ivec2 to;
    if (s.rfind("resize:", 0) == 0 && parse_window_size(s.c_str() + 7, to))
      largest = glm::max(largest, to);
  }
  prefer_offscreen_drivers();
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "Velmor game shots";
  config.window_size = largest;
  config.hidden = true;
  config.vsync = false;
  config.resizable = true;
  std::string error;
  if (!platform.init(config, &error)) {
    std::fprintf(stderr, "game_shots: %s\n", error.c_str());
    return 1;
  }
  if (largest != size) {
    platform.set_window_size(size);
    if (platform.window_size_pixels() != size) {
      std::fprintf(stderr, "game_shots: the window did not take its starting size\n");
      platform.shutdown();
      return 1;
    }
  }
  Localization::load_tables();
  int status = 0;
  {
    GameSceneOptions options;
    options.silent = true;
    options.system_locale = locale;
    GameScene scene(platform, options);
    scene.start();
    Player player{platform, scene, out};
    for (const std::string& s : steps) {
      if (!player.step(s)) {
        status = 1;
        break;
      }
    }
    scene.release_gpu();
  }
  platform.shutdown();
  if (!temp.empty()) std::filesystem::remove_all(temp, ec);
  return status;
}

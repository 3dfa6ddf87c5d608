// The real game scene in a hidden 1280 x 800 window on this machine's GL (offscreen drivers
// first), frame by frame as the game loop draws it: events, the scene tree, the picture, the
// swap. One scene goes through the game the way a player would: the home menu with its city
// (BM_GameSceneHome), then the 13 x 13 ring-road finale while the player plans
// (BM_GameSceneFinalePlanning) and while the van drives its winning route
// (BM_GameSceneFinaleDriving). BM_EmptyFrame is a clear and a swap of the same window, the floor
// of any frame here. Every frame ends with glFinish: the offscreen window's swap does not wait.
// Each reports the wall time of a frame (real time; the rasteriser's threads do most of the work),
// the CPU time the whole process spent on it (cpu_ms, every thread) and the GL draw calls of a
// frame (draw_calls, of them draw_calls_3d in the 3D pass; 0 when the 3D picture was kept because
// nothing in it moved), the vertices they sent (vertices; vertices_3d of the 3D pass, of them
// shadow_vertices into the shadow atlas), how often the still shadows were drawn anew
// (still_shadow_redraws, per frame) and how often the 3D view's still part came from its kept
// picture (still_layer_kept), the 3D view's resolution scale at the end (scale; the software
// profile adapts it to the frame times, as the game's window does; VELMOR_BENCH_FIXED_SCALE=1 keeps
// the profile's) and the process's peak resident memory so far (peak_rss_mb). The render profile in
// use is the label; VELMOR_RENDER_PROFILE=hardware|software chooses it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "domain/game_session.h"
#include "domain/packaged_maps.h"
#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/json_util.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/render/gl_device.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "offscreen_window.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/main.h"
#include "shell/main_game_scene.h"

using namespace velmor;

namespace {

constexpr const char* FINALE = "cidade_anel_metropolitano";
constexpr double FRAME = 1.0 / 60.0;

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double process_cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

ui::Button* find_button(Node& node, const std::string& name) {
  for (Node* child : node.children()) {
    if (auto* b = dynamic_cast<ui::Button*>(child)) {
      if (b->is_visible_in_tree() && b->name() == name) return b;
    }
    if (ui::Button* found = find_button(*child, name)) return found;
  }
  return nullptr;
}

// The one window and scene every benchmark here draws, carried from stage to stage.
class World {
 public:
  enum class Stage { NONE, HOME, PLANNING, DRIVING };

  static World& get() {
    static World world;
    return world;
  }

  bool open(benchmark::State& state) {
    if (_failed) {
      state.SkipWithError(_failure.c_str());
      return false;
    }
    if (_scene) return true;
    _user_dir = std::filesystem::temp_directory_path() / "velmor_bench_game_scene";
    std::filesystem::remove_all(_user_dir);
    std::filesystem::create_directories(_user_dir);
    files::set_user_data_dir_override(_user_dir);
    init_package_roots();
    // A player who has won every map before the finale, so that it is open.
    Json completed = Json::array();
    for (const Json& level : read_packaged_maps()) {
      if (json::get_text(level, "id") != FINALE) completed.push_back(json::get_text(level, "id"));
    }
    files::atomic_write_text(_user_dir / "progress.json",
                             json::write_pretty(Json{{"completed", completed}}));
    if (!bench::open_offscreen_window(_platform, state)) {
      fail("no window");
      return false;
    }
    Localization::load_tables();
    GameSceneOptions options;
    options.silent = true;
    options.system_locale = "pt_BR";
    const char* fixed = std::getenv("VELMOR_BENCH_FIXED_SCALE");
    options.adaptive_resolution = !(fixed && std::string(fixed) == "1");
    _scene = std::make_unique<GameScene>(_platform, options);
    _scene->start();
    return true;
  }

  GlDevice& device() { return *_platform.gl_device(); }
  SdlPlatform& platform() { return _platform; }
  GameScene& scene() { return *_scene; }

  // One frame as the game loop runs it, `delta` seconds after the last; the GL draw calls it made.
  int frame(double delta = FRAME) {
    std::vector<InputEvent> events;
    _platform.poll_events(events);
    for (const InputEvent& e : events) _scene->tree().push_input(e);
    _scene->tree().process_frame(delta, delta);
    GlDevice& gl = device();
    const glm::ivec2 size = _platform.window_size_pixels();
    gl.set_window_size(size);
    gl.reset_draw_calls();
    gl.bind_target(nullptr);
    _scene->draw(gl, size);
    const int calls = gl.draw_calls();
    _platform.present();
    // The offscreen window's swap does not wait for the picture: this does, as a shown one would.
    glFinish();
    _scene->tree().frame_drawn();
    return calls;
  }

  // Brings the scene to `stage` (the stages come in order; a later one is reached through the
  // earlier ones). False with the reason given to the benchmark when it cannot.
  bool reach(Stage stage, benchmark::State& state) {
    if (!open(state)) return false;
    if (_stage >= stage) return true;
    if (!until([&] { return _scene->home_drawn(); }, "the home menu")) return fail(state);
    _stage = Stage::HOME;
    if (stage == Stage::HOME) return true;
    if (!open_finale()) return fail(state);
    _stage = Stage::PLANNING;
    if (stage == Stage::PLANNING) return true;
    if (!launch_finale()) return fail(state);
    _stage = Stage::DRIVING;
    return true;
  }

  bool driving() const {
    return _scene && _scene->main().session() &&
           _scene->main().session()->phase() == SessionPhase::DRIVING;
  }

 private:
  bool fail(const std::string& why) {
    _failed = true;
    _failure = why;
    return false;
  }
  bool fail(benchmark::State& state) {
    if (!_failed) fail("could not reach the stage");
    state.SkipWithError(_failure.c_str());
    return false;
  }

  bool until(const std::function<bool()>& done, const std::string& what, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    return fail("gave up waiting for " + what + " on screen \"" + _scene->game_ui().screen + "\"");
  }

  // The button's press, once the screen has settled (its fade, deferred fits).
  void press(const std::string& name) {
    for (int i = 0; i < 8; ++i) frame();
    _scene->ui_root().update_layout();
    if (ui::Button* button = find_button(_scene->ui_root(), name)) button->pressed.emit();
    frame();
  }

  void key(Key k) {
    _scene->tree().push_input(InputEvent::key_event(k, true));
    _scene->tree().push_input(InputEvent::key_event(k, false));
  }

  // The finale's briefing, its tips closed, then its play screen.
  bool open_finale() {
    const Json& levels = _scene->main().levels();
    int index = -1;
    for (size_t i = 0; i < levels.size(); ++i) {
      if (json::get_text(levels[i], "id") == FINALE) index = int(i);
    }
    if (index < 0) return fail(std::string(FINALE) + " is not in the catalogue");
    _scene->main()._open_level_from_ui(index);
    const bool briefed = until(
        [&] {
          _scene->ui_root().update_layout();
          if (find_button(_scene->ui_root(), "PhaseTipClose")) {
            press("PhaseTipClose");
            return false;
          }
          ui::Button* plan = find_button(_scene->ui_root(), "PreviewPlan");
          return plan && !plan->disabled();
        },
        "the finale's briefing");
    if (!briefed) return false;
    press("PreviewPlan");
    if (!until([&] { return _scene->game_ui().screen == "game" && _scene->main().session(); },
               "the finale's play screen")) {
      return false;
    }
    // The camera settles on the whole map, as a player looking it over would see it (four
    // seconds, in long frames).
    for (int i = 0; i < 16; ++i) frame(0.25);
    return true;
  }

  // The packaged winning route's first order, typed as arrow keys and launched.
  bool launch_finale() {
    const std::filesystem::path path = std::filesystem::path(VELMOR_SOURCE_DIR) /
                                       "tests/fixtures/solutions" / (std::string(FINALE) + ".json");
    auto text = files::read_text(path, 1u << 20);
    auto solution = text ? json::parse(*text, {}) : std::nullopt;
    if (!solution) return fail("no packaged solution of the finale");
    for (const Json& event : json::get_array(*solution, "events")) {
      const int64_t op = json::to_int(event[1], -1);
      if (op == 3) break;  // the first launch
      if (op != 0) continue;
      const int dr = int(json::to_int(event[2], 0)), dc = int(json::to_int(event[3], 0));
      key(dr < 0 ? Key::UP : dr > 0 ? Key::DOWN : dc < 0 ? Key::LEFT : Key::RIGHT);
    }
    key(Key::ENTER);
    return until([&] { return driving(); }, "the van to drive", 600);
  }

  SdlPlatform _platform;
  std::unique_ptr<GameScene> _scene;
  std::filesystem::path _user_dir;
  Stage _stage = Stage::NONE;
  bool _failed = false;
  std::string _failure;
};

// Frames of the scene as it stands, with their counters.
void measure_frames(benchmark::State& state, const std::function<bool()>& still_valid) {
  World& world = World::get();
  double cpu = 0.0, calls = 0.0, calls_3d = 0.0, vertices = 0.0, vertices_3d = 0.0;
  double shadow_vertices = 0.0, still_redraws = 0.0, layer_kept = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (!still_valid()) {
      state.SkipWithError("the scene left the stage being measured");
      break;
    }
    const double before = process_cpu_ms();
    calls += world.frame();
    cpu += process_cpu_ms() - before;
    vertices += double(world.device().vertices());
    const RenderStats stats = world.scene().last_3d_stats();
    calls_3d += stats.draw_calls;
    vertices_3d += double(stats.vertices);
    shadow_vertices += double(stats.shadow_vertices);
    still_redraws += stats.shadow_still_redraws;
    layer_kept += stats.still_layer_kept ? 1.0 : 0.0;
    ++frames;
  }
  if (frames == 0) return;
  state.counters["cpu_ms"] = cpu / double(frames);
  state.counters["draw_calls"] = calls / double(frames);
  state.counters["draw_calls_3d"] = calls_3d / double(frames);
  state.counters["vertices"] = vertices / double(frames);
  state.counters["vertices_3d"] = vertices_3d / double(frames);
  state.counters["shadow_vertices"] = shadow_vertices / double(frames);
  state.counters["still_shadow_redraws"] = still_redraws / double(frames);
  state.counters["still_layer_kept"] = layer_kept / double(frames);
  state.counters["scale"] = world.scene().resolution_scale();
  state.counters["peak_rss_mb"] = peak_rss_mb();
  state.SetLabel(world.scene().render_profile().name());
}

void BM_EmptyFrame(benchmark::State& state) {
  World& world = World::get();
  if (!world.open(state)) return;
  GlDevice& gl = world.device();
  double cpu = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double before = process_cpu_ms();
    gl.set_window_size(world.platform().window_size_pixels());
    gl.bind_target(nullptr);
    gl.clear(Color(0.2f, 0.3f, 0.4f));
    world.platform().present();
    glFinish();
    cpu += process_cpu_ms() - before;
    ++frames;
  }
  if (frames > 0) state.counters["cpu_ms"] = cpu / double(frames);
  state.counters["draw_calls"] = 0;
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_GameSceneHome(benchmark::State& state) {
  if (!World::get().reach(World::Stage::HOME, state)) return;
  measure_frames(state, [] { return World::get().scene().game_ui().screen == "menu"; });
}
BENCHMARK(BM_GameSceneHome)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_GameSceneFinalePlanning(benchmark::State& state) {
  if (!World::get().reach(World::Stage::PLANNING, state)) return;
  measure_frames(state, [] {
    VelmorSession* session = World::get().scene().main().session();
    return session && session->phase() == SessionPhase::PLANNING;
  });
}
BENCHMARK(BM_GameSceneFinalePlanning)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_GameSceneFinaleDriving(benchmark::State& state) {
  if (!World::get().reach(World::Stage::DRIVING, state)) return;
  measure_frames(state, [] { return World::get().driving(); });
}
// Sixty frames of the drive (a second of game time), well within the first order's route.
BENCHMARK(BM_GameSceneFinaleDriving)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

}  // namespace

// A 15 x 15 board-like scene drawn offscreen at 1280 x 800 with sun shadows and 4x multisampling:
// 225 tiles, 300 props and 20 cars, each its own MeshInstance3D, so the numbers show what
// automatic instancing of identical mesh + material pairs buys. Tiles and props stand in a STATIC
// branch, as a built board does; the cars drive a little every frame, so each frame redraws their
// shadows over the kept still ones. Reports frame time and draw calls per frame, and on its own
// the GL-free part of a frame (walking, culling, batching, lights and shadow cascades).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/sdl_platform.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_list_builder.h"
#include "engine/render/renderer3d.h"
#include "offscreen_window.h"

using namespace velmor;

namespace {

Color hex(const char* t) { return Color::from_hex(t).value_or(Color(1, 0, 1)); }

// One mesh with several surfaces, each with its own material (like a model from the city kit).
std::shared_ptr<Mesh> kit_piece(std::initializer_list<std::pair<MeshArrays, const char*>> parts) {
  auto mesh = std::make_shared<Mesh>();
  for (const auto& [arrays, colour] : parts)
    mesh->add_surface(arrays, StandardMaterial::make(hex(colour)));
  return mesh;
}

MeshArrays moved(MeshArrays a, glm::vec3 by) {
  primitives::translate(a, by);
  return a;
}

struct BenchBoard {
  std::unique_ptr<Node> world;
  std::vector<Node3D*> cars;
};

BenchBoard build_board() {
  BenchBoard out;
  out.world = std::make_unique<Node>("Board");
  Node* world = out.world.get();
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::SKY;
  env->ambient_color = hex("#dceaf6");
  env->ambient_energy = 0.36f;
  env->tonemap = ToneMapper::FILMIC;
  env->exposure = 0.94f;
  world->make_child<WorldEnvironment>("Environment")->environment = env;
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-48, -28, 0});
  sun->energy = 1.05f;
  sun->shadow_enabled = true;
  sun->shadow_splits = 4;
  sun->shadow_max_distance = 38.0f;
  auto* fill = world->make_child<DirectionalLight3D>("FillLight");
  fill->set_rotation_degrees({-25, 150, 0});
  fill->energy = 0.18f;

  // Tiles: grass, straight road, crossing; each a base slab plus a surface.
  auto grass = kit_piece({{primitives::box({2, 0.35f, 2}), "#557f59"}});
  auto straight =
      kit_piece({{primitives::box({2, 0.35f, 2}), "#8a8f86"},
                 {moved(primitives::box({1.2f, 0.02f, 2}), {0, 0.185f, 0}), "#3d4147"}});
  auto crossing =
      kit_piece({{primitives::box({2, 0.35f, 2}), "#8a8f86"},
                 {moved(primitives::box({2, 0.02f, 1.2f}), {0, 0.185f, 0}), "#3d4147"},
                 {moved(primitives::box({1.2f, 0.02f, 2}), {0, 0.186f, 0}), "#3d4147"}});
  // Props: trees, houses, lamps, bushes, benches.
  auto tree =
      kit_piece({{moved(primitives::cylinder(0.08f, 0.1f, 0.6f, 8), {0, 0.3f, 0}), "#6b4a2b"},
                 {moved(primitives::sphere(0.4f, 0.8f, 12, 8), {0, 0.9f, 0}), "#3f7a3a"}});
  auto house = kit_piece({{moved(primitives::box({0.9f, 0.8f, 0.9f}), {0, 0.4f, 0}), "#d9cbb0"},
                          {moved(primitives::prism({1, 0.5f, 1}), {0, 1.05f, 0}), "#a8553a"}});
  auto lamp =
      kit_piece({{moved(primitives::cylinder(0.04f, 0.05f, 1.2f, 8), {0, 0.6f, 0}), "#2b2f36"},
                 {moved(primitives::sphere(0.1f, 0.2f, 8, 6), {0, 1.25f, 0}), "#ffe2a0"}});
  auto bush = kit_piece({{primitives::sphere(0.25f, 0.35f, 10, 6), "#4c8a45"}});
  auto bench = kit_piece({{primitives::box({0.6f, 0.08f, 0.2f}), "#8b6a45"}});
  // Cars: body, cabin, wheels.
  MeshArrays wheels;
  for (int i = 0; i < 4; ++i)
    wheels.append(moved(primitives::cylinder(0.09f, 0.09f, 0.08f, 10),
                        {i % 2 ? 0.2f : -0.2f, 0.09f, i / 2 ? 0.22f : -0.22f}));
  auto car =
      kit_piece({{moved(primitives::box({0.42f, 0.2f, 0.8f}), {0, 0.2f, 0}), "#c0392b"},
                 {moved(primitives::box({0.38f, 0.16f, 0.4f}), {0, 0.38f, -0.05f}), "#2c3e50"},
                 {wheels, "#1b1b1b"}});

  auto* still = world->make_child<Node3D>("Still");
  still->set_motion_hint(MotionHint::STATIC);
  int tiles = 0;
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      bool road_r = r % 4 == 1, road_c = c % 4 == 1;
      auto& mesh = road_r && road_c ? crossing : (road_r || road_c ? straight : grass);
      auto* t = still->make_child<MeshInstance3D>("Tile", mesh);
      t->set_position({(c - 7) * 2.0f, 0.175f, (r - 7) * 2.0f});
      if (road_r && !road_c) t->set_rotation_degrees({0, 90, 0});
      ++tiles;
    }
  }
  const std::shared_ptr<Mesh>* props[] = {&tree, &house, &lamp, &bush, &bench};
  int placed = 0;
  for (int i = 0; placed < 300; ++i) {
    int r = (i * 7) % 15, c = (i * 11 + i / 15) % 15;
    if (r % 4 == 1 || c % 4 == 1) continue;
    auto* p = still->make_child<MeshInstance3D>("Prop", *props[placed % 5]);
    float jx = ((i * 37) % 10) / 10.0f - 0.5f, jz = ((i * 53) % 10) / 10.0f - 0.5f;
    p->set_position({(c - 7) * 2.0f + jx * 1.4f, 0.35f, (r - 7) * 2.0f + jz * 1.4f});
    p->set_rotation_degrees({0, float((i * 47) % 360), 0});
    ++placed;
  }
  for (int i = 0; i < 20; ++i) {
    auto* v = world->make_child<MeshInstance3D>("Car", car);
    v->set_motion_hint(MotionHint::MOVING);
    int lane = i % 4;
    v->set_position({(lane * 4 - 6) * 2.0f + 0.24f, 0.36f, (i - 10) * 1.3f});
    out.cars.push_back(v);
  }
  auto* cam = world->make_child<Camera3D>("Camera");
  cam->set_orthogonal(30.0f, 0.05f, 200.0f);
  cam->look_at_from_position({0, 20, 20}, {0, 0, 0});
  cam->make_current();
  return out;
}

// The cars' next step along their lanes (they wrap around the board).
void drive(BenchBoard& board) {
  for (Node3D* car : board.cars) {
    glm::vec3 p = car->position();
    p.z = p.z > 13.0f ? -13.0f : p.z + 0.05f;
    car->set_position(p);
  }
}

void BM_BoardFrame(benchmark::State& state) {
  SdlPlatform platform;
  if (!bench::open_offscreen_window(platform, state)) return;
  GlDevice& device = *platform.gl_device();
  {
    Renderer3D renderer(device);
    renderer.set_shadow_atlas_size(static_cast<int>(state.range(0)));
    renderer.set_msaa_samples(static_cast<int>(state.range(1)));
    GlRenderTarget target(1280, 800);
    device.bind_target(&target);
    BenchBoard board = build_board();
    renderer.render(board.world.get());  // first frame uploads meshes and compiles programs
    glFinish();
    for (auto _ : state) {
      drive(board);
      renderer.render(board.world.get());
      glFinish();
    }
    const RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["shadow_draw_calls"] = s.shadow_draw_calls;
    state.counters["msaa"] = renderer.msaa_samples_used();
    state.counters["batches"] = s.batches;
    state.counters["objects"] = 545;
    state.SetLabel(device.renderer_name());
    device.bind_target(nullptr);
  }
}
// Shadow atlas size, multisample count.
BENCHMARK(BM_BoardFrame)
    ->Args({4096, 4})
    ->Args({2048, 4})
    ->Args({4096, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BoardRenderList(benchmark::State& state) {
  BenchBoard board = build_board();
  RenderListBuilder builder;
  RenderList list;
  RenderListRequest request;
  request.target_size = {1280, 800};
  for (auto _ : state) {
    builder.build(board.world.get(), request, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  size_t casters = 0;
  for (const ShadowCascade& c : list.cascades) casters += c.casters.size() + c.still_casters.size();
  state.counters["batches"] =
      static_cast<double>(list.opaque.size() + list.overlay.size() + list.transparent.size());
  state.counters["shadow_batches"] = static_cast<double>(casters);
}
BENCHMARK(BM_BoardRenderList)->Unit(benchmark::kMicrosecond);

}  // namespace

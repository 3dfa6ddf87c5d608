/*
 * Loads packaged glTF models and shaders, stages them under lights, renders them into offscreen GL
 * targets and saves the pictures as WebP. A model enters through the library's instance(), which
 * caches the parsed scene and lays the vertex-colour material over the new copy. stage_look() only
 * works out values and add_stage() turns them into nodes, so a caller can adjust the look in
 * between, as thumbnail_world() does. Rendering and draw_over() need an OffscreenGl whose init()
 * has succeeded, because both use its device; composite() and save_webp() work on pixels alone.
 */
#include "kit_render.h"

#include <webp/encode.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/render/gl_device.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/canvas_renderer.h"

namespace velmor::kit {

namespace {

// Text that doesn't parse as a colour comes back as magenta, so a mistyped constant shows up in
// the picture instead of stopping the run.
Color hexc(std::string_view text) {
  return Color::from_hex(std::string(text)).value_or(Color(1, 0, 1));
}

// A null material, or one that isn't an ImportedMaterial, fails the cast and counts as
// replaceable.
bool keeps_own_material(const std::shared_ptr<Material>& m) {
  auto imported = std::dynamic_pointer_cast<ImportedMaterial>(m);
  if (!imported) return false;
  const std::string& name = imported->resource_name;
  return name.rfind(CityKit::SIGNAL_MATERIAL_PREFIX, 0) == 0 ||
         name == CityKit::NIGHT_WINDOW_MATERIAL;
}

// Visits the parent before its children. The child count is read again at each step, so a callback
// that adds or removes nodes changes what is visited.
template <typename F>
void walk(Node* node, const F& f) {
  f(node);
  for (size_t i = 0; i < node->child_count(); ++i) walk(node->child(i), f);
}

}  // namespace

std::optional<std::filesystem::path> KitFiles::find(std::string_view packaged) const {
  return find_packaged_file(packaged, roots);
}

KitFiles KitFiles::of_build() { return KitFiles{package_roots()}; }

KitLibrary::KitLibrary(KitFiles files) : _files(std::move(files)) {}

std::unique_ptr<Node3D> KitLibrary::instance(std::string_view packaged, const std::string& name) {
  // The map compares with std::less<>, so the string_view is looked up without building a
  // std::string.
  auto it = _scenes.find(packaged);
  if (it == _scenes.end()) {
    std::shared_ptr<ModelScene> scene;
    if (auto file = _files.find(packaged)) {
      std::string error;
      auto data = load_gltf_file(*file, &error);
      if (data) scene = ModelScene::from_model(data, &error);
      if (!scene) last_error = std::string(packaged) + ": " + error;
    } else {
      last_error = std::string(packaged) + ": missing";
    }
    // A failed load is stored too, as a null scene. Later calls for the same path return null
    // without touching the disk, and they don't set last_error again.
    it = _scenes.emplace(std::string(packaged), scene).first;
  }
  if (!it->second) return nullptr;
  std::unique_ptr<Node3D> node = it->second->instantiate(name);
  // The material pass runs on the new nodes of each call, because the cache holds the scene as it
  // was loaded. Without a kit material the model keeps its imported ones.
  if (auto m = kit_material()) apply_kit_material(node.get(), m);
  return node;
}

std::shared_ptr<Material> KitLibrary::kit_material() {
  // The flag is set before the attempt, so a missing or unreadable shader file is looked for only
  // once and the null result stands for the life of the library.
  if (!_kit_material_tried) {
    _kit_material_tried = true;
    std::string path =
        std::string(CityKit::VERTEX_COLOR_MATERIAL) + std::string(CityKit::MATERIAL_SHADER_ENDING);
    if (auto file = _files.find(path)) {
      if (auto text = files::read_text(*file, 1 << 20)) {
        _kit_material = ShaderMaterial::from_source("cidade_vertex_colors", *text);
      }
    }
  }
  return _kit_material;
}

std::shared_ptr<ShaderMaterial> KitLibrary::shader(const std::string& name) {
  auto it = _shaders.find(name);
  if (it != _shaders.end()) return it->second;
  std::shared_ptr<ShaderMaterial> m;
  if (auto file = _files.find("materials/" + name + ".glsl")) {
    if (auto text = files::read_text(*file, 1 << 20)) m = ShaderMaterial::from_source(name, *text);
  }
  if (!m) last_error = "materials/" + name + ".glsl: missing";
  // Null is cached like a real shader: the first miss writes last_error, and a repeated request
  // just returns null.
  _shaders[name] = m;
  return m;
}

void apply_kit_material(Node* node, const std::shared_ptr<Material>& material) {
  walk(node, [&](Node* n) {
    auto* mi = dynamic_cast<MeshInstance3D*>(n);
    if (!mi || !mi->mesh()) return;
    const Mesh& mesh = *mi->mesh();
    for (size_t i = 0; i < mesh.surface_count(); ++i) {
      // This test comes before the colour test, so a lens or night window that also carries vertex
      // colours still keeps its own material.
      if (keeps_own_material(mesh.surface_material(i))) continue;
      if (!mesh.surface(i).arrays.colors.empty()) mi->set_surface_override_material(i, material);
    }
  });
}

void light_signal_lenses(Node* node, const std::string& ns, const std::string& ew) {
  walk(node, [&](Node* n) {
    auto* mi = dynamic_cast<MeshInstance3D*>(n);
    // Lenses are recognised by the name of the mesh node here, while apply_kit_material() goes by
    // the name of the material; both compare with the same prefix.
    if (!mi || mi->name().rfind(CityKit::SIGNAL_MATERIAL_PREFIX, 0) != 0) return;
    auto* head = dynamic_cast<Node3D*>(mi->parent());
    if (!head) return;
    // The head's local -z is taken as the way it faces. Only the larger of the x and z parts
    // matters, so a slightly turned head still belongs to one axis; an exact tie counts as x.
    glm::vec3 forward = head->global_transform().xform_direction(glm::vec3(0, 0, -1));
    bool along_z = std::abs(forward.z) > std::abs(forward.x);
    std::string lower = mi->name();
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // An "amber" lens answers to "yellow", so callers must pass "yellow". A name with neither
    // amber nor green in it is treated as red.
    std::string own = lower.find("amber") != std::string::npos   ? "yellow"
                      : lower.find("green") != std::string::npos ? "green"
                                                                 : "red";
    Color lit = own == "yellow"  ? hexc("#FFC857")
                : own == "green" ? hexc("#65E49A")
                                 : hexc("#FF514D");
    // With ns "green" and ew "red", a head facing (0, 0, -1) lights its green lens, and one turned
    // a quarter about y lights its red lens.
    bool on = own == (along_z ? ns : ew);
    auto m = std::make_shared<StandardMaterial>();
    // An unlit lens goes 76% of the way to black, so it keeps 24% of its colour and can still be
    // told apart.
    m->albedo = on ? lit : lit.lerp(Color(0, 0, 0, 1), 0.76f);
    m->emission = lit;
    m->emission_energy = on ? 0.9f : 0.015f;
    m->roughness = 0.3f;
    mi->material_override = m;
  });
}

// Values are laid down in layers: theme first, then night lighting for the city, then the biome. A
// later layer replaces what an earlier one set, so the order of the blocks matters.
StageLook stage_look(const std::string& theme, const std::string& lighting,
                     const std::string& biome) {
  StageLook look;
  Environment& e = look.env;
  bool city = theme == "city";
  bool night = theme == "night";
  // Night lighting has an effect only on the city theme; "night" as a theme of its own follows a
  // separate path through the conditions below.
  bool city_night = city && lighting == "night";
  struct Palette {
    const char *ground, *sky, *horizon;
  };
  // These colours stay in use for a theme that none of the following lines names.
  Palette p = {"#557F59", "#7DB2C9", "#EFE6CA"};
  if (theme == "park") p = {"#507B56", "#7FB3C8", "#EAE4C8"};
  if (city) p = {"#5B7060", "#8FB0C4", "#EDE3C8"};
  if (theme == "coast") p = {"#537E72", "#76B5CE", "#F1E7CB"};
  if (theme == "island") p = {"#48776D", "#74B2C7", "#E6ECCB"};
  if (night) p = {"#223638", "#0D1826", "#1B2D3E"};
  if (city) {
    e.background = BackgroundMode::COLOR;
    e.background_color = hexc(city_night ? "#202E4A" : "#829590");
  } else {
    e.background = BackgroundMode::SKY;
    e.sky_top = hexc(p.sky);
    e.sky_horizon = hexc(p.horizon);
    Color g = hexc(p.ground), h = hexc(p.horizon);
    // By day the lower half of the sky is derived from the palette, at 82% of the ground and 86%
    // of the horizon colour. Night uses fixed colours instead.
    e.ground_bottom = night ? hexc("#0C1419") : Color(g.r * 0.82f, g.g * 0.82f, g.b * 0.82f, 1);
    e.ground_horizon = night ? hexc("#182834") : Color(h.r * 0.86f, h.g * 0.86f, h.b * 0.86f, 1);
    e.background_color = hexc(p.horizon);
  }
  e.ambient_color = hexc(city ? "#B1CBF0" : night ? "#9FB6D4" : "#DCEAF6");
  e.ambient_energy = city ? 0.31f : night ? 0.22f : 0.36f;
  e.exposure = city ? 0.96f : night ? 0.92f : 0.94f;
  e.tonemap = city ? ToneMapper::ACES : ToneMapper::FILMIC;
  // Must follow the general city values above, which would otherwise overwrite it. The tone mapper
  // stays as set for the city.
  if (city_night) {
    e.ambient_color = hexc("#B6C7F4");
    e.ambient_energy = 0.43f;
    e.exposure = 0.98f;
  }
  if (city) {
    look.sun_degrees = {-37, -50, 0};
    look.sun_energy = 1.14f;
    look.sun_color = hexc("#FFDCAC");
  } else {
    look.sun_degrees = {-48, -28, 0};
    look.sun_energy = night ? 0.42f : 1.05f;
    look.sun_color = hexc(night ? "#B7C9EC" : "#FFE2B0");
  }
  if (city_night) {
    look.sun_degrees = {-49, -37, 0};
    look.sun_energy = 0.56f;
    look.sun_color = hexc("#BCCFFF");
  }
  look.fill_energy = city ? 0.085f : night ? 0.12f : 0.18f;
  look.fill_color = hexc(night ? "#7DA7C9" : "#BFD8FF");
  if (city_night) {
    look.fill_energy = 0.18f;
    look.fill_color = hexc("#F9C4A3");
  }
  // A biome with a palette overrides background, ambient and sun colour and energy, whatever the
  // theme. Sun angles, exposure, tone mapping and fill light still come from the theme.
  if (const auto* b = BiomeProfiles::palette(biome)) {
    e.background = BackgroundMode::COLOR;
    e.background_color = hexc(b->sky);
    e.ambient_energy = biome == "neve" ? 0.36f : 0.3f;
    e.ambient_color = hexc(biome == "neve" ? "#CEDFF7" : "#E9E9D5");
    look.sun_color = hexc(b->sun);
    look.sun_energy = biome == "neve" ? 0.92f : 1.03f;
    if (lighting == "mist") {
      e.fog_enabled = true;
      e.fog_color = hexc("#BDC7C3");
      e.fog_density = 0.004f;
      // Mist scales the energy just set instead of replacing it: "neve" drops from 0.92 to about
      // 0.68, other biomes from 1.03 to about 0.76. Mist without a biome palette does nothing.
      look.sun_energy *= 0.74f;
    }
  }
  return look;
}

void add_stage(Node* world, const StageLook& look, float shadow_distance) {
  auto* we = world->make_child<WorldEnvironment>("Environment");
  // The environment is copied, so changing the look afterwards doesn't alter a world that is
  // already staged.
  we->environment = std::make_shared<Environment>(look.env);
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees(look.sun_degrees);
  sun->color = look.sun_color;
  sun->energy = look.sun_energy;
  sun->shadow_enabled = true;
  sun->shadow_splits = 2;
  sun->shadow_max_distance = shadow_distance;
  sun->shadow_blur = 0.7f;
  auto* fill = world->make_child<DirectionalLight3D>("FillLight");
  fill->set_rotation_degrees({-25, look.fill_yaw, 0});
  fill->color = look.fill_color;
  fill->energy = look.fill_energy;
}

// The model must not be null, and its ownership passes to the new world. The camera and pivot
// pointers are valid only as long as that world lives.
ThumbnailWorld thumbnail_world(std::unique_ptr<Node3D> model, Color background, float extent) {
  ThumbnailWorld t;
  t.world = std::make_unique<Node>("Thumbnail");
  // Starts from the city's day look and replaces some of it; the ACES tone mapping, the exposure
  // and the sun and fill colours carry over.
  StageLook look = stage_look("city", "day", "");
  look.env.background = BackgroundMode::COLOR;
  look.env.background_color = background;
  look.env.ambient_energy = 0.55f;
  look.env.ambient_color = hexc("#EDF3FA");
  look.sun_degrees = {-50, -35, 0};
  look.sun_energy = 1.05f;
  look.fill_energy = 0.25f;
  add_stage(t.world.get(), look, 12.0f);
  t.pivot = t.world->make_child<Node3D>("Pivot");
  // Measured before the move below, which leaves `model` empty, and before the pivot's transform
  // could affect the box.
  Aabb box = model->global_aabb_of_branch();
  Node3D* m = t.pivot->add_child(std::move(model));
  if (box.valid) {
    // The floor of 0.001 keeps the division below from hitting zero when the model has no size.
    float largest = std::max({box.size.x, box.size.y, box.size.z, 0.001f});
    float factor = extent / largest;
    t.pivot->set_scale(glm::vec3(factor));
    // The pivot scales before it moves, so the centre has to be scaled as well. With a largest
    // side of 2.0 and an extent of 1.32 the factor is 0.66, and a centre at y 0.5 needs the pivot
    // at y -0.33.
    t.pivot->set_position(-box.center() * factor);
  }
  (void)m;
  t.camera = t.world->make_child<Camera3D>("Camera");
  t.camera->set_perspective(30.0f, 0.05f, 50.0f);
  t.camera->look_at_from_position({2.0f, 1.5f, 2.45f}, {0, 0, 0});
  t.camera->make_current();
  return t;
}

bool OffscreenGl::init(std::string* error) {
  // The driver preference has to be in place before the platform starts up, or it would come too
  // late to influence the choice.
  prefer_offscreen_drivers();
  PlatformConfig config;
  config.title = "kit";
  config.window_size = {64, 64};
  config.hidden = true;
  config.vsync = false;
  // On failure no renderer exists, so renderer() and render() must not be called.
  if (!_platform.init(config, error)) return false;
  _renderer = std::make_unique<Renderer3D>(*_platform.gl_device());
  // Edges are smoothed by supersampling (render), so the renderer's own multisampling is off.
  _renderer->set_msaa_samples(0);
  _renderer->set_shadow_atlas_size(2048);
  return true;
}

Image OffscreenGl::render(Node* world, Camera3D* camera, glm::ivec2 size, int supersample,
                          bool transparent) {
  // Values below 1 count as 1. A size of 320 by 180 with a supersample of 2 is drawn at 640 by 360
  // and then reduced.
  int ss = std::max(1, supersample);
  GlRenderTarget target(size.x * ss, size.y * ss);
  GlDevice& d = device();
  d.bind_target(&target);
  _renderer->render(world, camera, nullptr, nullptr, transparent);
  // The picture is taken while the target is still bound; the target itself is gone once the
  // function returns.
  Image shot = _renderer->capture();
  d.bind_target(nullptr);
  return ss == 1 ? shot : shot.resized(size.x, size.y);
}

Image draw_over(OffscreenGl& gl, const Image& base, const std::function<void(ui::Canvas&)>& draw) {
  GlDevice& device = gl.device();
  GlRenderTarget target(base.width(), base.height());
  device.bind_target(&target);
  device.clear(Color(0, 0, 0, 0));
  auto texture = std::make_shared<ui::Texture>(base.width(), base.height());
  // Copies the raw bytes, so the texture is created with the base's width and height to make the
  // two buffers match.
  std::memcpy(texture->pixels.data(), base.data(), base.byte_size());
  ui::Canvas canvas;
  // The base goes onto the canvas first, so whatever the callback draws lands on top of it.
  canvas.draw_texture_rect(texture, ui::Rect2(0, 0, float(base.width()), float(base.height())));
  draw(canvas);
  ui::CanvasRenderer renderer;
  std::string error;
  // If the canvas can't be drawn, the caller gets the base back unchanged, and the error text is
  // dropped.
  Image out = base;
  if (renderer.draw(device, canvas, 1.0f, ui::Vec2(0.0f), &error)) {
    out = device.read_pixels(0, 0, base.width(), base.height());
  }
  renderer.release();
  device.bind_target(nullptr);
  return out;
}

Image composite(const Image& bottom, const Image& top) {
  Image out = bottom;
  // The smaller pixel count keeps both buffers in bounds. Pixels are paired by index, so rows line
  // up only when the widths are equal.
  size_t n = size_t(std::min(bottom.width() * bottom.height(), top.width() * top.height()));
  const uint8_t* t = top.data();
  uint8_t* o = out.data();
  for (size_t i = 0; i < n; ++i) {
    float a = float(t[i * 4 + 3]) / 255.0f;
    for (int k = 0; k < 3; ++k) {
      // Straight alpha: a top value of 200 with alpha 128 over 100 gives about 150.
      o[i * 4 + k] =
          uint8_t(std::lround(float(t[i * 4 + k]) * a + float(o[i * 4 + k]) * (1.0f - a)));
    }
    // Alpha takes the larger of the two values, so an opaque bottom stays opaque.
    o[i * 4 + 3] = uint8_t(std::max(o[i * 4 + 3], t[i * 4 + 3]));
  }
  return out;
}

bool save_webp(const Image& image, const std::filesystem::path& path, float quality,
               std::string* error) {
  uint8_t* out = nullptr;
  size_t size = 0;
  int stride = image.width() * 4;
  // A quality of exactly 100 is still lossy; anything above it, such as 101, only selects the
  // lossless encoder.
  if (quality > 100.0f) {
    size = WebPEncodeLosslessRGBA(image.data(), image.width(), image.height(), stride, &out);
  } else {
    size = WebPEncodeRGBA(image.data(), image.width(), image.height(), stride, quality, &out);
  }
  if (size == 0 || !out) {
    if (error) *error = "WebP encoding failed for " + path.string();
    return false;
  }
  std::error_code ec;
  // The error code isn't checked here; if the folder can't be made, the write that follows reports
  // the failure.
  std::filesystem::create_directories(path.parent_path(), ec);
  bool ok = files::atomic_write(
      path,
      [&](std::ostream& s) {
        s.write(reinterpret_cast<const char*>(out), std::streamsize(size));
        return bool(s);
      },
      error);
  // libwebp allocated the buffer, so it is released with WebPFree, and only after the write
  // callback has read it.
  WebPFree(out);
  return ok;
}

}  // namespace velmor::kit

#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/color.h"
#include "engine/render/gl_device.h"
#include "engine/render/texture.h"

namespace velmor {

enum class Transparency { OPAQUE, ALPHA, ALPHA_SCISSOR };

// What every material tells the renderer: how it blends, culls, tests depth and sorts. Plain
// data; the renderer turns it into GL state and programs when it draws. A copy is a material of
// its own (a new id), so a tinted copy draws and batches apart from its original.
class Material {
 public:
  Material() = default;
  virtual ~Material() = default;

  uint64_t id() const { return _id.value; }
  // A copy of this material (of its own kind), to change without touching the original.
  virtual std::shared_ptr<Material> duplicate() const { return std::make_shared<Material>(*this); }

  Transparency transparency = Transparency::OPAQUE;
  float alpha_scissor_threshold = 0.5f;
  CullMode cull_mode = CullMode::BACK;
  bool unshaded = false;
  bool no_depth_test = false;
  bool additive = false;
  // Transparent surfaces draw in priority order (lower first), then back to front.
  int render_priority = 0;
  // Opaque surfaces cast shadows unless told otherwise per instance.
  bool casts_shadow = true;
  // False for matte surfaces: no highlights at all, whatever the roughness, which also spares
  // their cost.
  bool specular = true;

  bool is_transparent() const { return transparency == Transparency::ALPHA || additive; }

 private:
  // Fresh for every material made or copied; assigning one material to another keeps the id.
  struct Id {
    uint64_t value;
    Id();
    Id(const Id&) : Id() {}
    Id& operator=(const Id&) { return *this; }
  };
  Id _id;
};

// The built-in lit surface: albedo colour times albedo texture times vertex colour (when
// enabled), emission, roughness.
class StandardMaterial : public Material {
 public:
  Color albedo{1, 1, 1, 1};
  std::shared_ptr<Texture2D> albedo_texture;
  bool vertex_color = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;
  float roughness = 1.0f;
  float metallic = 0.0f;
  glm::vec2 uv_scale{1.0f, 1.0f};

  std::shared_ptr<Material> duplicate() const override {
    return std::make_shared<StandardMaterial>(*this);
  }
  static std::shared_ptr<StandardMaterial> make(const Color& albedo) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = albedo;
    return m;
  }
};

using ShaderParam =
    std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, Color, std::shared_ptr<Texture2D>>;

// A surface whose look comes from a GLSL file under materials/ (the packaged shader folder).
// The file defines `void surface(inout SurfaceData s)` and may declare its own uniforms, which
// are set by name with set_param. Lines "#pragma surface FLAGS" set the drawing state: transparent,
// alpha_scissor, additive, unshaded, double_sided, no_depth_test, no_shadow, matte (no
// highlights), priority=N. The
// renderer compiles the file into the lit program on first use.
class ShaderMaterial : public Material {
 public:
  // Reads the packaged materials/<name>.glsl ("city_water" or "materials/city_water.glsl") from
  // the package roots; null with a reason when missing or unreadable.
  static std::shared_ptr<ShaderMaterial> load(const std::string& name,
                                              std::string* error = nullptr);
  // The same from one folder holding materials/.
  static std::shared_ptr<ShaderMaterial> load(const std::filesystem::path& root,
                                              const std::string& name, std::string* error);
  static std::shared_ptr<ShaderMaterial> from_source(std::string name, std::string source);
  // The same shader with its own copy of the parameters.
  std::shared_ptr<Material> duplicate() const override {
    return std::make_shared<ShaderMaterial>(*this);
  }

  const std::string& name() const { return _name; }
  const std::string& source() const { return _source; }

  void set_param(const std::string& uniform, ShaderParam value) {
    _params[uniform] = std::move(value);
  }
  const ShaderParam* param(const std::string& uniform) const;
  const std::map<std::string, ShaderParam>& params() const { return _params; }

 private:
  std::string _name;
  std::string _source;
  std::map<std::string, ShaderParam> _params;
};

}  // namespace velmor

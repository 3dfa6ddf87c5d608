#include "engine/render/renderer3d.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/render_shaders.h"

namespace velmor {

namespace rs = render_shaders;

struct Renderer3D::GpuSurface {
  std::unique_ptr<GlMeshBuffer> buffer;
  uint64_t revision = 0;
  uint64_t last_used = 0;
};

struct Renderer3D::Program {
  std::unique_ptr<GlShader> shader;
  uint64_t frame_stamp = 0;
  // Types of the active uniforms, so a colour can fill a vec3 as well as a vec4.
  std::map<std::string, GLenum> uniform_types;
};

struct Renderer3D::Instance {
  glm::mat4 model;
  glm::vec4 color;
  // Indices into the frame's light list (-1 ends the list).
  glm::vec4 lights0{-1.0f};
  glm::vec4 lights1{-1.0f};
};

struct Renderer3D::Batch {
  GpuSurface* surface = nullptr;
  const Material* material = nullptr;
  std::vector<Instance> instances;
  Aabb bounds;
  float sort_depth = 0.0f;
};

namespace {

struct LocalLight {
  glm::vec3 position;
  float range;
  glm::vec3 color;
  float attenuation;
  glm::vec4 spot;  // direction, cos of the half-angle; w = -2 for omni lights
  float spot_attenuation;
};

struct Item {
  const Mesh* mesh;
  size_t surface;
  const Material* material;
  glm::mat4 model;
  glm::vec4 color;
  Aabb bounds;
  bool shadow;
};

// Frustum planes (normal.xyz, d) of a view-projection matrix, pointing inwards.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& m) {
  glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& q : p) q /= glm::length(glm::vec3(q));
  return p;
}

bool box_outside(const std::array<glm::vec4, 6>& planes, const Aabb& b) {
  if (!b.valid) return false;
  glm::vec3 c = b.center(), h = b.size * 0.5f;
  for (const auto& p : planes) {
    float r = h.x * std::fabs(p.x) + h.y * std::fabs(p.y) + h.z * std::fabs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
  }
  return false;
}

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

int tonemap_code(ToneMapper t) {
  switch (t) {
    case ToneMapper::FILMIC:
      return 1;
    case ToneMapper::ACES:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

struct Renderer3D::Collected {
  Camera3D* current_camera = nullptr;
  Camera3D* first_camera = nullptr;
  const Environment* environment = nullptr;
  std::vector<const DirectionalLight3D*> directional;
  std::vector<LocalLight> locals;
  // The lights that reach the view, at most MAX_FRAME_LIGHTS, nearest the camera first.
  std::vector<LocalLight> frame_lights;
  std::vector<Item> items;
  // Frame values shared by every program.
  glm::mat4 view{1.0f}, view_proj{1.0f};
  glm::vec3 camera_position{0.0f};
  Environment env;
  int shadow_light = -1;
  int cascade_count = 0;
  std::vector<glm::mat4> cascade_matrix;
  glm::vec4 cascade_split{0.0f}, cascade_texel{0.0f};
  glm::vec2 shadow_bias{0.0f};
  float shadow_blur = 0.0f;
};

Renderer3D::Renderer3D(GlDevice& device) : _device(device) {
  _default_material = std::make_shared<StandardMaterial>();
  _default_material->vertex_color = true;
}

Renderer3D::~Renderer3D() { release_all(); }

void Renderer3D::release_all() {
  _surfaces.clear();
  _programs.clear();
  _sky.reset();
  _blit.reset();
  _shadow_atlas.reset();
  _view_targets.clear();
  if (_empty_vao) glDeleteVertexArrays(1, &_empty_vao);
  _empty_vao = 0;
}

void Renderer3D::set_shadow_atlas_size(int pixels) {
  pixels = std::clamp(pixels, 256, 8192);
  if (pixels != _shadow_atlas_size) _shadow_atlas.reset();
  _shadow_atlas_size = pixels;
}

Renderer3D::GpuSurface* Renderer3D::gpu_surface(const Mesh& mesh, size_t index) {
  auto& slot = _surfaces[{mesh.id(), index}];
  if (!slot) slot = std::make_unique<GpuSurface>();
  slot->last_used = _frame;
  if (slot->buffer && slot->revision == mesh.revision()) return slot.get();
  const MeshArrays& a = mesh.surface(index).arrays;
  size_t n = a.positions.size();
  _scratch.resize(n * 12);
  for (size_t i = 0; i < n; ++i) {
    float* v = &_scratch[i * 12];
    glm::vec3 p = a.positions[i];
    glm::vec3 nr = a.normals.empty() ? glm::vec3(0, 1, 0) : a.normals[i];
    glm::vec2 uv = a.uvs.empty() ? glm::vec2(0) : a.uvs[i];
    glm::vec4 c = a.colors.empty() ? glm::vec4(1) : a.colors[i];
    float vals[12] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    std::copy(vals, vals + 12, v);
  }
  const size_t f = sizeof(float);
  slot->buffer =
      std::make_unique<GlMeshBuffer>(std::vector<VertexAttribute>{{0, 3, GL_FLOAT, false, 0},
                                                                  {1, 3, GL_FLOAT, false, 3 * f},
                                                                  {2, 2, GL_FLOAT, false, 6 * f},
                                                                  {3, 4, GL_FLOAT, false, 8 * f}},
                                     12 * f);
  slot->buffer->upload_vertices(_scratch.data(), _scratch.size() * f);
  if (!a.indices.empty()) slot->buffer->upload_indices(a.indices.data(), a.indices.size());
  slot->buffer->set_instance_layout({{4, 4, GL_FLOAT, false, 0},
                                     {5, 4, GL_FLOAT, false, 4 * f},
                                     {6, 4, GL_FLOAT, false, 8 * f},
                                     {7, 4, GL_FLOAT, false, 12 * f},
                                     {8, 4, GL_FLOAT, false, 16 * f},
                                     {9, 4, GL_FLOAT, false, 20 * f},
                                     {10, 4, GL_FLOAT, false, 24 * f}},
                                    sizeof(Instance));
  slot->revision = mesh.revision();
  return slot.get();
}

Renderer3D::Program* Renderer3D::program_for(const Material* material) {
  auto* custom = dynamic_cast<const ShaderMaterial*>(material);
  std::string key = custom ? "custom:" + custom->name() + "\n" + custom->source() : "standard";
  auto it = _programs.find(key);
  if (it != _programs.end()) {
    if (it->second->shader) return it->second.get();
    return program_for(nullptr);  // failed once: the standard surface stands in
  }
  auto prog = std::make_unique<Program>();
  std::string error;
  prog->shader = GlShader::create(rs::SURFACE_VERTEX,
                                  rs::surface_fragment(custom ? custom->source() : ""), &error);
  if (!prog->shader) {
    std::string msg =
        (custom ? "shader material " + custom->name() : std::string("surface")) + ": " + error;
    log::error(msg);
    _shader_errors.push_back(msg);
  } else {
    GLint count = 0;
    glGetProgramiv(prog->shader->id(), GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[128];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(prog->shader->id(), static_cast<GLuint>(i), sizeof name, &len, &size,
                         &type, name);
      prog->uniform_types[std::string(name, static_cast<size_t>(len))] = type;
    }
    prog->shader->use();
    prog->shader->set("u_albedo_texture", 0);
    prog->shader->set("u_shadow_map", 1);
  }
  Program* raw = prog.get();
  _programs.emplace(key, std::move(prog));
  if (!raw->shader) return custom ? program_for(nullptr) : nullptr;
  return raw;
}

Renderer3D::Program* Renderer3D::depth_program() {
  auto it = _programs.find("depth");
  if (it != _programs.end()) return it->second->shader ? it->second.get() : nullptr;
  auto prog = std::make_unique<Program>();
  std::string error;
  prog->shader = GlShader::create(rs::DEPTH_VERTEX, rs::DEPTH_FRAGMENT, &error);
  if (!prog->shader) log::error("depth shader: " + error);
  Program* raw = prog->shader ? prog.get() : nullptr;
  _programs.emplace("depth", std::move(prog));
  return raw;
}

void Renderer3D::collect(Node* node, const Transform3D& parent, Collected& out,
                         bool parent_visible) {
  Transform3D g = parent;
  if (auto* n3 = dynamic_cast<Node3D*>(node)) {
    if (!n3->visible() || !parent_visible) return;
    g = parent * n3->transform();
    if (auto* cam = dynamic_cast<Camera3D*>(node)) {
      if (!out.first_camera) out.first_camera = cam;
      if (cam->is_current() && !out.current_camera) out.current_camera = cam;
    } else if (auto* mi = dynamic_cast<MeshInstance3D*>(node)) {
      if (const Mesh* mesh = mi->mesh().get()) {
        glm::mat4 model = g.to_mat4();
        Aabb bounds = mesh->aabb().transformed(g);
        for (size_t s = 0; s < mesh->surface_count(); ++s) {
          auto m = mi->active_material(s);
          const Material* mat = m ? m.get() : _default_material.get();
          out.items.push_back({mesh, s, mat, model, glm::vec4(1), bounds,
                               mi->cast_shadow && mat->casts_shadow && !mat->is_transparent()});
        }
      }
    } else if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(node)) {
      if (mm->multimesh && mm->multimesh->mesh) {
        const MultiMesh& m = *mm->multimesh;
        const Mesh* mesh = m.mesh.get();
        size_t n = m.drawn_count();
        for (size_t i = 0; i < n; ++i) {
          Transform3D t = g * m.transforms[i];
          glm::vec4 color = i < m.colors.size() ? m.colors[i].to_vec4() : glm::vec4(1);
          Aabb bounds = mesh->aabb().transformed(t);
          for (size_t s = 0; s < mesh->surface_count(); ++s) {
            auto mat_ptr =
                mm->material_override ? mm->material_override : mesh->surface_material(s);
            const Material* mat = mat_ptr ? mat_ptr.get() : _default_material.get();
            out.items.push_back({mesh, s, mat, t.to_mat4(), color, bounds,
                                 mm->cast_shadow && mat->casts_shadow && !mat->is_transparent()});
          }
        }
      }
    } else if (auto* pp = dynamic_cast<CpuParticles3D*>(node)) {
      if (pp->mesh) {
        std::vector<Transform3D> ts;
        std::vector<Color> cs;
        pp->instances(ts, cs);
        const Mesh* mesh = pp->mesh.get();
        for (size_t i = 0; i < ts.size(); ++i) {
          Aabb bounds = mesh->aabb().transformed(ts[i]);
          for (size_t s = 0; s < mesh->surface_count(); ++s) {
            auto mat_ptr =
                pp->material_override ? pp->material_override : mesh->surface_material(s);
            const Material* mat = mat_ptr ? mat_ptr.get() : _default_material.get();
            out.items.push_back({mesh, s, mat, ts[i].to_mat4(), cs[i].to_vec4(), bounds, false});
          }
        }
      }
    } else if (auto* dl = dynamic_cast<DirectionalLight3D*>(node)) {
      out.directional.push_back(dl);
    } else if (auto* ol = dynamic_cast<OmniLight3D*>(node)) {
      LocalLight l;
      l.position = g.origin;
      l.range = ol->range;
      l.color = rgb(ol->color) * ol->energy;
      l.attenuation = ol->attenuation;
      l.spot = glm::vec4(0, 0, -1, -2);
      l.spot_attenuation = 1.0f;
      if (auto* sl = dynamic_cast<SpotLight3D*>(node)) {
        glm::vec3 d = glm::normalize(-g.basis[2]);
        l.spot = glm::vec4(d, std::cos(glm::radians(sl->spot_angle_degrees)));
        l.spot_attenuation = sl->spot_attenuation;
      }
      out.locals.push_back(l);
    }
  } else if (auto* we = dynamic_cast<WorldEnvironment*>(node)) {
    if (!out.environment && we->environment) out.environment = we->environment.get();
  }
  for (size_t i = 0; i < node->child_count(); ++i) collect(node->child(i), g, out, true);
}

void Renderer3D::upload_instances(GpuSurface& s, const std::vector<Instance>& instances) {
  s.buffer->upload_instances(instances.data(), instances.size() * sizeof(Instance),
                             instances.size());
}

void Renderer3D::render_shadows(Collected& c, Camera3D& camera, float aspect,
                                const DirectionalLight3D& sun) {
  Program* prog = depth_program();
  if (!prog) return;
  if (!_shadow_atlas) {
    _shadow_atlas = std::make_unique<GlRenderTarget>(_shadow_atlas_size, _shadow_atlas_size,
                                                     GlRenderTarget::Kind::DEPTH_ONLY);
  }
  int splits = sun.shadow_splits >= 4 ? 4 : (sun.shadow_splits >= 2 ? 2 : 1);
  float near = camera.near();
  float far = std::min(camera.far(), std::max(near + 0.1f, sun.shadow_max_distance));
  if (camera.projection() == Camera3D::Projection::ORTHOGONAL) {
    // An overhead orthographic view sees its ground from its own distance on; split that range.
    glm::vec3 fwd = glm::normalize(-camera.global_transform().basis[2]);
    float ground_hit = std::fabs(fwd.y) > 1e-3f ? camera.global_position().y / -fwd.y : 0.0f;
    if (ground_hit > 0.0f) {
      float span = camera.size() * 1.5f + 4.0f;
      near = std::max(near, ground_hit - span);
      far = std::min(far + ground_hit, ground_hit + span);
    }
  }
  float lambda = camera.projection() == Camera3D::Projection::PERSPECTIVE ? 0.75f : 0.0f;
  int res = _shadow_atlas_size / 2;
  glm::vec3 dir = sun.direction();
  glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 light_rot = glm::lookAt(glm::vec3(0), dir, up);
  const glm::mat4 bias_m(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);

  _device.bind_target(_shadow_atlas.get());
  _device.set_depth(true, true);
  _device.set_blend(BlendMode::OPAQUE);
  _device.set_cull(CullMode::DISABLED);
  _device.clear_depth();
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  prog->shader->use();

  c.cascade_matrix.assign(4, glm::mat4(1.0f));
  float prev = near;
  for (int i = 0; i < splits; ++i) {
    float t = float(i + 1) / splits;
    float lin = near + (far - near) * t;
    float lg = near * std::pow(far / near, t);
    float split = lambda * lg + (1.0f - lambda) * lin;
    auto corners = camera.frustum_corners(prev, split, aspect);
    glm::vec3 centre(0.0f);
    for (auto& p : corners) centre += p;
    centre /= 8.0f;
    float radius = 0.0f;
    for (auto& p : corners) radius = std::max(radius, glm::length(p - centre));
    radius = std::ceil(radius * 16.0f) / 16.0f;
    float texel = 2.0f * radius / res;
    // Snap the centre to whole texels in light space so the shadow edges do not crawl.
    glm::vec3 ls = glm::vec3(light_rot * glm::vec4(centre, 1.0f));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    const float back = 60.0f;  // casters behind the slice (tall props, the camera's back)
    glm::mat4 view =
        glm::translate(glm::mat4(1.0f), -(ls + glm::vec3(0, 0, radius + back))) * light_rot;
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + back);
    glm::mat4 vp = proj * view;
    c.cascade_matrix[i] = bias_m * vp;
    c.cascade_split[i] = split;
    c.cascade_texel[i] = texel;
    prev = split;

    glViewport((i % 2) * res, (i / 2) * res, res, res);
    prog->shader->set("u_view_proj", vp);
    auto planes = frustum_planes(vp);
    std::map<std::pair<uint64_t, size_t>, Batch> batches;
    for (const Item& it : c.items) {
      if (!it.shadow || box_outside(planes, it.bounds)) continue;
      Batch& b = batches[{it.mesh->id(), it.surface}];
      if (!b.surface) b.surface = gpu_surface(*it.mesh, it.surface);
      b.instances.push_back({it.model, it.color, glm::vec4(-1.0f), glm::vec4(-1.0f)});
    }
    for (auto& [key, b] : batches) {
      upload_instances(*b.surface, b.instances);
      b.surface->buffer->draw_instanced();
      ++_stats.shadow_draw_calls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  c.cascade_count = splits;
  c.shadow_bias = glm::vec2(sun.shadow_bias * 4.0f, sun.shadow_normal_bias);
  c.shadow_blur = sun.shadow_blur;
}

void Renderer3D::set_frame_uniforms(Program& p, Collected& c) {
  if (p.frame_stamp == _frame) return;
  p.frame_stamp = _frame;
  GlShader& s = *p.shader;
  s.set("u_view_proj", c.view_proj);
  s.set("u_view", c.view);
  s.set("u_camera_position", c.camera_position);
  s.set("u_time", _time);
  s.set("u_ambient", rgb(c.env.ambient_color) * c.env.ambient_energy);
  std::vector<glm::vec3> dirs, colors;
  for (size_t i = 0; i < c.directional.size() && i < rs::MAX_DIRECTIONAL; ++i) {
    dirs.push_back(c.directional[i]->direction());
    colors.push_back(rgb(c.directional[i]->color) * c.directional[i]->energy);
  }
  s.set("u_dir_count", static_cast<int>(dirs.size()));
  s.set("u_dir_direction", dirs);
  s.set("u_dir_color", colors);
  s.set("u_shadow_light", c.shadow_light);
  s.set("u_cascade_count", c.cascade_count);
  if (c.cascade_count > 0) {
    s.set("u_cascade_matrix", c.cascade_matrix);
    s.set("u_cascade_split", c.cascade_split);
    s.set("u_cascade_texel", c.cascade_texel);
    s.set("u_shadow_bias", c.shadow_bias);
    s.set("u_shadow_blur", c.shadow_blur);
    s.set("u_shadow_atlas_texel", glm::vec2(1.0f / _shadow_atlas_size));
  }
  std::vector<glm::vec4> pos_range, color_att, spot;
  std::vector<float> spot_att;
  for (const auto& l : c.frame_lights) {
    pos_range.emplace_back(l.position, l.range);
    color_att.emplace_back(l.color, l.attenuation);
    spot.push_back(l.spot);
    spot_att.push_back(l.spot_attenuation);
  }
  s.set("u_light_position_range", pos_range);
  s.set("u_light_color_attenuation", color_att);
  s.set("u_light_spot", spot);
  s.set("u_light_spot_attenuation", spot_att);
  s.set("u_fog_enabled", c.env.fog_enabled ? 1 : 0);
  s.set("u_fog_color", rgb(c.env.fog_color));
  s.set("u_fog_params", glm::vec2(c.env.fog_density, c.env.fog_start));
  s.set("u_tonemap", tonemap_code(c.env.tonemap));
  s.set("u_exposure", c.env.exposure);
  s.set("u_white", c.env.white);
}

void Renderer3D::set_material_uniforms(Program& p, const Material* m) {
  GlShader& s = *p.shader;
  auto* std_mat = dynamic_cast<const StandardMaterial*>(m);
  GlTexture* albedo_tex = _device.white_texture();
  if (std_mat) {
    s.set("u_albedo", std_mat->albedo.to_vec4());
    s.set("u_vertex_color", std_mat->vertex_color ? 1 : 0);
    s.set("u_emission", rgb(std_mat->emission) * std_mat->emission_energy);
    s.set("u_roughness", std_mat->roughness);
    s.set("u_uv_scale", std_mat->uv_scale);
    if (std_mat->albedo_texture) albedo_tex = std_mat->albedo_texture->gl_texture();
  } else {
    s.set("u_albedo", glm::vec4(1));
    s.set("u_vertex_color", 1);
    s.set("u_emission", glm::vec3(0));
    s.set("u_roughness", 1.0f);
    s.set("u_uv_scale", glm::vec2(1));
  }
  albedo_tex->bind(0);
  s.set("u_unshaded", m->unshaded ? 1 : 0);
  s.set("u_alpha_scissor",
        m->transparency == Transparency::ALPHA_SCISSOR ? m->alpha_scissor_threshold : -1.0f);
  if (auto* custom = dynamic_cast<const ShaderMaterial*>(m)) {
    int unit = 2;
    for (const auto& [name, value] : custom->params()) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<Texture2D>>) {
              if (v) {
                v->gl_texture()->bind(unit);
                s.set(name, unit++);
              }
            } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, glm::vec4>) {
              glm::vec4 c;
              if constexpr (std::is_same_v<T, Color>) {
                c = v.to_vec4();
              } else {
                c = v;
              }
              auto t = p.uniform_types.find(name);
              if (t != p.uniform_types.end() && t->second == GL_FLOAT_VEC3) {
                s.set(name, glm::vec3(c));
              } else {
                s.set(name, c);
              }
            } else {
              s.set(name, v);
            }
          },
          value);
    }
  }
  // Dependent state for this material.
  if (m->is_transparent()) {
    _device.set_blend(m->additive ? BlendMode::ADDITIVE : BlendMode::ALPHA);
    _device.set_depth(!m->no_depth_test, false);
  } else {
    _device.set_blend(BlendMode::OPAQUE);
    _device.set_depth(!m->no_depth_test, !m->no_depth_test);
  }
  _device.set_cull(m->cull_mode);
}

void Renderer3D::draw_batch(Batch& b, Program& p, bool main_pass, Collected& c) {
  set_frame_uniforms(p, c);
  set_material_uniforms(p, b.material);
  p.shader->set("u_opaque", b.material->is_transparent() ? 0 : 1);
  upload_instances(*b.surface, b.instances);
  b.surface->buffer->draw_instanced();
  _stats.instances += static_cast<int>(b.instances.size());
}

namespace {
// Up to eight of the frame's lights whose reach touches the box, nearest first.
void assign_lights(const std::vector<LocalLight>& lights, const Aabb& box, glm::vec4& a,
                   glm::vec4& b) {
  a = b = glm::vec4(-1.0f);
  if (lights.empty() || !box.valid) return;
  std::pair<float, int> picked[rs::MAX_FRAME_LIGHTS];
  int n = 0;
  glm::vec3 lo = box.position, hi = box.end(), centre = box.center();
  for (size_t i = 0; i < lights.size(); ++i) {
    const LocalLight& l = lights[i];
    if (glm::length(glm::clamp(l.position, lo, hi) - l.position) > l.range) continue;
    picked[n++] = {glm::length(l.position - centre), static_cast<int>(i)};
  }
  std::sort(picked, picked + n);
  for (int k = 0; k < n && k < rs::MAX_LIGHTS_PER_OBJECT; ++k) {
    (k < 4 ? a : b)[k % 4] = static_cast<float>(picked[k].second);
  }
}
}  // namespace

bool Renderer3D::render(Node* world, Camera3D* camera, const Environment* environment,
                        GlRenderTarget* target, bool transparent_background) {
  ++_frame;
  _stats = RenderStats{};
  if (!world) return false;
  int calls_before = _device.draw_calls();
  if (target) _device.bind_target(target);
  glm::ivec2 size = _device.target_size();
  if (size.x <= 0 || size.y <= 0) return false;

  Collected c;
  collect(world, Transform3D(), c, true);
  if (!camera) camera = c.current_camera ? c.current_camera : c.first_camera;
  if (!camera) return false;
  c.env = environment ? *environment : (c.environment ? *c.environment : Environment());
  float aspect = float(size.x) / float(size.y);
  c.view = camera->view_matrix();
  c.view_proj = camera->projection_matrix(aspect) * c.view;
  c.camera_position = camera->global_position();

  // The first visible shadow-casting directional light gets the shadow map.
  GlRenderTarget* out_target = _device.bound_target();
  for (size_t i = 0; i < c.directional.size() && i < rs::MAX_DIRECTIONAL; ++i) {
    if (c.directional[i]->shadow_enabled) {
      c.shadow_light = static_cast<int>(i);
      render_shadows(c, *camera, aspect, *c.directional[i]);
      break;
    }
  }
  _device.bind_target(out_target);

  // Background.
  Color clear = transparent_background ? Color(0, 0, 0, 0) : c.env.background_color;
  _device.set_depth(true, true);
  _device.clear(clear, true);
  if (_shadow_atlas && c.cascade_count > 0) _shadow_atlas->depth()->bind(1);

  // Opaque groups, one instanced draw per mesh surface + material.
  auto planes = frustum_planes(c.view_proj);
  // Depth along the view axis sorts transparents the same way for both projections.
  const glm::vec3 camera_forward =
      glm::normalize(-camera->global_transform().orthonormalized().basis[2]);
  {
    std::vector<std::pair<float, size_t>> seen;
    for (size_t i = 0; i < c.locals.size(); ++i) {
      const LocalLight& l = c.locals[i];
      bool outside = false;
      for (const auto& p : planes) outside |= glm::dot(glm::vec3(p), l.position) + p.w < -l.range;
      if (!outside && l.range > 0.0f && glm::length(l.color) > 0.0f)
        seen.push_back({glm::length(l.position - c.camera_position), i});
    }
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t k = 0; k < seen.size() && k < rs::MAX_FRAME_LIGHTS; ++k)
      c.frame_lights.push_back(c.locals[seen[k].second]);
  }
  std::map<std::tuple<uint64_t, uint64_t, size_t>, Batch> opaque;
  // Transparent items group too (one emitter's particles, a row of glass panes), with their
  // instances sorted back to front inside the group and the groups by their farthest instance.
  std::map<std::tuple<int, uint64_t, uint64_t, size_t>, std::vector<std::pair<float, Instance>>>
      transparent_groups;
  std::map<std::tuple<int, uint64_t, uint64_t, size_t>, Batch> transparent_batches;
  for (const Item& it : c.items) {
    if (box_outside(planes, it.bounds)) {
      ++_stats.culled;
      continue;
    }
    if (it.material->is_transparent()) {
      auto key = std::make_tuple(it.material->render_priority, it.material->id(), it.mesh->id(),
                                 it.surface);
      Batch& b = transparent_batches[key];
      if (!b.surface) {
        b.surface = gpu_surface(*it.mesh, it.surface);
        b.material = it.material;
      }
      b.bounds = b.bounds.merged(it.bounds);
      Instance inst{it.model, it.color};
      assign_lights(c.frame_lights, it.bounds, inst.lights0, inst.lights1);
      transparent_groups[key].push_back(
          {glm::dot(it.bounds.center() - c.camera_position, camera_forward), inst});
      continue;
    }
    Batch& b = opaque[{it.material->id(), it.mesh->id(), it.surface}];
    if (!b.surface) {
      b.surface = gpu_surface(*it.mesh, it.surface);
      b.material = it.material;
    }
    Instance inst{it.model, it.color};
    assign_lights(c.frame_lights, it.bounds, inst.lights0, inst.lights1);
    b.instances.push_back(inst);
    b.bounds = b.bounds.merged(it.bounds);
  }
  auto draw_sky = [&] {
    if (c.env.background == BackgroundMode::SKY && !transparent_background) {
      if (!_sky) {
        std::string error;
        _sky = GlShader::create(rs::SKY_VERTEX, rs::SKY_FRAGMENT, &error);
        if (!_sky) log::error("sky shader: " + error);
      }
      if (_sky) {
        if (!_empty_vao) glGenVertexArrays(1, &_empty_vao);
        _sky->use();
        _sky->set("u_inverse_view_proj", glm::inverse(c.view_proj));
        _sky->set("u_sky_top", rgb(c.env.sky_top));
        _sky->set("u_sky_horizon", rgb(c.env.sky_horizon));
        _sky->set("u_ground_bottom", rgb(c.env.ground_bottom));
        _sky->set("u_ground_horizon", rgb(c.env.ground_horizon));
        _sky->set("u_energy", c.env.sky_energy);
        _sky->set("u_tonemap", tonemap_code(c.env.tonemap));
        _sky->set("u_exposure", c.env.exposure);
        _sky->set("u_white", c.env.white);
        // Drawn after the opaque groups at the far plane, so only uncovered pixels pay for it.
        _device.set_depth(true, false);
        _device.set_blend(BlendMode::OPAQUE);
        _device.set_cull(CullMode::DISABLED);
        glBindVertexArray(_empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        _device.count_draw_call();
      }
    }
  };
  // Depth-tested opaque groups, the sky behind them, then the ones drawn over everything.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) draw_sky();
    for (auto& [key, b] : opaque) {
      if (b.material->no_depth_test != (pass == 1)) continue;
      if (Program* p = program_for(b.material)) {
        p->shader->use();
        draw_batch(b, *p, true, c);
        ++_stats.batches;
      }
    }
  }
  std::vector<Batch> transparent;
  for (auto& [key, group] : transparent_groups) {
    std::stable_sort(group.begin(), group.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Batch& b = transparent_batches[key];
    b.sort_depth = group.front().first;
    for (auto& [depth, inst] : group) b.instances.push_back(inst);
    transparent.push_back(std::move(b));
  }
  std::stable_sort(transparent.begin(), transparent.end(), [](const Batch& a, const Batch& b) {
    if (a.material->render_priority != b.material->render_priority)
      return a.material->render_priority < b.material->render_priority;
    return a.sort_depth > b.sort_depth;
  });
  for (auto& b : transparent) {
    if (Program* p = program_for(b.material)) {
      p->shader->use();
      draw_batch(b, *p, true, c);
      ++_stats.batches;
    }
  }
  _device.set_blend(BlendMode::OPAQUE);
  _device.set_depth(false, true);
  _device.set_cull(CullMode::DISABLED);
  glBindVertexArray(0);
  _stats.draw_calls = _device.draw_calls() - calls_before;
  if (_frame % 120 == 0) evict_unused();
  return true;
}

bool Renderer3D::render_view(RenderView& view) {
  if (!view.needs_render()) return false;
  ViewTarget& entry = _view_targets[view.id()];
  entry.owner = view.life_token();
  auto& slot = entry.target;
  if (!slot || slot->width() != view.size().x || slot->height() != view.size().y) {
    slot = std::make_unique<GlRenderTarget>(view.size().x, view.size().y);
  }
  GlRenderTarget* previous = _device.bound_target();
  bool ok = render(view.world(), view.camera, view.environment.get(), slot.get(),
                   view.transparent_background);
  if (ok && view.keep_image) view.set_image(_device.read_target());
  _device.bind_target(previous);
  if (ok) view.mark_rendered();
  return ok;
}

GlTexture* Renderer3D::view_texture(const RenderView& view) const {
  auto it = _view_targets.find(view.id());
  return it == _view_targets.end() ? nullptr : it->second.target->color();
}

void Renderer3D::release_view(const RenderView& view) { _view_targets.erase(view.id()); }

void Renderer3D::draw_texture_rect(GlTexture* texture, int x, int y, int width, int height,
                                   bool flip_y) {
  if (!texture) return;
  if (!_blit) {
    std::string error;
    _blit = GlShader::create(rs::BLIT_VERTEX, rs::BLIT_FRAGMENT, &error);
    if (!_blit) {
      log::error("blit shader: " + error);
      return;
    }
  }
  if (!_empty_vao) glGenVertexArrays(1, &_empty_vao);
  glm::vec2 ts = glm::vec2(_device.target_size());
  _blit->use();
  _blit->set("u_rect", glm::vec4(x / ts.x * 2.0f - 1.0f, 1.0f - (y + height) / ts.y * 2.0f,
                                 width / ts.x * 2.0f, height / ts.y * 2.0f));
  // Images are uploaded top row first; render targets are bottom row first.
  _blit->set("u_uv_rect", flip_y ? glm::vec4(0, 0, 1, 1) : glm::vec4(0, 1, 1, -1));
  _blit->set("u_texture", 0);
  texture->bind(0);
  _device.set_depth(false, false);
  _device.set_cull(CullMode::DISABLED);
  _device.set_blend(BlendMode::ALPHA);
  glBindVertexArray(_empty_vao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  _device.count_draw_call();
  glBindVertexArray(0);
  _device.set_blend(BlendMode::OPAQUE);
}

Image Renderer3D::capture() const { return _device.read_target(); }

void Renderer3D::evict_unused() {
  for (auto it = _view_targets.begin(); it != _view_targets.end();) {
    if (it->second.owner.expired()) {
      it = _view_targets.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _surfaces.begin(); it != _surfaces.end();) {
    if (_frame - it->second->last_used > 600) {
      it = _surfaces.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace velmor

/*
 * Turns a node tree into the flat lists one frame needs. A depth-first walk first collects
 * cameras, lights, the environment and one item per drawable surface; build then picks the camera
 * and, from its matrices, works out shadow cascades, the lights in view and the instanced batches.
 * The order matters: lights are chosen before batching, because instances store indices into that
 * list. The result holds plain pointers to the camera, meshes and materials, among them the
 * builder's own fallback material, so those must outlive its use.
 */
#include "engine/render/render_list_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <tuple>

#include "engine/render/camera3d.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/light3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/render_shaders.h"

namespace velmor {

namespace rs = render_shaders;

// Puts every field back to its default, so a failed build leaves nothing of the previous frame. A
// field added to RenderList needs a line here.
void RenderList::clear() {
  camera = nullptr;
  environment = Environment();
  view = view_proj = glm::mat4(1.0f);
  camera_position = glm::vec3(0.0f);
  directional.clear();
  shadow_light = -1;
  cascades.clear();
  shadow_bias = glm::vec2(0.0f);
  shadow_blur = 0.0f;
  lights.clear();
  opaque.clear();
  sky = false;
  overlay.clear();
  transparent.clear();
  culled = 0;
}

// One surface of one drawn object.
struct RenderListBuilder::Item {
  // Plain pointers, meant to last for one build. The bounds further down are the world box of the
  // whole mesh, shared by all its surfaces.
  const Mesh* mesh;
  size_t surface;
  const Material* material;
  glm::mat4 model;
  glm::vec4 color;
  Aabb bounds;
  bool shadow;
  bool still = false;  // in a STATIC branch
};

// Working storage of one build, kept between frames so that the vectors can reuse their memory.
struct RenderListBuilder::Collected {
  // The first camera marked current wins, in tree order; first_camera is the fallback when none is
  // marked.
  Camera3D* current_camera = nullptr;
  Camera3D* first_camera = nullptr;
  const Environment* environment = nullptr;
  std::vector<const DirectionalLight3D*> directional;
  std::vector<RenderLight> locals;
  std::vector<Item> items;

  void clear() {
    current_camera = first_camera = nullptr;
    environment = nullptr;
    directional.clear();
    locals.clear();
    items.clear();
  }
};

namespace {

using Planes = std::array<glm::vec4, 6>;

// Frustum planes (normal.xyz, d) of a view-projection matrix, pointing inwards.
Planes frustum_planes(const glm::mat4& m) {
  // After transposing, t[i] is row i of the matrix. A point is inside when -w <= x <= w and
  // likewise for y and z, so row 3 plus or minus another row gives a plane whose value is positive
  // inside.
  glm::mat4 t = glm::transpose(m);
  Planes p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals make the plane value a distance in world units, which the box and light range
  // tests compare against.
  for (auto& q : p) q /= glm::length(glm::vec3(q));
  return p;
}

bool box_outside(const Planes& planes, const Aabb& b) {
  // An object without valid bounds cannot be judged, so it is kept.
  if (!b.valid) return false;
  glm::vec3 c = b.center(), h = b.size * 0.5f;
  for (const auto& p : planes) {
    // How far the box reaches along the plane's normal. With half sizes 1, 2, 3 and a normal along
    // y this is 2, so the box is outside once its centre lies more than 2 behind the plane. A box
    // near a corner of the view can pass all six tests and still be out of sight, which costs a
    // draw but loses nothing.
    float r = h.x * std::fabs(p.x) + h.y * std::fabs(p.y) + h.z * std::fabs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
  }
  return false;
}

// A light's colour is written as it looks (display-encoded); its energy scales the linear
// light, so an energy above 1 brightens without pushing the colour towards white.
glm::vec3 radiance(const Color& c, float energy) {
  // Negative channels become 0, as a fractional power of them is not a number. A channel of 0.5 at
  // energy 2 gives about 0.218 * 2 = 0.435.
  auto lin = [](float v) { return v <= 0.0f ? 0.0f : std::pow(v, 2.2f); };
  return glm::vec3(lin(c.r), lin(c.g), lin(c.b)) * energy;
}

// FNV-1a over the bytes of what a cached shadow depends on.
struct ShadowKey {
  uint64_t value = 14695981039346656037ull;
  void add_bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    // The result depends on the order of the bytes, so the same casters added in another order
    // give another key.
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  void add(uint64_t v) { add_bytes(&v, sizeof v); }
  void add(const glm::mat4& m) { add_bytes(&m[0][0], sizeof m); }
};

// Up to eight of the frame's lights whose reach touches the box, nearest first.
void assign_lights(const std::vector<RenderLight>& lights, const Aabb& box, RenderInstance& inst) {
  inst.lights0 = inst.lights1 = glm::vec4(-1.0f);
  if (lights.empty() || !box.valid) return;
  // The array cannot overflow, because choose_lights never keeps more than MAX_FRAME_LIGHTS
  // lights.
  std::pair<float, int> picked[rs::MAX_FRAME_LIGHTS];
  int n = 0;
  glm::vec3 lo = box.position, hi = box.end(), centre = box.center();
  for (size_t i = 0; i < lights.size(); ++i) {
    const RenderLight& l = lights[i];
    // Clamping the light's position to the box gives the box's nearest point, so a light inside
    // has distance 0.
    if (glm::length(glm::clamp(l.position, lo, hi) - l.position) > l.range) continue;
    // Ranking uses the distance to the box's centre instead, and equal distances fall back to the
    // lower index.
    picked[n++] = {glm::length(l.position - centre), static_cast<int>(i)};
  }
  std::sort(picked, picked + n);
  // The first four indices go to lights0 and the next to lights1, so k = 5 lands in lights1[1].
  // Unused slots keep the -1 that ends the list.
  for (int k = 0; k < n && k < rs::MAX_LIGHTS_PER_OBJECT; ++k) {
    (k < 4 ? inst.lights0 : inst.lights1)[k % 4] = static_cast<float>(picked[k].second);
  }
}

}  // namespace

RenderListBuilder::RenderListBuilder()
    : _default_material(std::make_shared<StandardMaterial>()),
      _collected(std::make_unique<Collected>()) {
  _default_material->vertex_color = true;
}

// Defined here because Collected is a complete type only in this file, and destroying it needs the
// full definition.
RenderListBuilder::~RenderListBuilder() = default;

void RenderListBuilder::collect(Node* node, const Transform3D& parent, Collected& out, bool still) {
  Transform3D g = parent;
  const Material* fallback = _default_material.get();
  // Marks where this node's own items begin, for the loop near the end that sets their still flag.
  const size_t first_item = out.items.size();
  if (auto* n3 = dynamic_cast<Node3D*>(node)) {
    // Leaving before the children takes the whole branch out, with its cameras, lights and
    // environments.
    if (!n3->visible()) return;
    g = parent * n3->transform();
    // An explicit hint replaces the inherited one for this node and its descendants. The walk
    // starts with false, so a branch without hints counts as moving.
    if (n3->motion_hint() != MotionHint::INHERIT) still = n3->motion_hint() == MotionHint::STATIC;
    if (auto* cam = dynamic_cast<Camera3D*>(node)) {
      if (!out.first_camera) out.first_camera = cam;
      if (cam->is_current() && !out.current_camera) out.current_camera = cam;
    } else if (auto* mi = dynamic_cast<MeshInstance3D*>(node)) {
      if (const Mesh* mesh = mi->mesh().get()) {
        glm::mat4 model = g.to_mat4();
        Aabb bounds = mesh->aabb().transformed(g);
        for (size_t s = 0; s < mesh->surface_count(); ++s) {
          auto m = mi->active_material(s);
          const Material* mat = m ? m.get() : fallback;
          // A surface casts a shadow only if the node and the material both allow it and the
          // material is opaque.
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
          // Copies beyond the end of the colour list are white.
          glm::vec4 color = i < m.colors.size() ? m.colors[i].to_vec4() : glm::vec4(1);
          Aabb bounds = mesh->aabb().transformed(t);
          for (size_t s = 0; s < mesh->surface_count(); ++s) {
            auto mat_ptr =
                mm->material_override ? mm->material_override : mesh->surface_material(s);
            const Material* mat = mat_ptr ? mat_ptr.get() : fallback;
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
          // Particle transforms are used as world-space ones, without the node's own transform.
          // The colour list has to be as long as the transform list, since both are read with the
          // same index.
          Aabb bounds = mesh->aabb().transformed(ts[i]);
          for (size_t s = 0; s < mesh->surface_count(); ++s) {
            auto mat_ptr =
                pp->material_override ? pp->material_override : mesh->surface_material(s);
            const Material* mat = mat_ptr ? mat_ptr.get() : fallback;
            out.items.push_back({mesh, s, mat, ts[i].to_mat4(), cs[i].to_vec4(), bounds, false});
          }
        }
      }
    } else if (auto* dl = dynamic_cast<DirectionalLight3D*>(node)) {
      out.directional.push_back(dl);
    } else if (auto* ol = dynamic_cast<OmniLight3D*>(node)) {
      // Spot lights pass through here too and then fill in their cone; for the others, spot.w
      // keeps its default of -2, which is below any cosine.
      RenderLight l;
      l.position = g.origin;
      l.range = ol->range;
      l.color = radiance(ol->color, ol->energy);
      l.attenuation = ol->attenuation;
      if (auto* sl = dynamic_cast<SpotLight3D*>(node)) {
        // The light shines along the node's local -z. A spot angle of 60 degrees stores a cosine
        // of 0.5.
        glm::vec3 d = glm::normalize(-g.basis[2]);
        l.spot = glm::vec4(d, std::cos(glm::radians(sl->spot_angle_degrees)));
        l.spot_attenuation = sl->spot_attenuation;
      }
      out.locals.push_back(l);
    }
  } else if (auto* we = dynamic_cast<WorldEnvironment*>(node)) {
    // The first environment in tree order wins.
    if (!out.environment && we->environment) out.environment = we->environment.get();
  }
  // Has to run before the children are visited, or it would overwrite the flags their own hints
  // gave them.
  for (size_t i = first_item; i < out.items.size(); ++i) out.items[i].still = still;
  for (size_t i = 0; i < node->child_count(); ++i) collect(node->child(i), g, out, still);
}

bool RenderListBuilder::build(Node* world, const RenderListRequest& request, RenderList& out) {
  out.clear();
  Collected& c = *_collected;
  c.clear();
  // Returning false leaves the list cleared; the size check also keeps the aspect ratio from
  // dividing by zero.
  if (!world || request.target_size.x <= 0 || request.target_size.y <= 0) return false;
  collect(world, Transform3D(), c, false);
  Camera3D* camera = request.camera;
  // The requested camera comes first, then the current one, then the first in the tree.
  if (!camera) camera = c.current_camera ? c.current_camera : c.first_camera;
  if (!camera) return false;

  out.camera = camera;
  out.environment =
      request.environment ? *request.environment : (c.environment ? *c.environment : Environment());
  float aspect = float(request.target_size.x) / float(request.target_size.y);
  out.view = camera->view_matrix();
  out.view_proj = camera->projection_matrix(aspect) * out.view;
  out.camera_position = camera->eye_transform().origin;
  out.sky = out.environment.background == BackgroundMode::SKY && !request.transparent_background;

  // Lights beyond the limit are dropped in tree order. Both lists keep the same order, so one
  // index serves both in the shadow search below.
  for (size_t i = 0; i < c.directional.size() && i < rs::MAX_DIRECTIONAL; ++i) {
    const DirectionalLight3D& d = *c.directional[i];
    out.directional.push_back({d.direction(), radiance(d.color, d.energy)});
  }
  // The first visible shadow-casting directional light gets the shadow map.
  for (size_t i = 0; i < out.directional.size(); ++i) {
    if (c.directional[i]->shadow_enabled) {
      out.shadow_light = static_cast<int>(i);
      add_shadow_cascades(*camera, aspect, *c.directional[i], request, out);
      break;
    }
  }
  // Must come before batch_visible, which writes indices into the list of lights filled here.
  choose_lights(out);
  // Depth along the view axis sorts transparents the same way for both projections.
  const glm::vec3 camera_forward =
      glm::normalize(-camera->global_transform().orthonormalized().basis[2]);
  batch_visible(camera_forward, request.split_still_opaque, out);
  return true;
}

void RenderListBuilder::add_cascade_casters(ShadowCascade& cascade) const {
  // Each cascade takes only the casters inside its own volume.
  Planes planes = frustum_planes(cascade.view_proj);
  std::map<std::pair<uint64_t, size_t>, RenderBatch> casters, still;
  ShadowKey key;
  // The cascade's view goes into the key first, so a changed view changes the key even when the
  // casters stay the same.
  key.add(cascade.view_proj);
  for (const Item& it : _collected->items) {
    if (!it.shadow || box_outside(planes, it.bounds)) continue;
    // The maps sort by mesh id and surface, so the order of batches does not depend on the order
    // of nodes. A batch just created by this lookup has a null mesh and is filled in below.
    RenderBatch& b = (it.still ? still : casters)[{it.mesh->id(), it.surface}];
    if (!b.mesh) {
      b.mesh = it.mesh;
      b.surface = it.surface;
    }
    b.instances.push_back({it.model, it.color});
    b.bounds = b.bounds.merged(it.bounds);
    // Only still casters feed the key, as the moving ones are not part of the reused shadow. The
    // revision is hashed along with the id so that a change to the mesh itself counts too.
    if (it.still) {
      key.add(it.mesh->id());
      key.add(it.mesh->revision());
      key.add(it.surface);
      key.add(it.model);
    }
  }
  for (auto& [k, b] : casters) cascade.casters.push_back(std::move(b));
  for (auto& [k, b] : still) cascade.still_casters.push_back(std::move(b));
  cascade.still_key = key.value;
}

void RenderListBuilder::add_shadow_cascades(const Camera3D& camera, float aspect,
                                            const DirectionalLight3D& sun,
                                            const RenderListRequest& request,
                                            RenderList& out) const {
  const int resolution = request.shadow_cascade_resolution;
  // Rounds the setting down to a supported count: 3 becomes 2, and anything below 2 becomes 1.
  int splits = sun.shadow_splits >= 4 ? 4 : (sun.shadow_splits >= 2 ? 2 : 1);
  float near = camera.near();
  // The range ends at the sun's shadow distance or the camera's far plane, whichever is nearer.
  float far = std::min(camera.far(), std::max(near + 0.1f, sun.shadow_max_distance));
  glm::vec3 dir = sun.direction();
  // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical sun uses
  // z.
  glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Looking from the origin makes this a pure rotation into light space, where the sun shines
  // along -z.
  glm::mat4 light_rot = glm::lookAt(glm::vec3(0), dir, up);
  // Maps clip coordinates from -1..1 to 0..1, as x * 0.5 + 0.5; the last four numbers are the
  // offset column.
  const glm::mat4 bias_m(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
  const float back = 60.0f;  // casters behind the slice (tall props, the camera's back)
  out.shadow_bias = glm::vec2(sun.shadow_bias * 4.0f, sun.shadow_normal_bias);
  out.shadow_blur = sun.shadow_blur;

  // One cascade is fitted around the still casters instead of following the camera. Its view
  // depends on their bounds and the sun's direction, so the key holds while only the camera moves.
  // Without a valid still caster the usual splitting below runs.
  if (request.shadows_around_still_casters) {
    Aabb still;
    for (const Item& it : _collected->items) {
      if (it.shadow && it.still) still = still.merged(it.bounds);
    }
    if (still.valid) {
      // The box's corners in light space, whole texels of margin around them.
      glm::vec3 lo(1e30f), hi(-1e30f);
      // The three bits of k choose the near or far side on x, y and z: k = 5 takes the far side on
      // x and z.
      for (int k = 0; k < 8; ++k) {
        glm::vec3 corner =
            still.position + still.size * glm::vec3(k & 1, (k >> 1) & 1, (k >> 2) & 1);
        glm::vec3 p = glm::vec3(light_rot * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      // Half the longer side plus 0.5, rounded up to a sixteenth: a side of 10 gives 88 / 16 =
      // 5.5. The rounding hides tiny changes in the bounds.
      const float half =
          std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 16.0f + 8.0f) / 16.0f;
      const float depth = (hi.z - lo.z) * 0.5f + 1.0f;
      const glm::vec3 centre = (lo + hi) * 0.5f;
      // Places the eye sunwards of the box by the extra distance, so casters between the sun and
      // the box are still caught. The far plane ends just past the box.
      glm::mat4 view =
          glm::translate(glm::mat4(1.0f), -(centre + glm::vec3(0, 0, depth + back))) * light_rot;
      glm::mat4 proj = glm::ortho(-half, half, -half, half, 0.0f, 2.0f * depth + back);
      ShadowCascade& cascade = out.cascades.emplace_back();
      cascade.view_proj = proj * view;
      cascade.lookup = bias_m * cascade.view_proj;
      // Reaching at least to the camera's far plane makes this one cascade cover the whole view
      // depth.
      cascade.split = std::max(far, camera.far());
      cascade.texel = 2.0f * half / float(resolution);
      add_cascade_casters(cascade);
      return;
    }
  }

  if (camera.projection() == Camera3D::Projection::ORTHOGONAL) {
    // An overhead orthographic view sees its ground from its own distance on; split that range.
    glm::vec3 fwd = glm::normalize(-camera.global_transform().basis[2]);
    // Distance along the view axis to the plane y = 0: a camera at height 10 looking straight down
    // gets 10. A level or upward view gets 0 or less and keeps its range.
    float ground_hit = std::fabs(fwd.y) > 1e-3f ? camera.global_position().y / -fwd.y : 0.0f;
    if (ground_hit > 0.0f) {
      float span = camera.size() * 1.5f + 4.0f;
      // With size 10 the span is 19, so ground at distance 50 moves the near end to 31 and limits
      // the far end to 69.
      near = std::max(near, ground_hit - span);
      far = std::min(far + ground_hit, ground_hit + span);
    }
  }
  // Perspective views lean towards logarithmic splits, which give more shadow detail close to the
  // camera; orthographic ones split evenly.
  float lambda = camera.projection() == Camera3D::Projection::PERSPECTIVE ? 0.75f : 0.0f;

  float prev = near;
  for (int i = 0; i < splits; ++i) {
    float t = float(i + 1) / splits;
    float lin = near + (far - near) * t;
    float lg = near * std::pow(far / near, t);
    // From near 1 to far 16 with four splits, the first even split is 4.75 and the logarithmic one
    // 2, so the blend ends at 0.75 * 2 + 0.25 * 4.75 = 2.6875.
    float split = lambda * lg + (1.0f - lambda) * lin;
    auto corners = camera.frustum_corners(prev, split, aspect);
    glm::vec3 centre(0.0f);
    for (auto& p : corners) centre += p;
    centre /= 8.0f;
    float radius = 0.0f;
    // A sphere around the slice keeps its size when the camera turns, so the texel size does not
    // change with the view direction.
    for (auto& p : corners) radius = std::max(radius, glm::length(p - centre));
    // Rounding up to a sixteenth absorbs small float differences between frames: 7.03 becomes
    // 7.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    float texel = 2.0f * radius / resolution;
    // Snap the centre to whole texels in light space so the shadow edges do not crawl.
    glm::vec3 ls = glm::vec3(light_rot * glm::vec4(centre, 1.0f));
    // With texels of 0.25, a centre at 3.9 moves to 3.75.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    glm::mat4 view =
        glm::translate(glm::mat4(1.0f), -(ls + glm::vec3(0, 0, radius + back))) * light_rot;
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + back);

    ShadowCascade& cascade = out.cascades.emplace_back();
    cascade.view_proj = proj * view;
    cascade.lookup = bias_m * cascade.view_proj;
    cascade.split = split;
    cascade.texel = texel;
    // The next slice starts where this one ends, which leaves no gap between cascades.
    prev = split;
    // Called once view_proj is set, since the casters are culled against it.
    add_cascade_casters(cascade);
  }
}

void RenderListBuilder::choose_lights(RenderList& out) const {
  Planes planes = frustum_planes(out.view_proj);
  const std::vector<RenderLight>& locals = _collected->locals;
  std::vector<std::pair<float, size_t>> seen;
  for (size_t i = 0; i < locals.size(); ++i) {
    const RenderLight& l = locals[i];
    bool outside = false;
    // A light is out of view when its whole sphere of reach lies behind one plane.
    for (const auto& p : planes) outside |= glm::dot(glm::vec3(p), l.position) + p.w < -l.range;
    if (!outside && l.range > 0.0f && glm::length(l.color) > 0.0f)
      seen.push_back({glm::length(l.position - out.camera_position), i});
  }
  // A stable sort keeps lights at equal distance in tree order, so the choice does not flicker
  // between them.
  std::stable_sort(seen.begin(), seen.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // When there are too many lights, the farthest ones are dropped.
  for (size_t k = 0; k < seen.size() && k < rs::MAX_FRAME_LIGHTS; ++k)
    out.lights.push_back(locals[seen[k].second]);
}

void RenderListBuilder::batch_visible(const glm::vec3& camera_forward, bool split_still,
                                      RenderList& out) {
  Planes planes = frustum_planes(out.view_proj);
  // Opaque groups draw in a fixed order of material, mesh and surface (still ones apart when
  // asked).
  std::map<std::tuple<uint64_t, uint64_t, size_t, bool>, RenderBatch> opaque;
  // Transparent items group too (one emitter's particles, a row of glass panes), with their
  // instances sorted back to front inside the group and the groups by their farthest instance.
  using TransparentKey = std::tuple<int, uint64_t, uint64_t, size_t>;
  std::map<TransparentKey, std::vector<std::pair<float, RenderInstance>>> transparent_groups;
  // Shares its keys with the map above: this one holds each batch's mesh, material and bounds,
  // while the instances wait there with their depths until they are sorted.
  std::map<TransparentKey, RenderBatch> transparent_batches;
  for (const Item& it : _collected->items) {
    if (box_outside(planes, it.bounds)) {
      // Counts surfaces, so a culled mesh with three surfaces adds 3.
      ++out.culled;
      continue;
    }
    RenderInstance inst{it.model, it.color};
    assign_lights(out.lights, it.bounds, inst);
    RenderBatch* b;
    if (it.material->is_transparent()) {
      TransparentKey key{it.material->render_priority, it.material->id(), it.mesh->id(),
                         it.surface};
      b = &transparent_batches[key];
      // Depth is measured from the camera to the centre of the item's box along the view axis.
      transparent_groups[key].push_back(
          {glm::dot(it.bounds.center() - out.camera_position, camera_forward), inst});
    } else {
      // Without the request the flag is false for all items, so still and moving copies share a
      // batch.
      const bool still = split_still && it.still;
      b = &opaque[{it.material->id(), it.mesh->id(), it.surface, still}];
      b->still = still;
      b->instances.push_back(inst);
    }
    if (!b->mesh) {
      b->mesh = it.mesh;
      b->surface = it.surface;
      b->material = it.material;
    }
    b->bounds = b->bounds.merged(it.bounds);
  }
  // The material decides the list: surfaces without a depth test go to the overlay, which is drawn
  // after the sky.
  for (auto& [key, b] : opaque)
    (b.material->no_depth_test ? out.overlay : out.opaque).push_back(std::move(b));

  for (auto& [key, group] : transparent_groups) {
    std::stable_sort(group.begin(), group.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    RenderBatch& b = transparent_batches[key];
    // After the sort the front instance is the farthest. A group is created together with its
    // first instance, so it is never empty.
    b.sort_depth = group.front().first;
    for (auto& [depth, inst] : group) b.instances.push_back(inst);
    out.transparent.push_back(std::move(b));
  }
  // Priority outranks depth: at equal priority a batch at depth 30 draws before one at 12, but a
  // batch of higher priority at depth 50 draws after both.
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const RenderBatch& a, const RenderBatch& b) {
                     if (a.material->render_priority != b.material->render_priority)
                       return a.material->render_priority < b.material->render_priority;
                     return a.sort_depth > b.sort_depth;
                   });
}

}  // namespace velmor

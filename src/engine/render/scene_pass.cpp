#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_shaders.h"
#include "engine/render/renderer3d.h"

namespace velmor {

namespace {

// Edge smoothing after the fast approximate kind: where the luma of the four diagonal
// neighbours shows an edge, the picture is blurred along it, and left alone elsewhere. It reads
// the smaller picture while stretching it, so each window pixel costs a handful of texture reads.
const char* const SMOOTH_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_texture;
uniform vec2 u_texel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 nw = texture(u_texture, v_uv + vec2(-1.0, -1.0) * u_texel).rgb;
  vec3 ne = texture(u_texture, v_uv + vec2(1.0, -1.0) * u_texel).rgb;
  vec3 sw = texture(u_texture, v_uv + vec2(-1.0, 1.0) * u_texel).rgb;
  vec3 se = texture(u_texture, v_uv + vec2(1.0, 1.0) * u_texel).rgb;
  vec3 m = texture(u_texture, v_uv).rgb;
  float l_nw = luma(nw), l_ne = luma(ne), l_sw = luma(sw), l_se = luma(se), l_m = luma(m);
  float l_min = min(l_m, min(min(l_nw, l_ne), min(l_sw, l_se)));
  float l_max = max(l_m, max(max(l_nw, l_ne), max(l_sw, l_se)));
  if (l_max - l_min < max(0.0312, l_max * 0.125)) {
    frag_color = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((l_nw + l_ne) - (l_sw + l_se)), (l_nw + l_sw) - (l_ne + l_se));
  float reduce = max((l_nw + l_ne + l_sw + l_se) * 0.03125, 0.0078125);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_texture, v_uv - dir * (1.0 / 6.0)).rgb +
                  texture(u_texture, v_uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_texture, v_uv - dir * 0.5).rgb +
                             texture(u_texture, v_uv + dir * 0.5).rgb);
  float l_b = luma(b);
  frag_color = vec4((l_b < l_min || l_b > l_max) ? a : b, 1.0);
}
)";

std::unique_ptr<GlShader> make_shader(const char* fragment, const char* what) {
  std::string error;
  auto shader = GlShader::create(render_shaders::BLIT_VERTEX, fragment, &error);
  if (!shader) log::error(std::string(what) + " shader: " + error);
  return shader;
}

}  // namespace

ScenePass::ScenePass() = default;
ScenePass::~ScenePass() = default;

glm::ivec2 ScenePass::view_size() const {
  return _view ? glm::ivec2(_view->width(), _view->height()) : glm::ivec2(0);
}

void ScenePass::release(Renderer3D* renderer) {
  if (renderer) renderer->keep_unchanged_in(nullptr);
  _view.reset();
  _composed.reset();
  _smooth.reset();
  _stretch.reset();
}

bool ScenePass::draw(GlDevice& device, Renderer3D& renderer, const RenderProfile& profile,
                     glm::ivec2 window, const SceneDraw& scene, const OverlayDraw& overlay) {
  const float scale = std::clamp(profile.resolution_scale, 0.25f, 1.0f);
  if (scale >= 1.0f && !profile.edge_smoothing) {
    if (_view) release(&renderer);
    if (!scene(nullptr)) return false;
    overlay(window);
    return true;
  }
  const glm::ivec2 size =
      glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(window) * scale)));
  if (!_view || _view->width() != size.x || _view->height() != size.y) {
    _view = std::make_unique<GlRenderTarget>(size.x, size.y);
    // A view that stays still is drawn once (the software profile's saving).
    renderer.keep_unchanged_in(profile.skip_unchanged_3d ? _view.get() : nullptr);
  }
  if (!_composed || _composed->width() != window.x || _composed->height() != window.y) {
    _composed = std::make_unique<GlRenderTarget>(window.x, window.y);
  }
  GlRenderTarget* window_target = device.bound_target();
  if (!scene(_view.get())) {
    device.bind_target(window_target);
    return false;
  }
  // The small view stretched to the window's size, smoothed on the way; its depth comes along so
  // that the overlays, drawn sharp at the window's resolution, still meet the surfaces.
  device.bind_target(_composed.get());
  std::unique_ptr<GlShader>& shader = profile.edge_smoothing ? _smooth : _stretch;
  if (!shader) {
    shader = profile.edge_smoothing ? make_shader(SMOOTH_FRAGMENT, "edge smoothing")
                                    : make_shader(render_shaders::BLIT_FRAGMENT, "view stretch");
  }
  if (!shader) {
    device.bind_target(window_target);
    return false;
  }
  shader->use();
  shader->set("u_rect", glm::vec4(-1.0f, -1.0f, 2.0f, 2.0f));
  shader->set("u_uv_rect", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));  // a target's rows are bottom-up
  shader->set("u_texture", 0);
  if (profile.edge_smoothing) shader->set("u_texel", 1.0f / glm::vec2(size));
  _view->color()->bind(0);
  device.set_depth(false, false);
  device.set_cull(CullMode::DISABLED);
  device.set_blend(BlendMode::OPAQUE);
  device.draw_without_buffers(GL_TRIANGLE_STRIP, 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _view->framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _composed->framebuffer());
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, window.x, window.y, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  device.bind_target(_composed.get());
  overlay(window);
  device.copy_target(_composed.get(), window_target, GlDevice::COPY_COLOR);
  device.bind_target(window_target);
  return true;
}

}  // namespace velmor

/*
 * Gathers the overlays below a node, sorts them for blending and draws them from one shared vertex
 * and index buffer. Each overlay appends its geometry facing the camera, and its runs are kept in
 * sorted order with their own depth setting. The shader and mesh are made on the first call that
 * finds an overlay, and again after release().
 */
#include "engine/ui/label_3d_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/gl_device.h"
#include "engine/ui/textured_shader.h"

namespace velmor::ui {

namespace {

void gather(Node* node, std::vector<const Overlay3D*>& out) {
  // A hidden 3D node takes its whole subtree with it. Nodes of other kinds have no such test and
  // are walked through.
  if (auto* n3 = dynamic_cast<Node3D*>(node); n3 && !n3->visible()) return;
  if (auto* overlay = dynamic_cast<Overlay3D*>(node)) out.push_back(overlay);
  for (size_t i = 0; i < node->child_count(); ++i) gather(node->child(i), out);
}

}  // namespace

Label3DRenderer::Label3DRenderer() = default;
Label3DRenderer::~Label3DRenderer() = default;

void Label3DRenderer::release() {
  _textures.release();
  _mesh.reset();
  _shader.reset();
}

std::vector<const Overlay3D*> Label3DRenderer::collect(Node* world, const Camera3D& camera) {
  std::vector<const Overlay3D*> labels;
  if (world) gather(world, labels);
  glm::mat4 view = camera.view_matrix();
  auto depth = [&](const Overlay3D* l) {
    glm::vec3 p = l->global_position();
    // The camera looks along negative z in view space, so a point at z = -5 has depth 5.
    return -(view * glm::vec4(p, 1.0f)).z;  // distance in front of the camera
  };
  // Blending needs the far ones first: depth 10 is drawn before depth 5. The sort is stable, so
  // overlays at equal depth keep their tree order.
  std::stable_sort(labels.begin(), labels.end(), [&](const Overlay3D* a, const Overlay3D* b) {
    if (a->no_depth_test != b->no_depth_test) return !a->no_depth_test;
    return depth(a) > depth(b);
  });
  return labels;
}

bool Label3DRenderer::render(GlDevice& device, Node* world, const Camera3D& camera,
                             glm::ivec2 viewport, std::string* error) {
  _labels_drawn = 0;
  std::vector<const Overlay3D*> labels = collect(world, camera);
  if (labels.empty()) return true;
  if (!_shader) {
    std::string why;
    _shader = GlShader::create(textured_vertex_source(TexturedSpace::WORLD),
                               textured_fragment_source(TexturedSpace::WORLD), &why);
    if (!_shader) {
      // _shader stays null after a failure, so the next call with overlays tries again.
      if (error) *error = "label shader: " + why;
      return false;
    }
    // Made together with the shader, so a non-null _shader means the mesh exists too. Each
    // attribute reads consecutive members from its offset: x, y, z and u, v must stay adjacent in
    // Label3DVertex.
    _mesh = std::make_unique<GlMeshBuffer>(
        std::vector<VertexAttribute>{
            {0, 3, GL_FLOAT, false, offsetof(Label3DVertex, x)},
            {1, 2, GL_FLOAT, false, offsetof(Label3DVertex, u)},
            {2, 4, GL_UNSIGNED_BYTE, true, offsetof(Label3DVertex, color)},
        },
        sizeof(Label3DVertex), true);
  }
  glm::mat4 view = camera.view_matrix();
  float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / viewport.y : 1.0f;
  glm::mat4 view_projection = camera.projection_matrix(aspect) * view;
  glm::mat4 camera_world = glm::inverse(view);
  // The first two columns of the camera's world matrix are its right and up axes; normalizing
  // drops any scale.
  glm::vec3 right = glm::normalize(glm::vec3(camera_world[0]));
  glm::vec3 up = glm::normalize(glm::vec3(camera_world[1]));

  std::vector<Label3DVertex> vertices;
  std::vector<uint32_t> indices;
  struct Span {
    bool depth_test;
    Label3DRun run;
  };
  std::vector<Span> spans;
  for (const Overlay3D* label : labels) {
    // gather looks no higher than `world`, so the node is asked for its own answer as well.
    if (!label->is_visible_in_tree()) continue;
    std::vector<Label3DRun> runs;
    size_t before = indices.size();
    label->build_geometry(right, up, vertices, indices, runs);
    if (indices.size() == before) continue;
    ++_labels_drawn;
    // Spans remember the overlay's depth setting, since its runs end up in one list with the
    // others.
    for (const auto& run : runs) spans.push_back({!label->no_depth_test, run});
  }
  if (spans.empty()) {
    _textures.end_frame();
    return true;
  }

  _mesh->upload_vertices(vertices.data(), vertices.size() * sizeof(Label3DVertex));
  _mesh->upload_indices(indices.data(), indices.size());
  _shader->use();
  _shader->set("u_view_projection", view_projection);
  _shader->set("u_texture", 0);
  device.set_blend(BlendMode::PREMULTIPLIED);
  device.set_cull(CullMode::DISABLED);
  for (const Span& span : spans) {
    // Depth is never written here, so a transparent glyph edge cannot hide an overlay drawn later.
    device.set_depth(span.depth_test, false);
    GlTexture* tex = span.run.texture && span.run.texture->valid()
                         ? _textures.gpu_texture(*span.run.texture)
                         : device.white_texture();
    tex->bind(0);
    _mesh->draw(GL_TRIANGLES, span.run.first_index, span.run.index_count);
  }
  // Depth writes go back on for whatever is drawn next.
  device.set_depth(true, true);
  _textures.end_frame();
  return true;
}

}  // namespace velmor::ui

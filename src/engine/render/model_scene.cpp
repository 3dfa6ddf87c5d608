/*
 * Turns loaded model data into engine materials and meshes, then builds node trees that draw them.
 * from_model converts the materials first because surfaces refer to them by index, and then the
 * meshes. instantiate can be called repeatedly on the result; the trees it returns have their own
 * nodes but share the scene's meshes.
 */
#include "engine/render/model_scene.h"

#include <cmath>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/texture.h"

namespace velmor {

namespace {

// A plain 2.2 gamma curve: 0.5 becomes about 0.73. Negative input must be caught first, as its
// fractional power is not a number; values above 1 are not clamped.
float encode(float linear) { return linear <= 0.0f ? 0.0f : std::pow(linear, 1.0f / 2.2f); }

// glm stores columns, so the fourth one is the translation and the upper 3x3 part holds rotation
// and scale.
Transform3D to_transform(const glm::mat4& m) { return Transform3D(glm::mat3(m), glm::vec3(m[3])); }

std::shared_ptr<ImportedMaterial> convert_material(const ModelMaterial& src) {
  auto m = std::make_shared<ImportedMaterial>();
  m->resource_name = src.name;
  m->albedo = model_color_to_display(src.base_color);
  if (src.base_color_texture) {
    TextureOptions options;
    options.mipmaps = true;
    options.repeat = true;
    m->albedo_texture = Texture2D::from_image(*src.base_color_texture, options);
  }
  m->vertex_color = src.vertex_color;
  // The source emission already includes its strength, so emission_energy is not set here.
  m->emission = model_color_to_display(glm::vec4(src.emission, 1.0f));
  m->roughness = src.roughness;
  m->metallic = src.metallic;
  // Blending wins when a material asks for both modes, and the cutoff is then not copied.
  if (src.transparent) {
    m->transparency = Transparency::ALPHA;
  } else if (src.alpha_scissor) {
    m->transparency = Transparency::ALPHA_SCISSOR;
    m->alpha_scissor_threshold = src.alpha_cutoff;
  }
  if (src.double_sided) m->cull_mode = CullMode::DISABLED;
  return m;
}

}  // namespace

Color model_color_to_display(const glm::vec4& linear) {
  // Alpha is coverage rather than light, so it skips the curve.
  return Color(encode(linear.r), encode(linear.g), encode(linear.b), linear.a);
}

std::shared_ptr<ModelScene> ModelScene::from_model(std::shared_ptr<const ModelData> model,
                                                   std::string* error) {
  if (!model) {
    if (error) *error = "no model";
    return nullptr;
  }
  auto scene = std::shared_ptr<ModelScene>(new ModelScene());
  scene->_model = model;
  // The order is kept, so a surface's material index fits this list as well.
  for (const ModelMaterial& m : model->materials) scene->_materials.push_back(convert_material(m));
  // A material takes vertex colours when any surface drawn with it carries them.
  for (const ModelMesh& mesh : model->meshes) {
    for (const ModelSurface& s : mesh.surfaces) {
      if (s.has_vertex_colors() && s.material >= 0 &&
          s.material < static_cast<int>(scene->_materials.size())) {
        scene->_materials[s.material]->vertex_color = true;
      }
    }
  }
  for (const ModelMesh& src : model->meshes) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = src.name;
    for (const ModelSurface& s : src.surfaces) {
      MeshArrays arrays;
      arrays.positions = s.positions;
      arrays.normals = s.normals;
      arrays.uvs = s.uvs;
      arrays.colors.reserve(s.colors.size());
      // Vertex colours get the same encoding as the albedo they are multiplied with.
      for (const glm::vec4& c : s.colors)
        arrays.colors.push_back(model_color_to_display(c).to_vec4());
      arrays.indices = s.indices;
      if (arrays.normals.empty()) arrays.generate_normals();
      std::shared_ptr<Material> material;
      // An index of -1 or one beyond the list leaves the surface without a material.
      if (s.material >= 0 && s.material < static_cast<int>(scene->_materials.size())) {
        material = scene->_materials[s.material];
      }
      std::string why;
      // One refused surface gives up the whole scene, with a reason such as "mesh roof: surface is
      // not a triangle list".
      if (!mesh->add_surface(std::move(arrays), material, "", &why)) {
        if (error) *error = "mesh " + src.name + ": " + why;
        return nullptr;
      }
    }
    scene->_meshes.push_back(std::move(mesh));
  }
  return scene;
}

std::unique_ptr<Node3D> ModelScene::make_node(int index) const {
  const ModelNode& src = _model->nodes[index];
  // A nameless node is called after its index, for example "Node7".
  std::string name = src.name.empty() ? "Node" + std::to_string(index) : src.name;
  std::unique_ptr<Node3D> node;
  if (src.mesh >= 0 && src.mesh < static_cast<int>(_meshes.size())) {
    node = std::make_unique<MeshInstance3D>(name, _meshes[src.mesh]);
  } else {
    node = std::make_unique<Node3D>(name);
  }
  node->set_transform(to_transform(src.transform));
  // Children are built by recursion and keep their parent-relative transforms, so nesting them
  // here puts them in place.
  for (int c : src.children) node->add_child(make_node(c));
  return node;
}

std::unique_ptr<Node3D> ModelScene::instantiate(const std::string& root_name) const {
  // The extra root gathers all top-level nodes, so the caller owns a single tree however many
  // there are.
  auto root = std::make_unique<Node3D>(root_name);
  for (int r : _model->roots) root->add_child(make_node(r));
  return root;
}

}  // namespace velmor

/*
 * Turns glTF data into ModelData and writes ModelData back as binary glTF, with tinygltf doing the
 * parsing and serialising. Both loaders fill a tinygltf::Model and pass it to convert, which
 * copies materials, then meshes, then nodes; materials come first because a surface with vertex
 * colours marks its material. Geometry goes from accessor to flat floats to glm vectors, and
 * index, range and size checks are made along the way. Links between nodes, meshes and materials
 * are plain indices, so both directions keep the order of these lists. The helpers write their
 * reason through a non-null error pointer, while the public functions also accept null.
 */
#include "engine/render/gltf_loader.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"

// The one place the glTF library's code is compiled. stb's image code is compiled in image.cpp.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace velmor {

namespace {

constexpr int MODE_TRIANGLES = 4;
// This is 67,108,864 elements. At the widest read here, four floats each, the output stays within
// 1 GiB.
constexpr size_t MAX_ACCESSOR_ELEMENTS = size_t{1} << 26;

// Reads an accessor as floats, `width` per element (missing components left at `fill`), honouring
// the byte stride and normalised integer types. False when the accessor does not fit its buffer.
bool read_floats(const tinygltf::Model& m, int accessor_index, int width, float fill,
                 std::vector<float>& out, std::string* error) {
  // The index comes straight from the file, so it is checked before it is used as a subscript.
  if (accessor_index < 0 || accessor_index >= static_cast<int>(m.accessors.size())) {
    *error = "accessor index out of range";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[accessor_index];
  int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  int component_size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (components <= 0 || component_size <= 0) {
    *error = "accessor of an unknown type";
    return false;
  }
  // A damaged count must not turn into a huge allocation or an overflowing offset.
  if (a.count > MAX_ACCESSOR_ELEMENTS) {
    *error = "accessor too large";
    return false;
  }
  // Replaces whatever the vector held, so a caller can reuse one buffer for several attributes.
  // Filling first is what gives an RGB colour read at width 4 its alpha of 1.
  out.assign(a.count * static_cast<size_t>(width), fill);
  if (a.bufferView < 0) return true;  // all zeros (or filled in by sparse data, not used here)
  if (a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    *error = "buffer view index out of range";
    return false;
  }
  const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
    *error = "buffer index out of range";
    return false;
  }
  const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
  // ByteStride gives the view's own stride, or the packed element size when the view sets none,
  // and a negative value when the stride is invalid.
  int stride = a.ByteStride(view);
  size_t element = static_cast<size_t>(components) * component_size;
  if (stride <= 0) {
    *error = "bad byte stride";
    return false;
  }
  size_t start = view.byteOffset + a.byteOffset;
  if (a.count > 0) {
    // The last element needs only its own bytes, not a whole stride. Three float vec3 elements at
    // stride 16 from offset 0 end at 2 * 16 + 12 = 44, so a 44-byte view is accepted although 3 *
    // 16 is 48. The guard on count keeps count - 1 from wrapping round at zero.
    size_t last_end = start + (a.count - 1) * static_cast<size_t>(stride) + element;
    // The data must fit both the real buffer and the range the view claims; either one alone could
    // be the smaller.
    if (last_end > data.size() || last_end > view.byteOffset + view.byteLength) {
      *error = "accessor runs past its buffer";
      return false;
    }
  }
  // Surplus components are skipped: a vec4 read at width 3 still advances by its full stride but
  // only its first three values are stored.
  int used = std::min(components, width);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * static_cast<size_t>(stride);
    for (int c = 0; c < used; ++c) {
      const unsigned char* q = p + static_cast<size_t>(c) * component_size;
      float v = 0.0f;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          // memcpy is used because an element may sit at an address not aligned for its type. The
          // bytes are taken as stored, so the host must be little-endian like glTF data.
          std::memcpy(&v, q, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = a.normalized ? *q / 255.0f : static_cast<float>(*q);
          break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          int8_t s;
          std::memcpy(&s, q, 1);
          // Signed normalised types have one value below -1: -128 / 127 is about -1.008, so it is
          // clamped. The 16-bit case does the same for -32768.
          v = a.normalized ? std::max(s / 127.0f, -1.0f) : static_cast<float>(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, q, 2);
          v = a.normalized ? u / 65535.0f : static_cast<float>(u);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          v = a.normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, q, 4);
          // A float holds whole numbers exactly only up to 16,777,216, so larger values may be
          // rounded here. read_indices therefore reads its integers again from the bytes.
          v = static_cast<float>(u);
          break;
        }
        default:
          *error = "accessor of an unsupported component type";
          return false;
      }
      // The output is packed at width floats per element, whatever the source stride was.
      out[i * width + c] = v;
    }
  }
  return true;
}

// Reads an index list as exact 32-bit integers, widening 8-bit and 16-bit sources. It does not
// compare the values with a vertex count; convert_primitive does that.
bool read_indices(const tinygltf::Model& m, int accessor_index, std::vector<uint32_t>& out,
                  std::string* error) {
  if (accessor_index < 0 || accessor_index >= static_cast<int>(m.accessors.size())) {
    *error = "accessor index out of range";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[accessor_index];
  if (a.type != TINYGLTF_TYPE_SCALAR ||
      (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
       a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
       a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
    *error = "indices must be unsigned integer scalars";
    return false;
  }
  // The float values are thrown away; 16,777,217 would come back as 16,777,216. The call is made
  // for its checks, and once it succeeds the view and buffer subscripts below are valid unless
  // bufferView is negative.
  std::vector<float> unused;
  // Bounds are checked by the float reader; integers are then read exactly.
  if (!read_floats(m, accessor_index, 1, 0.0f, unused, error)) return false;
  out.resize(a.count);
  // The float reader also accepts an accessor with no view, so this case must be handled before
  // bufferViews is subscripted with a negative number.
  if (a.bufferView < 0) {
    std::fill(out.begin(), out.end(), 0u);
    return true;
  }
  const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
  const unsigned char* base = m.buffers[view.buffer].data.data() + view.byteOffset + a.byteOffset;
  int stride = a.ByteStride(view);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = base + i * static_cast<size_t>(stride);
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      out[i] = *p;
    } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      uint16_t u;
      std::memcpy(&u, p, 2);
      out[i] = u;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return true;
}

// Regroups packed floats into glm vectors. The width given to read_floats must equal
// Vec::length(), or components would shift from one vector into the next.
template <typename Vec>
std::vector<Vec> to_vectors(const std::vector<float>& flat) {
  constexpr int W = Vec::length();
  std::vector<Vec> out(flat.size() / W);
  for (size_t i = 0; i < out.size(); ++i) {
    for (int c = 0; c < W; ++c) out[i][c] = flat[i * W + c];
  }
  return out;
}

// Builds a node's local transform. A full 16-value matrix wins; otherwise translation, rotation
// and scale are combined, and a part without the expected number of values is skipped, so a node
// with none of them gets the identity.
glm::mat4 node_matrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
    return m;  // column-major in both
  }
  // Each step multiplies on the right, so a point is scaled first, then rotated, then moved. With
  // scale 2 and translation (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0), not (12, 0, 0).
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3) {
    m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
  }
  if (n.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first, hence
    // index 3 in front.
    glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    // mat4_cast expects a unit quaternion; without normalising, rounded file values would bring
    // scaling or skew into the matrix.
    m = m * glm::mat4_cast(glm::normalize(q));
  }
  if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

// Follows texture to source image and returns a new RGBA copy. A missing, out-of-range or
// unsuitable image gives null rather than an error, so the model still loads. Two materials using
// the same texture each get their own Image.
std::shared_ptr<Image> texture_image(const tinygltf::Model& m, int texture_index) {
  if (texture_index < 0 || texture_index >= static_cast<int>(m.textures.size())) return nullptr;
  int source = m.textures[texture_index].source;
  if (source < 0 || source >= static_cast<int>(m.images.size())) return nullptr;
  const tinygltf::Image& src = m.images[source];
  // Only 8-bit RGB and RGBA pass. The size test makes sure the copy loop below cannot read past
  // the decoded pixels.
  if (src.bits != 8 || (src.component != 3 && src.component != 4) || src.width <= 0 ||
      src.height <= 0 ||
      src.image.size() < static_cast<size_t>(src.width) * src.height * src.component) {
    return nullptr;
  }
  auto img = std::make_shared<Image>(src.width, src.height);
  uint8_t* dst = img->data();
  for (size_t i = 0, n = static_cast<size_t>(src.width) * src.height; i < n; ++i) {
    const unsigned char* p = src.image.data() + i * src.component;
    dst[i * 4 + 0] = p[0];
    dst[i * 4 + 1] = p[1];
    dst[i * 4 + 2] = p[2];
    // Image holds four bytes per pixel, so an RGB source gets an opaque alpha.
    dst[i * 4 + 3] = src.component == 4 ? p[3] : 255;
  }
  return img;
}

ModelMaterial convert_material(const tinygltf::Model& m, const tinygltf::Material& src) {
  ModelMaterial out;
  out.name = src.name;
  const auto& pbr = src.pbrMetallicRoughness;
  // Factor arrays of an unexpected length are ignored, which leaves the defaults of ModelMaterial
  // in place.
  if (pbr.baseColorFactor.size() == 4) {
    out.base_color = glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1],
                               pbr.baseColorFactor[2], pbr.baseColorFactor[3]);
  }
  out.base_color_texture = texture_image(m, pbr.baseColorTexture.index);
  out.roughness = static_cast<float>(pbr.roughnessFactor);
  out.metallic = static_cast<float>(pbr.metallicFactor);
  if (src.emissiveFactor.size() == 3) {
    out.emission = glm::vec3(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2]);
  }
  // The extension scales the factor set just above, so it has to come second. A factor of (1, 0.5,
  // 0) with strength 4 gives an emission of (4, 2, 0).
  auto strength = src.extensions.find("KHR_materials_emissive_strength");
  if (strength != src.extensions.end() && strength->second.Has("emissiveStrength")) {
    out.emission *=
        static_cast<float>(strength->second.Get("emissiveStrength").GetNumberAsDouble());
  }
  // The alpha mode becomes two flags that are never both set here; any other mode, such as OPAQUE,
  // leaves both false.
  out.transparent = src.alphaMode == "BLEND";
  out.alpha_scissor = src.alphaMode == "MASK";
  out.alpha_cutoff = static_cast<float>(src.alphaCutoff);
  out.double_sided = src.doubleSided;
  return out;
}

// Fills one surface from a primitive. Positions are required and set the vertex count that the
// other attributes and the indices are checked against. On failure the surface may be partly
// filled, and convert discards it.
bool convert_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelSurface& out,
                       std::string* error) {
  // Gives the accessor index of a named attribute, or -1 when the primitive lacks it.
  auto attr = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  int position = attr("POSITION");
  if (position < 0) {
    *error = "a primitive has no positions";
    return false;
  }
  std::vector<float> flat;
  if (!read_floats(m, position, 3, 0.0f, flat, error)) return false;
  out.positions = to_vectors<glm::vec3>(flat);
  size_t count = out.positions.size();
  // An absent attribute counts as success and leaves its vector empty. A present one must have
  // exactly one entry per position. The width passed in must match the element type of the target
  // vector, since to_vectors takes its size from that type.
  auto optional_attr = [&](const char* name, int width, float fill, auto& into) {
    int index = attr(name);
    if (index < 0) return true;
    if (!read_floats(m, index, width, fill, flat, error)) return false;
    using Vec = typename std::decay_t<decltype(into)>::value_type;
    into = to_vectors<Vec>(flat);
    if (into.size() != count) {
      *error = std::string("attribute ") + name + " has a different vertex count";
      return false;
    }
    return true;
  };
  // Colours may be RGB or RGBA; a missing alpha reads as opaque.
  if (!optional_attr("NORMAL", 3, 0.0f, out.normals) ||
      !optional_attr("TEXCOORD_0", 2, 0.0f, out.uvs) ||
      !optional_attr("COLOR_0", 4, 1.0f, out.colors)) {
    return false;
  }
  if (p.indices >= 0) {
    if (!read_indices(m, p.indices, out.indices, error)) return false;
  } else {
    // Without an index list the vertices are used in order, so the surface gets 0, 1, 2 and so on,
    // and ModelSurface is indexed either way.
    out.indices.resize(count);
    for (size_t i = 0; i < count; ++i) out.indices[i] = static_cast<uint32_t>(i);
  }
  // Drops a trailing incomplete triangle: 8 indices become 8 / 3 * 3 = 6. The range check below
  // then covers just the indices that are kept.
  out.indices.resize(out.indices.size() / 3 * 3);
  for (uint32_t i : out.indices) {
    if (i >= count) {
      *error = "an index points past the vertices";
      return false;
    }
  }
  // A bad material index turns into -1, meaning no material, so convert can use a non-negative
  // value as a subscript without checking it again.
  out.material =
      p.material >= 0 && p.material < static_cast<int>(m.materials.size()) ? p.material : -1;
  return true;
}

// Builds the whole model or returns null with a reason; one bad primitive or node link rejects
// everything. The error pointer must not be null.
std::shared_ptr<ModelData> convert(const tinygltf::Model& m, std::string* error) {
  auto model = std::make_shared<ModelData>();
  for (const auto& mat : m.materials) model->materials.push_back(convert_material(m, mat));
  for (const auto& mesh : m.meshes) {
    ModelMesh out;
    out.name = mesh.name;
    for (const auto& prim : mesh.primitives) {
      // A mode of -1 means none was set, and triangles are the glTF default. Other modes are left
      // out with a warning and do not fail the load.
      if (prim.mode != -1 && prim.mode != MODE_TRIANGLES) {
        log::warning("glTF: skipped a primitive that is not a triangle list in mesh " + mesh.name);
        continue;
      }
      ModelSurface surface;
      if (!convert_primitive(m, prim, surface, error)) return nullptr;
      if (surface.has_vertex_colors() && surface.material >= 0) {
        // materials has one entry per source material in the same order, so the checked surface
        // index fits. The flag is on the material, so it holds for every surface sharing it.
        model->materials[surface.material].vertex_color = true;
      }
      out.surfaces.push_back(std::move(surface));
    }
    // A mesh is kept even if all its primitives were skipped, because nodes refer to meshes by
    // position and removing one would shift the rest.
    model->meshes.push_back(std::move(out));
  }

  int count = static_cast<int>(m.nodes.size());
  // All nodes must exist before linking, since a child may come later in the list than its parent.
  model->nodes.resize(count);
  for (int i = 0; i < count; ++i) {
    const tinygltf::Node& n = m.nodes[i];
    ModelNode& out = model->nodes[i];
    out.name = n.name;
    out.transform = node_matrix(n);
    out.mesh = n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size()) ? n.mesh : -1;
  }
  // Links are checked so a damaged file cannot make a node its own ancestor.
  for (int i = 0; i < count; ++i) {
    for (int c : m.nodes[i].children) {
      // Refusing a child that already has a parent catches both two parents claiming it and one
      // parent listing it twice. This relies on a new ModelNode starting with a negative parent.
      if (c < 0 || c >= count || c == i || model->nodes[c].parent >= 0) {
        *error = "the node hierarchy is not a tree";
        return nullptr;
      }
      model->nodes[c].parent = i;
      model->nodes[i].children.push_back(c);
    }
  }
  // Having one parent each does not rule out a loop: nodes 0 and 1 can be each other's child. From
  // node 0 the walk visits 1, 0, 1, and the third step exceeds the count of 2. A proper chain
  // takes at most count - 1 steps.
  for (int i = 0; i < count; ++i) {
    for (int up = model->nodes[i].parent, steps = 0; up >= 0; up = model->nodes[up].parent) {
      if (++steps > count) {
        *error = "the node hierarchy has a cycle";
        return nullptr;
      }
    }
  }
  // A negative default scene falls back to the first one. If the chosen scene does not exist, as
  // in a file without scenes, every parentless node becomes a root.
  int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (scene < static_cast<int>(m.scenes.size())) {
    for (int r : m.scenes[scene].nodes) {
      // A scene entry that has a parent is left out, because it is already reached through that
      // parent.
      if (r >= 0 && r < count && model->nodes[r].parent < 0) model->roots.push_back(r);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (model->nodes[i].parent < 0) model->roots.push_back(i);
    }
  }
  return model;
}

// Lets the public functions take a null error. The converters write to theirs unconditionally, so
// the loaders give them a local string instead.
void set_error(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

std::shared_ptr<ModelData> load_gltf_file(const std::filesystem::path& path, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  std::string ext = path.extension().string();
  // Lowercasing makes .GLTF match as well. The cast to unsigned char is needed because tolower is
  // undefined for negative char values. Any extension other than .gltf goes to the binary reader.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool ok = ext == ".gltf" ? loader.LoadASCIIFromFile(&m, &err, &warn, path.string())
                           : loader.LoadBinaryFromFile(&m, &err, &warn, path.string());
  if (!ok) {
    set_error(error, path.string() + ": " + (err.empty() ? "not a glTF model" : err));
    return nullptr;
  }
  std::string why;
  auto model = convert(m, &why);
  if (!model) {
    set_error(error, path.string() + ": " + why);
    return nullptr;
  }
  model->source_path = path.string();
  return model;
}

std::shared_ptr<ModelData> load_glb_bytes(const std::vector<uint8_t>& bytes, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the cast.
  // Input refused by these first two tests leaves err empty and gets the generic message.
  if (bytes.empty() || bytes.size() > 0xffffffffu ||
      !loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()))) {
    set_error(error, err.empty() ? "not a glTF binary model" : err);
    return nullptr;
  }
  std::string why;
  auto model = convert(m, &why);
  // Unlike the file loader, this one has no path to put before the reason or to store in
  // source_path.
  if (!model) set_error(error, why);
  return model;
}

namespace {

// Appends raw bytes to the single buffer and returns an accessor over them.
int add_accessor(tinygltf::Model& m, const void* data, size_t bytes, size_t count, int type,
                 int component_type, int target) {
  // Buffer 0 must already exist. Padding to a multiple of four before each block keeps its floats
  // and 32-bit integers aligned: at size 10, two zero bytes are added and the view starts at 12.
  auto& buffer = m.buffers[0].data;
  while (buffer.size() % 4 != 0) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  a.count = count;
  a.type = type;
  a.componentType = component_type;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

}  // namespace

// Builds a tinygltf model and streams it out. Materials, meshes and nodes are added in their
// original order, so the material, mesh, child and root indices can be copied unchanged.
bool save_glb(const ModelData& model, const std::filesystem::path& path, std::string* error) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "velmor";
  // The one buffer that add_accessor appends all geometry to.
  m.buffers.emplace_back();
  for (const ModelMaterial& src : model.materials) {
    tinygltf::Material mat;
    mat.name = src.name;
    mat.pbrMetallicRoughness.baseColorFactor = {src.base_color.r, src.base_color.g,
                                                src.base_color.b, src.base_color.a};
    mat.pbrMetallicRoughness.roughnessFactor = src.roughness;
    mat.pbrMetallicRoughness.metallicFactor = src.metallic;
    mat.emissiveFactor = {src.emission.r, src.emission.g, src.emission.b};
    // Blending takes priority when both flags are set, since glTF allows a single alpha mode.
    mat.alphaMode = src.transparent ? "BLEND" : (src.alpha_scissor ? "MASK" : "OPAQUE");
    mat.alphaCutoff = src.alpha_cutoff;
    mat.doubleSided = src.double_sided;
    m.materials.push_back(mat);
  }
  for (const ModelMesh& src : model.meshes) {
    tinygltf::Mesh mesh;
    mesh.name = src.name;
    for (const ModelSurface& s : src.surfaces) {
      size_t n = s.positions.size();
      // Empty optional attributes are fine, but a filled one must match the positions, because
      // add_accessor below is told to read n elements from it.
      if ((!s.normals.empty() && s.normals.size() != n) || (!s.uvs.empty() && s.uvs.size() != n) ||
          (!s.colors.empty() && s.colors.size() != n)) {
        set_error(error, "mesh " + src.name + ": attribute counts differ");
        return false;
      }
      tinygltf::Primitive prim;
      prim.mode = MODE_TRIANGLES;
      prim.material = s.material;
      int pos = add_accessor(m, s.positions.data(), n * sizeof(glm::vec3), n, TINYGLTF_TYPE_VEC3,
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
      // glTF requires minimum and maximum values on position accessors, so the bounds are gathered
      // here and stored on the accessor just added.
      ModelBounds b;
      for (const auto& p : s.positions) b.expand(p);
      m.accessors[pos].minValues = {b.min.x, b.min.y, b.min.z};
      m.accessors[pos].maxValues = {b.max.x, b.max.y, b.max.z};
      prim.attributes["POSITION"] = pos;
      if (!s.normals.empty()) {
        prim.attributes["NORMAL"] =
            add_accessor(m, s.normals.data(), n * sizeof(glm::vec3), n, TINYGLTF_TYPE_VEC3,
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
      }
      if (!s.uvs.empty()) {
        prim.attributes["TEXCOORD_0"] =
            add_accessor(m, s.uvs.data(), n * sizeof(glm::vec2), n, TINYGLTF_TYPE_VEC2,
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
      }
      if (!s.colors.empty()) {
        prim.attributes["COLOR_0"] =
            add_accessor(m, s.colors.data(), n * sizeof(glm::vec4), n, TINYGLTF_TYPE_VEC4,
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
      }
      // Without indices the primitive is written as non-indexed, and loading it again produces the
      // sequence 0 to n - 1.
      if (!s.indices.empty()) {
        prim.indices =
            add_accessor(m, s.indices.data(), s.indices.size() * sizeof(uint32_t), s.indices.size(),
                         TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      }
      mesh.primitives.push_back(prim);
    }
    m.meshes.push_back(mesh);
  }
  for (const ModelNode& src : model.nodes) {
    tinygltf::Node node;
    node.name = src.name;
    node.mesh = src.mesh;
    node.children = src.children;
    // An identity transform is left out; node_matrix gives the identity for a node with no
    // transform. Otherwise the 16 floats are copied as they lie, column by column in both formats.
    if (src.transform != glm::mat4(1.0f)) {
      const float* f = glm::value_ptr(src.transform);
      node.matrix.assign(f, f + 16);
    }
    m.nodes.push_back(node);
  }
  tinygltf::Scene scene;
  scene.nodes = model.roots;
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The two flags turn pretty printing off and binary output on. The writer's result is returned
  // from the callback so that atomic_write receives it.
  return files::atomic_write(
      path, [&](std::ostream& out) { return writer.WriteGltfSceneToStream(&m, out, false, true); },
      error);
}

}  // namespace velmor

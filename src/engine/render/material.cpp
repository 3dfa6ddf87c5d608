/*
 * Loads surface shaders from the packaged materials/ folder and reads their drawing state out of
 * the source text. Both load overloads end in load_shader, which checks the name, finds and reads
 * the file, and passes the text to from_source. Each failing step returns null and fills `error`
 * when the caller gave one.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/package_root.h"

namespace velmor {

namespace {
std::atomic<uint64_t> g_next_material_id{1};
}

// Id's copy constructor delegates here, so a copied material draws a new number too. The counter
// is atomic, so materials made on different threads still get different ids.
Material::Id::Id() : value(g_next_material_id++) {}

namespace {

// The shader's name without folder or extension, or nothing when it is no packaged name.
std::optional<std::string> shader_key(const std::string& name) {
  std::string key = name;
  // "materials/city_water.glsl" loses 10 characters in front and then 5 at the end, leaving
  // "city_water"; a bare "city_water" passes through unchanged.
  if (key.rfind("materials/", 0) == 0) key = key.substr(10);
  if (key.size() > 5 && key.compare(key.size() - 5, 5, ".glsl") == 0)
    key = key.substr(0, key.size() - 5);
  // The leading slash is tested on the key itself, because behind the "materials/" prefix it would
  // no longer be at the front of the path.
  if (key.empty() || key.front() == '/' || !normalize_packaged_path("materials/" + key + ".glsl"))
    return std::nullopt;
  return key;
}

std::shared_ptr<ShaderMaterial> load_shader(const std::vector<std::filesystem::path>* roots,
                                            const std::string& name, std::string* error) {
  auto key = shader_key(name);
  if (!key) {
    if (error) *error = "bad shader name: " + name;
    return nullptr;
  }
  const std::string packaged = "materials/" + *key + ".glsl";
  auto file = roots ? find_packaged_file(packaged, *roots) : find_packaged_file(packaged);
  if (!file) {
    if (error) *error = "shader not found: " + packaged;
    return nullptr;
  }
  auto read = files::read_text(*file, 1 << 20);
  if (!read) {
    if (error) *error = "shader unreadable: " + file->string();
    return nullptr;
  }
  return ShaderMaterial::from_source(*key, *read);
}

}  // namespace

std::shared_ptr<ShaderMaterial> ShaderMaterial::load(const std::string& name, std::string* error) {
  return load_shader(nullptr, name, error);
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::load(const std::filesystem::path& root,
                                                     const std::string& name, std::string* error) {
  const std::vector<std::filesystem::path> roots = {root};
  return load_shader(&roots, name, error);
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::from_source(std::string name, std::string source) {
  auto m = std::make_shared<ShaderMaterial>();
  m->_name = std::move(name);
  m->_source = std::move(source);
  // "#pragma surface flag flag ..." lines give the drawing state (compilers ignore the pragma).
  size_t pos = 0;
  const std::string& src = m->_source;
  while (pos < src.size()) {
    size_t end = src.find('\n', pos);
    if (end == std::string::npos) end = src.size();
    std::string line = src.substr(pos, end - pos);
    // On a last line without a newline this steps past the end of the text, which ends the loop.
    pos = end + 1;
    size_t at = line.find_first_not_of(" \t");
    // The marker is 15 characters long and may be indented. Splitting the rest on whitespace also
    // drops the carriage return of Windows line endings.
    if (at == std::string::npos || line.compare(at, 15, "#pragma surface") != 0) continue;
    std::istringstream words(line.substr(at + 15));
    std::string w;
    while (words >> w) {
      if (w == "transparent") {
        m->transparency = Transparency::ALPHA;
      } else if (w == "alpha_scissor") {
        m->transparency = Transparency::ALPHA_SCISSOR;
      } else if (w == "additive") {
        m->additive = true;
      } else if (w == "unshaded") {
        m->unshaded = true;
      } else if (w == "double_sided") {
        m->cull_mode = CullMode::DISABLED;
      } else if (w == "no_depth_test") {
        m->no_depth_test = true;
      } else if (w == "no_shadow") {
        m->casts_shadow = false;
      } else if (w == "matte") {
        m->specular = false;
      } else if (w.rfind("priority=", 0) == 0) {
        // The number starts after the 9 characters of "priority=": "priority=-2" gives -2, and
        // text that is no number gives 0.
        m->render_priority = std::atoi(w.c_str() + 9);
      } else {
        log::warning("shader " + m->_name + ": unknown surface flag " + w);
      }
    }
  }
  return m;
}

// The pointer leads into the map. Adding other uniforms leaves it valid, while setting the same
// one again changes the value behind it.
const ShaderParam* ShaderMaterial::param(const std::string& uniform) const {
  auto it = _params.find(uniform);
  return it == _params.end() ? nullptr : &it->second;
}

}  // namespace velmor

#include "engine/render/material.h"

#include <atomic>

#include "engine/core/files.h"

namespace velmor {

namespace {
std::atomic<uint64_t> g_next_material_id{1};
}

Material::Material() : _id(g_next_material_id++) {}

std::shared_ptr<ShaderMaterial> ShaderMaterial::load(const std::filesystem::path& root,
                                                     const std::string& name, std::string* error) {
  // Names are packaged resource names ("city_night_lantern" or "materials/city_night_lantern"),
  // never paths out of the folder.
  std::string key = name;
  if (key.rfind("materials/", 0) == 0) key = key.substr(10);
  if (key.size() > 5 && key.compare(key.size() - 5, 5, ".glsl") == 0)
    key = key.substr(0, key.size() - 5);
  if (key.empty() || key.find("..") != std::string::npos || key.find('\\') != std::string::npos ||
      key.front() == '/') {
    if (error) *error = "bad shader name: " + name;
    return nullptr;
  }
  std::filesystem::path file = root / "materials" / (key + ".glsl");
  std::string text;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = "shader not found: " + file.string();
    return nullptr;
  }
  auto read = files::read_text(file, 1 << 20);
  if (!read) {
    if (error) *error = "shader unreadable: " + file.string();
    return nullptr;
  }
  return from_source(key, *read);
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::from_source(std::string name, std::string source) {
  auto m = std::make_shared<ShaderMaterial>();
  m->_name = std::move(name);
  m->_source = std::move(source);
  return m;
}

const ShaderParam* ShaderMaterial::param(const std::string& uniform) const {
  auto it = _params.find(uniform);
  return it == _params.end() ? nullptr : &it->second;
}

}  // namespace velmor

#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/camera3d.h"
#include "engine/render/render_view.h"

namespace velmor::render_demo {

// A small city block for eyeballing the renderer and for the capture test: ground, roads,
// buildings with shadows, coloured street lights, fog, a model file when one is given and a
// thumbnail view of its own.
struct DemoScene {
  std::unique_ptr<Node> world;
  Camera3D* camera = nullptr;
  std::unique_ptr<RenderView> thumbnail;
  // Ground points the capture test samples: one in a building's shadow, one in full sun, both
  // on the same ground material.
  glm::vec3 shadow_probe{0.0f};
  glm::vec3 lit_probe{0.0f};
  std::string model_note;  // what happened to the model file
};

// `model_path` empty: no model.
DemoScene build_demo_scene(const std::filesystem::path& model_path);

}  // namespace velmor::render_demo

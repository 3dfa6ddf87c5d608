/*
 * Loads nothing: returns null for each path, with a fixed reason in error.
 */
#include "model_scene.h"

namespace velmor::render_demo {

std::unique_ptr<Node3D> instantiate_model_file(const std::string& path, std::string* error) {
  if (error) *error = "no model loader in this build";
  return nullptr;
}

}  // namespace velmor::render_demo

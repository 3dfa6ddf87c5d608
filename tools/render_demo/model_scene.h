#pragma once
#include <memory>
#include <string>

#include "engine/render/node3d.h"

namespace velmor::render_demo {

// A model file as a node branch; null with a reason when it cannot be read.
std::unique_ptr<Node3D> instantiate_model_file(const std::string& path, std::string* error);

}  // namespace velmor::render_demo

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/node3d.h"

namespace velmor::render_demo {

// A model file as a node branch; null with a reason when it cannot be read.
std::unique_ptr<Node3D> instantiate_model_file(const std::filesystem::path& path,
                                               std::string* error);

// Writes the test fixture model with the glb_fixture tool built beside this program; the path
// written, or empty with a reason.
std::filesystem::path make_fixture_model(const std::filesystem::path& folder, std::string* error);

}  // namespace velmor::render_demo

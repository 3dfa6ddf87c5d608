#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model_data.h"

namespace velmor {

// Reads a glTF model (.glb, or .gltf with its buffers beside it) into plain model data, keeping
// node, mesh and material names, transforms and vertex colours. Null with a reason on failure.
// Safe to call from a loader thread.
std::shared_ptr<ModelData> load_gltf_file(const std::filesystem::path& path,
                                          std::string* error = nullptr);
// The same from the bytes of a .glb file.
std::shared_ptr<ModelData> load_glb_bytes(const std::vector<uint8_t>& bytes,
                                          std::string* error = nullptr);

// Writes model data as a .glb file (atomically). Used by the asset and fixture tools.
bool save_glb(const ModelData& model, const std::filesystem::path& path,
              std::string* error = nullptr);

}  // namespace velmor

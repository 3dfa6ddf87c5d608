#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/render/render_list.h"

namespace velmor {

// A 64-bit digest of everything a render list draws: the view, the environment, the lights and
// cascades, and each batch's mesh (and its revision), material (and every value it draws with,
// textures by identity and version) and instances. Two frames with the same signature draw the
// same picture into a target of the same size, so the second one need not be drawn.
uint64_t render_list_signature(const RenderList& list, glm::ivec2 target_size, float time);

// The same digest of what the still opaque batches (RenderBatch::still) alone draw: the view,
// the environment, the lights, the cascades with their still casters only, and the still
// batches. Moving objects and their shadows leave it as it is.
uint64_t still_layer_signature(const RenderList& list, glm::ivec2 target_size, float time);

}  // namespace velmor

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

}  // namespace velmor

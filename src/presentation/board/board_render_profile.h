#pragma once
#include "engine/render/render_profile.h"

namespace velmor::board {

// The look tables' renderer branches, as the engine's render profile decides them.
using RenderProfile = velmor::RenderProfile;

constexpr RenderProfile platform_render_profile() { return RenderProfile::platform(); }

}  // namespace velmor::board

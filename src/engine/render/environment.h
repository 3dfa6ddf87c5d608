#pragma once
#include <memory>

#include "engine/core/color.h"
#include "engine/core/node.h"

namespace velmor {

enum class BackgroundMode { CLEAR_COLOR, COLOR, SKY };
enum class ToneMapper { LINEAR, FILMIC, ACES };
// How fog thickens with view distance d past fog_start: 1 - exp(-density d) for EXPONENTIAL (a
// light haze over the whole view at small densities), 1 - exp(-(density d)^2) for
// EXPONENTIAL_SQUARED (clear near, thick far).
enum class FogMode { EXPONENTIAL, EXPONENTIAL_SQUARED };

// How a world looks around and between its objects: background, ambient light, fog and the
// tone mapper. Plain data, copied freely.
struct Environment {
  BackgroundMode background = BackgroundMode::CLEAR_COLOR;
  Color background_color{0.3f, 0.3f, 0.3f, 1.0f};
  // Procedural sky: top to horizon above, horizon to bottom below.
  Color sky_top{0.475f, 0.663f, 0.737f, 1.0f};
  Color sky_horizon{0.882f, 0.867f, 0.741f, 1.0f};
  Color ground_bottom{0.373f, 0.529f, 0.427f, 1.0f};
  Color ground_horizon{0.655f, 0.776f, 0.616f, 1.0f};
  float sky_energy = 1.0f;

  Color ambient_color{0.2f, 0.2f, 0.2f, 1.0f};
  float ambient_energy = 1.0f;

  bool fog_enabled = false;
  Color fog_color{0.7f, 0.75f, 0.8f, 1.0f};
  FogMode fog_mode = FogMode::EXPONENTIAL_SQUARED;
  float fog_density = 0.01f;
  float fog_start = 0.0f;  // no fog nearer than this

  ToneMapper tonemap = ToneMapper::LINEAR;
  float exposure = 1.0f;
  float white = 1.0f;

  // Kept so scene code can set them like the rest; the forward renderer draws neither.
  bool glow_enabled = false;
  float glow_intensity = 0.8f;
  float glow_bloom = 0.0f;
  bool ssao_enabled = false;
  float ssao_radius = 1.0f;
  float ssao_intensity = 2.0f;
  float ssao_power = 1.5f;
  float ssao_light_affect = 0.0f;
};

// Holds a world's environment; the renderer uses the first one it finds in the drawn branch.
class WorldEnvironment : public Node {
 public:
  explicit WorldEnvironment(std::string name = "WorldEnvironment") : Node(std::move(name)) {}
  // Null until set (the renderer then uses defaults).
  std::shared_ptr<Environment> environment;
};

}  // namespace velmor

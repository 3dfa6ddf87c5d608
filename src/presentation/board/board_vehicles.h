#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_state.h"

namespace velmor {

// The board's vehicles: the player's van, traffic and decorative cars, each a kit model turned to
// face -z or, when the model is missing, a procedural car of boxes and cylinders built facing
// -z; and the player's extras (headlamps and the three power-up rings).
class BoardVehicles {
 public:
  static constexpr std::string_view MODEL_NODE = "CityVehicleModel";
  // Power-up effects and their ring colours, in the order the rings are made.
  struct PowerupRing {
    std::string_view effect;
    uint32_t color;
  };
  static constexpr PowerupRing POWERUP_RINGS[3] = {
      {"shield", 0x6ccfff}, {"obstacle_pass", 0x72dfad}, {"multiplier", 0xffd06f}};

  // Body width W, body length L and cabin size of the procedural car of a type.
  struct CarProportions {
    float width;
    float length;
    glm::vec3 cabin;
  };
  static CarProportions car_proportions(std::string_view type);
  // The packaged model of a vehicle type: the van's for a type the kit does not list.
  static std::string vehicle_model_path(std::string_view type);

  BoardVehicles(BoardState& state, BoardModelCache& models) : _state(state), _models(models) {}

  // A vehicle node named `node_name`, already added to the board root (null without one). The
  // colour paints only the procedural body; kit models keep their own paint. The player's van
  // gets headlamps and power-up rings.
  Node3D* build_vehicle(const Color& color, const std::string& node_name,
                        std::string_view vehicle_type = "van", bool is_player = false);

  // The procedural car, built facing -z (exposed for the fallback's own tests).
  static std::unique_ptr<Node3D> build_procedural_car(const Color& color,
                                                      const std::string& node_name,
                                                      std::string_view vehicle_type);

 private:
  void attach_vehicle_details(Node3D& vehicle);

  BoardState& _state;
  BoardModelCache& _models;
};

}  // namespace velmor

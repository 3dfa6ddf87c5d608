#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "domain/city_kit.h"
#include "engine/render/material.h"
#include "engine/render/node3d.h"

namespace velmor {

// The road on one board cell: the city kit's road model for a 4-bit connection mask (north 1,
// east 2, south 4, west 8), lowered so its surface meets the board's, with one material laid
// over the whole model and, for the "worn" finish, a wear overlay on top.
class VelmorRoadTile : public Node3D {
 public:
  static constexpr double SURFACE_Y = 0.3625;
  static constexpr double MODEL_SURFACE_Y = CityKit::MODEL_SURFACE_Y;
  // The finish vocabulary and the masks with a model without sidewalks are the kit's.
  static constexpr auto ROAD_FINISHES = CityKit::ROAD_FINISHES;
  static constexpr auto WITHOUT_SIDEWALK_MASKS = CityKit::WITHOUT_SIDEWALK_MASKS;
  // The child names other code looks for.
  static constexpr std::string_view MODEL_NODE = "CityRoadModel";
  static constexpr std::string_view WEAR_NODE = "RoadWear";

  // Which overlay a mask gets and how many quarter turns carry the overlay's base mask onto it.
  struct WearChoice {
    std::string path;  // packaged path of the overlay model
    int quarter_turns = 0;
  };

  explicit VelmorRoadTile(std::string name = "RoadTile") : Node3D(std::move(name)) {}

  // Stores the mask (low four bits), the appearance, the finish and the style material; rebuilds
  // the model at once when the tile is in the scene tree, otherwise when it enters it.
  void configure(int mask, bool use_city_appearance = false, std::string road_finish = "",
                 std::shared_ptr<Material> road_style = nullptr);

  int connections_mask() const { return _connections_mask; }
  bool city_appearance() const { return _city_appearance; }
  const std::string& finish() const { return _finish; }
  const std::shared_ptr<Material>& surface_appearance() const { return _surface_appearance; }
  // The model shown now, or null.
  Node3D* road_model() const { return _road_model.get(); }

  // Packaged path of the road model of a mask with its finish: the model without sidewalks when
  // the finish asks for it, the mask has one and `exists` finds it; the sidewalk model otherwise.
  template <typename Exists>
  static std::string model_path(int mask, std::string_view finish, Exists&& exists) {
    std::string path = sidewalk_model_path(mask);
    if (finish == "without_sidewalk") {
      std::string bare = without_sidewalk_model_path(mask);
      if (!bare.empty() && exists(bare)) return bare;
    }
    return path;
  }
  static std::string sidewalk_model_path(int mask);
  // "" when the mask has no model without sidewalks.
  static std::string without_sidewalk_model_path(int mask);
  static bool has_without_sidewalk(int mask);
  // One connected side moved a step clockwise (north to east ... west to north).
  static int turn_clockwise(int mask);
  static WearChoice wear_overlay(int mask);

 protected:
  void enter_tree() override;

 private:
  void rebuild_model();

  int _connections_mask = 15;
  bool _city_appearance = false;
  std::string _finish;
  std::shared_ptr<Material> _surface_appearance;
  NodeRef<Node3D> _road_model;
  bool _built = false;
};

}  // namespace velmor

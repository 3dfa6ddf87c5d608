#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/aabb.h"
#include "engine/render/node3d.h"
#include "engine/render/render_view.h"
#include "engine/ui/control.h"

namespace velmor {

class Material;
class Renderer3D;

// A still picture of one model for a 2D screen: the view of a small world of its own, drawn a
// single time and then shown like an image. Until it is drawn it shows its background colour.
class TipAssetView : public ui::Control {
 public:
  explicit TipAssetView(std::unique_ptr<RenderView> view);
  ~TipAssetView() override;

  // The view waiting to be drawn; null once the picture is taken.
  RenderView* view() const { return _view.get(); }
  const ui::TextureRef& picture() const { return _picture; }
  // Draws the view at this control's size in device pixels (`scale` per canvas unit), keeps the
  // picture and lets the view and its world go. False when it was drawn already or could not be.
  bool take_picture(Renderer3D& renderer, float scale);

  std::string theme_type() const override { return "TipAssetView"; }
  void draw(ui::Canvas& canvas) override;

 private:
  std::unique_ptr<RenderView> _view;
  ui::TextureRef _picture;
};

// The builders of those pictures: every model, from a traffic cone to a building, is scaled and
// centred to fill the same frame under the same light.
class TipAsset {
 public:
  TipAsset() = delete;

  static constexpr glm::ivec2 VIEW_SIZE{150, 114};
  static constexpr Color BACKGROUND = Color::from_rgb24(0x21494B);
  static constexpr Color AMBIENT = Color::from_rgb24(0xEDF6DA);
  static constexpr float AMBIENT_ENERGY = 0.88f;
  static constexpr float SUN_ENERGY = 1.2f;
  static constexpr glm::vec3 SUN_ROTATION_DEGREES{-42, -28, 0};
  static constexpr glm::vec3 CAMERA_POSITION{2.0f, 1.5f, 2.45f};
  static constexpr float CAMERA_FOV = 30;
  // The largest side of every model's bounds after framing.
  static constexpr float FRAME_SIZE = 1.32f;
  // Pictures are drawn this many times larger and then reduced, for smooth edges.
  static constexpr int SUPERSAMPLE = 2;

  struct Framing {
    bool found = false;  // the model has meshes
    Aabb bounds;         // in the model's own space, through every transform on the way down
    float factor = 1;
    glm::vec3 offset{0.0f};  // the pivot's position: -(centre) x factor
  };
  // How a model is scaled and moved to fill the frame.
  static Framing framing(const Node3D& model);

  // The picture of the packaged model at scene_path, with the kit material over its
  // vertex-coloured surfaces when city_material_path is given; null when the path is empty or
  // names nothing that loads as a 3D model.
  static std::unique_ptr<TipAssetView> create(const std::string& scene_path,
                                              const std::string& city_material_path);
  // The picture of a model the caller made; the view takes it over.
  static std::unique_ptr<TipAssetView> create_model(std::unique_ptr<Node3D> model,
                                                    const std::string& city_material_path = "");

  // Lays the material over every vertex-coloured surface of the model, except the signal lamps
  // and the night windows, which keep their own look.
  static void apply_city_material(Node3D& model, const std::shared_ptr<Material>& material);
  // The kit material of a packaged material path (its shader beside it), loaded once; null
  // when missing.
  static std::shared_ptr<Material> city_material(const std::string& material_path);

  // Takes the picture of every shown thumbnail (under a canvas root) still waiting for one; the
  // frame loop calls it before drawing the canvas. Returns how many were drawn.
  static int draw_pending(Renderer3D& renderer, float scale);
};

}  // namespace velmor

#pragma once
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/render_view.h"
#include "engine/ui/control.h"
#include "engine/ui/texture.h"

namespace velmor {

class Node3D;
class Renderer3D;

// The atelier's turning 3D picture of the selected piece: a small view with a world of its own
// (so the board never shows in it), lit like a display stand, the piece scaled to one size and
// centred on a pivot that turns about the vertical axis. It is drawn every frame, or only after
// a change where drawing costs most (touch browser pages); the frame loop draws every live
// preview before the canvas (draw_live).
class EditorToolPreview : public ui::Control {
 public:
  static constexpr glm::ivec2 VIEW_SIZE{220, 180};
  static constexpr Color BACKGROUND = Color::from_rgb24(0x21494B);
  static constexpr Color AMBIENT = Color::from_rgb24(0xD4EFCA);
  static constexpr float AMBIENT_ENERGY = 0.85f;
  static constexpr float TURN_SPEED = 0.42f;  // radians per second
  static constexpr float FRAME_SIZE = 1.28f;  // the largest side of every piece
  static constexpr const char* PIVOT_NAME = "ToolPreviewPivot";

  explicit EditorToolPreview(bool continuous = true);
  ~EditorToolPreview() override;

  // The packaged model a tool id shows ("" only for an empty id), and whether the kit's
  // material goes over it.
  static std::string model_path(const std::string& tool_id);
  // Shows the tool's model, unless it is the one shown; a model that cannot be loaded leaves
  // the view empty and is not tried again until another tool is shown. False when nothing
  // loaded.
  bool show_tool(const std::string& tool_id);
  const std::string& shown_tool() const { return _tool; }
  Node3D* pivot() const { return _pivot; }
  Node3D* model() const { return _model; }
  RenderView& view() { return *_view; }
  const ui::TextureRef& picture() const { return _picture; }
  bool continuous() const { return _continuous; }

  // Draws the view into its picture now (device pixels: `scale` per canvas unit).
  bool draw_view(Renderer3D& renderer, float scale);
  // Draws every preview on screen that needs it; how many were drawn.
  static int draw_live(Renderer3D& renderer, float scale);

  std::string theme_type() const override { return "EditorToolPreview"; }
  void draw(ui::Canvas& canvas) override;

 protected:
  void process(double delta) override;

 private:
  std::unique_ptr<RenderView> _view;
  Node3D* _pivot = nullptr;
  Node3D* _model = nullptr;
  std::string _tool;
  ui::TextureRef _picture;
  bool _continuous = true;
};

}  // namespace velmor

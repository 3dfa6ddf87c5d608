#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/signal.h"

namespace velmor {
class GlDevice;
class Node;
class Renderer3D;
class VelmorBoardView;
class VelmorGameUI;
class VelmorSession;
namespace ui {
class Label3DRenderer;
}
}  // namespace velmor

namespace velmor::screens {

// The 3D board behind the screens, kept as the game keeps it: one board view in the scene under
// the UI, framed for the window's pixels and answering the UI's board requests (the map scale and
// side room and the height of the bars the HUD asks for, the routes toggle, the camera switch,
// re-centring).
class ScreenBoard {
 public:
  ScreenBoard(Node& parent, glm::ivec2 pixels);
  ~ScreenBoard();

  VelmorBoardView& view() { return *_view; }
  // Connects the UI's board requests to the board, as the game's controller does.
  void follow(VelmorGameUI& ui);
  // Builds a level into the board at once, the suggested route hidden (as a map is opened).
  void show_level(const Json& level);
  // Draws the session on the board and frames it: the whole map for a large one, else the leg to
  // the session's next stop, with the chase camera when the order is under way and the player has
  // it on.
  void frame_session(const VelmorSession& session, bool driving, bool chase_camera);
  // Moves the camera all the way to its targets, as a while of frames would.
  void settle_camera();
  // Draws the board and its 3D labels into the bound target; false when no level is shown.
  bool draw(GlDevice& device, Renderer3D& renderer, glm::ivec2 pixels);

 private:
  VelmorBoardView* _view = nullptr;
  std::unique_ptr<ui::Label3DRenderer> _labels;
  std::vector<Connection> _connections;
};

}  // namespace velmor::screens

#pragma once

namespace velmor {

class VelmorSession;

// The points where the play screen hands over to the screens around the attempt (the extra
// order, the result); the game UI's result part answers them.
class PlayHandOver {
 public:
  virtual ~PlayHandOver() = default;

  // Every refresh in the phase "ir_continue" asks for the extra-order dialog.
  virtual void _show_ir_continue(VelmorSession& session) = 0;
  // The game screen shows: the result screen's session is no longer current.
  virtual void _forget_result_session() = 0;
};

}  // namespace velmor

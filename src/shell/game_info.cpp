// Anchors the game library; the game's pieces live in presentation/, scenes/ and shell/.
namespace velmor {
const char* game_name() { return "Velmor Drift"; }
}  // namespace velmor

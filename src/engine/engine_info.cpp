// Anchors the engine library; the engine's pieces live in the folders beside this file.
namespace velmor {
const char* engine_name() { return "velmor-engine"; }
}  // namespace velmor

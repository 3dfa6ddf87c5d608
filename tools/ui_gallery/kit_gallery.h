#pragma once
#include "engine/core/scene_tree.h"
#include "engine/ui/ui_root.h"

namespace velmor::ui_gallery {

// The game's kit in its two looks, with the texts the screens use, in the current locale:
// paper cards (buttons in every kind and state, toggles, segmented rows, labels of the type
// scale, progress bars, badges, pills, the score band) and the petrol HUD (bar, metric chips with
// their icons, queue chips, compact toggles, the direction pad), with the pause confirmation
// open. A window narrower than 760 px gets one scrolling column at one canvas pixel per pixel.
void build_kit_gallery(ui::UiRoot& root, bool narrow);
// Hover and press samples, then the confirmation; `scroll` moves the narrow column down.
void pose_kit_gallery(ui::UiRoot& root, SceneTree& tree, float scroll);

}  // namespace velmor::ui_gallery

#pragma once
#include "engine/ui/ui_root.h"

namespace velmor::ui_gallery {

// Fixed geometry of the gallery screen (canvas units on a 1280 x 800 canvas), shared with the
// screenshot test so it can look for the cards, their shadows and their corners.
inline constexpr float CARD_TOP = 24;
inline constexpr float CARD_BOTTOM = 752;
inline constexpr float CARD_WIDTH = 396;
inline constexpr float CARD_GAP = 18;
inline constexpr float CARD_LEFT = 24;
inline constexpr float CARD_RADIUS = 24;
inline constexpr float CARD_SHADOW_OFFSET = 10;
// Background #33505C, card fill #FFF4DD, text #4A2F22.
inline constexpr uint32_t BACKGROUND_RGB = 0x33505C;
inline constexpr uint32_t CARD_RGB = 0xFFF4DD;
inline constexpr uint32_t INK_RGB = 0x4A2F22;

// Builds every control in each of its states under `root`.
void build_gallery(ui::UiRoot& root);
// Puts the focus, hover and tooltip samples in their states (pointer and focus events, and a
// few frames for the tooltip delay) and opens the dialog.
void pose_gallery(ui::UiRoot& root, SceneTree& tree);

}  // namespace velmor::ui_gallery

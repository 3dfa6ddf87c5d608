#pragma once
#include "engine/ui/ui_root.h"

namespace velmor::ui_gallery {

// A player's honours as the player card and the profile page show them, in the current locale:
// milestones of every family with gold, silver and bronze placings, a badge and the role flags,
// beside every badge picture the game can draw (below them on a narrow window).
void build_honours_gallery(ui::UiRoot& root, bool narrow);

}  // namespace velmor::ui_gallery

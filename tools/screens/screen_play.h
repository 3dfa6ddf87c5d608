#pragma once

namespace velmor {
class VelmorGameUI;
}

namespace velmor::screens {

struct Fixture;

// The play screen for the fixture's map (--level), planning with the first arrows of the map's
// route queued, over the map's board.
void show_play(VelmorGameUI& ui, const Fixture& fixture);

}  // namespace velmor::screens

#include "engine/platform/haptics_device.h"

namespace velmor {

HapticsDevice& platform_haptics() {
  // An Android build hands back its plug-in bridge here; no other build has a motor to drive.
  static NoHaptics none;
  return none;
}

}  // namespace velmor

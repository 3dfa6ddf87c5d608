#include "engine/platform/google_sign_in.h"

namespace velmor {

GoogleSignIn* platform_google_sign_in() {
  // An Android build hands back its bridge to the plug-in here; desktop, web and headless builds
  // have none.
  return nullptr;
}

}  // namespace velmor

#pragma once
#include <string>

namespace velmor {

// The player's data folder in a web page: a folder of emscripten's IndexedDB file system, which
// the page mounts and fills from the browser's storage before the game starts
// (web/velmor_page.js). Every save the game makes is written back to the browser's storage at
// once, so progress, settings and records survive a reload.
class WebUserFolder {
 public:
  // Where the page mounts it.
  static constexpr const char* MOUNT = "/velmor_user";

  // Makes it the user data folder and flushes it after every save.
  static void install();
  // Writes the folder back to the browser's storage now (one write at a time; a flush asked
  // for meanwhile runs when the current one ends).
  static void flush();
  // Flushes finished so far (the page's test reads it).
  static int flushes_done();
};

}  // namespace velmor

/*
 * Ties the game's saves to the browser's storage: after install(), a save whose path starts with
 * MOUNT calls flush(), which has FS.syncfs copy the mounted folder out asynchronously.
 */
#include "engine/platform/web/web_user_folder.h"

#include <emscripten.h>

#include <filesystem>

#include "engine/core/files.h"

namespace velmor {

namespace {

// Requests made during a running sync fold into one follow-up: three saves in that time cause one
// more sync, not three.
EM_JS(void, velmor_user_folder_flush, (), {
  var state = Module.velmorUserFolder || (Module.velmorUserFolder = {busy : false, again : false,
                                                                     done : 0});
  if (state.busy) {
    state.again = true;
    return;
  }
  state.busy = true;
  FS.syncfs(false, function(error) {
    // Cleared before the follow-up below, which would otherwise find busy set and merely queue
    // itself again.
    state.busy = false;
    if (error) {
      console.warn("Velmor: could not keep the saved files in the browser: " + error);
    } else {
      // Failed syncs are not counted.
      state.done += 1;
    }
    if (state.again) {
      state.again = false;
      _velmor_user_folder_flush_again();
    }
  });
});

EM_JS(int, velmor_user_folder_done, (),
      { return Module.velmorUserFolder ? Module.velmorUserFolder.done : 0; });

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmor_user_folder_flush_again() { velmor_user_folder_flush(); }

void WebUserFolder::install() {
  files::set_user_data_dir_override(MOUNT);
  files::set_save_observer([](const std::filesystem::path& path) {
    if (path.string().rfind(MOUNT, 0) == 0) flush();
  });
}

void WebUserFolder::flush() { velmor_user_folder_flush(); }

int WebUserFolder::flushes_done() { return velmor_user_folder_done(); }

}  // namespace velmor

/*
 * Hands callers one shared service, built on first use, that opens no dialog.
 */
#include "engine/platform/file_dialog.h"

namespace velmor {

FileDialogService& platform_file_dialogs() {
  static NoFileDialogs none;
  return none;
}

}  // namespace velmor

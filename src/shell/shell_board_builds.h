#pragma once
// The board's step-by-step builds as the parts of the main controller share them: one build at
// a time holds the board, named by a serial and a purpose ("menu", "preview", "restart") and the
// screen it was asked from; a newer claim or a cancel makes an older one stale. The board built
// for a preview may be reused when the same map opens under the cover. The backdrop part
// (MainBackdrop) answers it.

#include <cstdint>
#include <string>

namespace velmor {

class ShellBoardBuilds {
 public:
  virtual ~ShellBoardBuilds() = default;

  // Whether maps are built step by step (the desktop window; not the web build or headless).
  virtual bool _uses_progressive_board() const = 0;
  // Shows or hides the board; a step-by-step board also starts or stops its frame work.
  virtual void _set_native_board_visible(bool value) = 0;
  // Abandons the build in progress, if any.
  virtual void _cancel_native_board() = 0;
  // A new build for `purpose`, asked from the screen `origin`; returns its serial.
  virtual uint64_t claim_native_board(const std::string& purpose, const std::string& origin) = 0;
  // The build in progress ended (built or not).
  virtual void release_native_board() = 0;
  virtual uint64_t native_board_serial() const = 0;
  virtual const std::string& native_board_purpose() const = 0;

  // The identity of the board built behind a preview, reusable while it stands (0 for none).
  virtual uint64_t reusable_preview() const = 0;
  virtual void set_reusable_preview(uint64_t identity) = 0;
};

}  // namespace velmor

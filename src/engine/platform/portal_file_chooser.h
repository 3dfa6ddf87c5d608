#pragma once
// The XDG desktop portal's file chooser (org.freedesktop.portal.FileChooser on the session
// bus), the road sandboxed and plain desktops alike offer. The system's sd-bus library is
// loaded when first needed, so a build or a machine without it simply has no portal road.

#include <memory>
#include <string>

#include "engine/platform/file_chooser_road.h"

namespace velmor {

class PortalFileChooser : public FileChooserRoad {
 public:
  PortalFileChooser();
  ~PortalFileChooser() override;

  std::string name() const override { return "portal"; }
  bool available() override;
  bool start(const FileDialogRequest& request) override;
  Poll poll() override;
  void cancel() override;
  // The portal's choosers ask before an existing file is chosen for saving.
  bool confirms_overwrite() const override { return true; }

  // A file:// address as a path ("" for anything else), percent escapes decoded.
  static std::string path_of_uri(const std::string& uri);

  struct Bus;

 private:
  std::unique_ptr<Bus> _bus;
};

}  // namespace velmor

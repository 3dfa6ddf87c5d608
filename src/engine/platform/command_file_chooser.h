#pragma once
// The chooser programs of the desktop (zenity, kdialog), each run as a child process with an
// argument vector (never through a shell), its answer read from its standard output.

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/file_chooser_road.h"

namespace velmor {

class CommandFileChooser : public FileChooserRoad {
 public:
  enum class Program { ZENITY, KDIALOG };

  explicit CommandFileChooser(Program program);
  ~CommandFileChooser() override;

  std::string name() const override;
  bool available() override;
  bool start(const FileDialogRequest& request) override;
  Poll poll() override;
  void cancel() override;
  bool confirms_overwrite() const override { return true; }

  // The argument vector that shows this request (argv[0] is the program's name), for the
  // tests; `start_dir` is where the chooser opens.
  std::vector<std::string> arguments(const FileDialogRequest& request,
                                     const std::string& start_dir) const;
  // The program's path on PATH, or "".
  static std::string find_on_path(const std::string& program);

 private:
  Program _program;
  pid_t _child = -1;
  int _out = -1;
  std::string _answer;
};

}  // namespace velmor

#pragma once
// The preparation cover as the parts of the main controller use it: a caption and a bar over
// the screens while work is done behind them, one cover at a time (named by a number, 0 for
// none). The start-up part (MainStartup) answers it.

#include <string>

namespace velmor {

class ShellPreparation {
 public:
  virtual ~ShellPreparation() = default;

  // Whether work is done under the cover in this run (not on the web, headless or with
  // "--no-preparacao").
  virtual bool _preparation_enabled() const = 0;
  virtual int _begin_preparation(const std::string& caption, int total) = 0;
  // Steps of a cover that is no longer the open one change nothing.
  virtual void _set_preparation_step(int cover, const std::string& caption, int completed,
                                     int total) = 0;
  virtual void _end_preparation(int cover) = 0;
  // The open cover, 0 for none.
  virtual int preparation_cover() const = 0;
};

}  // namespace velmor

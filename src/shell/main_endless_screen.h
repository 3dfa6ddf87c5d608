#pragma once
// The endless screen as the main controller's endless service: the screen made in the UI layer
// just above the game UI (below the covers and the competition screen) when it opens, told the
// sound service and the device, and freed when it closes.

#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "main_core_ports.h"

namespace velmor {

class AudioDirector;
class DeviceQueries;
class EndlessPilot;
namespace ui {
class Control;
}

class SceneEndless : public ShellEndless {
 public:
  // `layer` holds the screens; the endless screen goes right after `below` among its children.
  SceneEndless(ui::Control& layer, ui::Control& below, AudioDirector* director,
               const DeviceQueries& device);
  ~SceneEndless() override;

  bool open(const EndlessOpening& opening, std::function<void(bool)> closed) override;
  bool is_open() const override;
  void focus_lost() override;
  void show_ranked_status(const std::string& message) override;
  std::string state() const override;
  bool continuous() const override;
  int64_t run_serial() const override;

  // The screen open now, or null.
  EndlessPilot* pilot() const { return _pilot.get(); }

 private:
  ui::Control& _layer;
  ui::Control& _below;
  AudioDirector* _director;
  const DeviceQueries& _device;
  NodeRef<EndlessPilot> _pilot;
};

}  // namespace velmor

#pragma once
// The start-up and loading covers as the main controller's cover service: each is put on top of
// everything in the UI layer when it opens and freed when it closes.

#include <functional>
#include <map>
#include <memory>

#include "engine/core/node.h"
#include "main_core_ports.h"

namespace velmor {

namespace ui {
class Control;
}
class PreparationCover;
class StartupIntro;
class WebMapLoading;

class SceneCovers : public ShellCovers {
 public:
  using IntroFactory = std::function<std::unique_ptr<StartupIntro>()>;

  // `host` is the top of the UI layer (the covers are added as its last children); the intro
  // comes from `intro`, the packaged one unless given.
  explicit SceneCovers(ui::Control& host, IntroFactory intro = nullptr);
  ~SceneCovers() override;

  bool open_startup_intro(std::function<void()> finished) override;
  int open_preparation_cover() override;
  void set_preparation_step(int cover, const std::string& caption, int completed,
                            int total) override;
  void close_preparation_cover(int cover) override;
  int open_web_map_loading(int tip_index) override;
  void close_web_map_loading(int cover) override;

  // The covers on screen (tests and the shell's screenshots).
  PreparationCover* preparation(int cover) const;
  WebMapLoading* web_loading(int cover) const;
  size_t open_count() const { return _open.size(); }

 private:
  int add(std::unique_ptr<ui::Control> cover);
  void close(int cover);

  ui::Control& _host;
  IntroFactory _intro;
  int _last = 0;
  std::map<int, NodeRef<ui::Control>> _open;
  std::vector<Connection> _intro_connections;
};

}  // namespace velmor

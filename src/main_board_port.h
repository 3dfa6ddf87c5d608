/*
 * Forwards the controller's board calls to a view held by reference, so the view must outlive the
 * port, which keeps no state of its own.
 */
#pragma once
// The 3D board view as the main controller's board service.

#include "main_core_ports.h"

namespace velmor {

class VelmorBoardView;

class BoardViewPort : public ShellBoard {
 public:
  explicit BoardViewPort(VelmorBoardView& view) : _view(view) {}

  bool visible() const override;
  void set_visible(bool visible) override;
  bool processing() const override;
  void set_processing(bool processing) override;

  const Json& level() const override;
  // The address of the board root as a number; it tells roots apart only while they are alive.
  uint64_t root_identity() const override;
  std::string current_theme() const override;
  std::string current_lighting() const override;
  std::string current_biome() const override;

  void show_level(const Json& level) override;
  Task<bool> show_level_incremental(Json level) override;
  bool set_city_menu_composition(bool enabled, bool portrait) override;

 private:
  VelmorBoardView& _view;
};

}  // namespace velmor

#include "main_board_port.h"

#include "presentation/board/velmor_board_view.h"

namespace velmor {

bool BoardViewPort::visible() const { return _view.visible(); }
void BoardViewPort::set_visible(bool visible) { _view.set_visible(visible); }
bool BoardViewPort::processing() const { return _view.is_processing(); }
void BoardViewPort::set_processing(bool processing) { _view.set_processing(processing); }

const Json& BoardViewPort::level() const { return _view.state().level; }
uint64_t BoardViewPort::root_identity() const {
  return reinterpret_cast<uint64_t>(_view.state().board_root.get());
}
std::string BoardViewPort::current_theme() const { return _view.state().current_theme; }
std::string BoardViewPort::current_lighting() const { return _view.state().current_lighting; }
std::string BoardViewPort::current_biome() const { return _view.state().current_biome; }

// Until the board builds levels, a level shown is its look: the stage's sky, light and mist.
void BoardViewPort::show_level(const Json& level) {
  _view.state().level = level;
  _view.apply_look(level);
}

Task<bool> BoardViewPort::show_level_incremental(Json level) {
  show_level(level);
  co_return true;
}

// The menu stands over the city only where a board was built behind it; otherwise the menu
// keeps its painted backdrop.
bool BoardViewPort::set_city_menu_composition(bool enabled, bool /*portrait*/) {
  return enabled && _view.state().board_root.get() != nullptr;
}

}  // namespace velmor

#pragma once
// The play screen of a real game UI under a UI root, no GPU: the game UI's fixture (fake
// device, recording sounds, tables) and small maps with a session on them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/ui/box_container.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {

// The play screen with its inner workings in reach.
class PlayProbe : public GameUiProbe {
 public:
  void _suspend_game_hud() { gameplay()._suspend_game_hud(); }
  void _restore_game_hud(VelmorSession& session) { gameplay()._restore_game_hud(session); }

  // What the pause screen does with the HUD: suspend it, then clear the screen over it.
  void pause_over_hud() {
    _suspend_game_hud();
    screen = "pause";
    _clear_screen(Color(0.05f, 0.13f, 0.15f, 0.62f));
  }
};

class PlayScreenTest : public GameUiTest {
 protected:
  // Makes the UI on the device as set now, its layouts built for `size`.
  PlayProbe& make_play(ui::Vec2 size = {1280, 800}, bool web_build = false) {
    auto made = std::make_unique<PlayProbe>();
    made->set_device_queries(device);
    made->set_audio(audio);
    made->web_presentation = web_build;
    if (web_build) made->car_camera_enabled = false;
    play = ui_root->add_child(std::move(made));
    resize(size);
    requests.clear();
    scale_connection = play->map_view_scale_requested.connect(
        [this](double s) { requests.push_back("scale " + std::to_string(s).substr(0, 4)); });
    side_connection = play->map_side_hud_requested.connect(
        [this](double f) { requests.push_back("side " + std::to_string(f).substr(0, 5)); });
    return *play;
  }
  void resize(ui::Vec2 size) {
    ui_root->set_base_size(size);
    ui_root->set_window_size(size);
    play->set_layout_size_override(size);
    frame();
  }
  // A session planning on the map, shown on the play screen.
  VelmorSession& start(const Json& level, int index = 0) {
    session = std::make_unique<VelmorSession>(level, true);
    session->begin_planning();
    follow = session->changed.connect([this] { play->update_game(*session); });
    play->show_game(*session, index);
    frame();
    return *session;
  }
  // A way the screen can stand: the device, the window size and whether it is a web page.
  struct Arrangement {
    const char* name;
    FakeDeviceQueries device;
    ui::Vec2 size;
    bool web_build;
  };
  // `check` on a fresh play screen in each arrangement and language, a session planning on
  // `level`; the screen goes after each.
  void in_every_arrangement(const std::vector<Arrangement>& arrangements, const Json& level,
                            const std::function<void(VelmorSession&, const Arrangement&)>& check) {
    for (const Arrangement& a : arrangements) {
      for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
        SCOPED_TRACE(std::string(a.name) + " " + locale);
        Localization::apply(locale);
        device = a.device;
        make_play(a.size, a.web_build);
        play->language = locale;
        check(start(level), a);
        play->queue_free();
        frame();
      }
    }
  }
  template <typename T = ui::Control>
  T* named(const std::string& name) const {
    return dynamic_cast<T*>(play->find_descendant(name));
  }
  // Every button under the root whose accessible name or text is `label`.
  std::vector<ui::Button*> buttons(const std::string& label) const {
    std::vector<ui::Button*> out;
    collect(*play, label, out);
    return out;
  }
  static void collect(const Node& node, const std::string& label, std::vector<ui::Button*>& out) {
    for (Node* child : node.children()) {
      if (auto* b = dynamic_cast<ui::Button*>(child))
        if (b->accessibility_name() == label || b->text() == label) out.push_back(b);
      collect(*child, label, out);
    }
  }
  // The texts of the queue strip's chips.
  std::vector<std::string> chips() const {
    std::vector<std::string> out;
    if (!play->queue_chips_row) return out;
    for (Node* chip : play->queue_chips_row->children())
      for (Node* child : chip->children())
        if (auto* l = dynamic_cast<ui::Label*>(child)) out.push_back(l->text());
    return out;
  }

  PlayProbe* play = nullptr;
  std::unique_ptr<VelmorSession> session;
  Connection follow, scale_connection, side_connection;
  std::vector<std::string> requests;
};

// A small map with a stop, traffic and items; `extra` keys replace the defaults.
inline Json play_map(const Json& extra = Json::object()) {
  Json level = strip_level(8,
                           {{"name", "Rua do Teste"},
                            {"checkpoints", Json::parse("[[0, 4]]")},
                            {"pickups", Json::array({pickup({0, 2}, "collectible")})}},
                           3);
  level["traffic"] = Json::array({Json{{"cycle", Json::parse("[[2, 0], [2, 7]]")}}});
  for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
  return level;
}

}  // namespace velmor::testing

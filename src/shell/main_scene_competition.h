#pragma once
// The online competition in the game's scene, where a game server is configured (VELMOR_API_URL
// or the build's setting): the HTTP client, the competition controller with its server client,
// its screens and feedback dialog on the UI layer, and the online roads the main controller is
// made with. Without a server the scene makes none of it and the game answers offline.

#include <memory>

#include "engine/net/http_client.h"
#include "engine/platform/device_queries.h"
#include "main.h"

namespace velmor {

class Competition;
class LinkOpener;
class Platform;
class SceneTree;

namespace ui {
class Control;
}

class SceneCompetition {
 public:
  // None when no acceptable server address is configured.
  static std::unique_ptr<SceneCompetition> when_configured(Platform& platform, SceneTree& tree);

  SceneCompetition(Platform& platform, SceneTree& tree);
  ~SceneCompetition();
  SceneCompetition(const SceneCompetition&) = delete;
  SceneCompetition& operator=(const SceneCompetition&) = delete;

  // The online roads for the main controller to be made with.
  Main::OnlineRoadsFactory roads();
  // Hands the controller to `main` (its child from now on) with the providers it reads and the
  // screens drawn on `ui_layer`.
  void attach(Main& main, ui::Control& ui_layer);

  Competition& competition() { return *_competition; }
  HttpClient& http() { return *_http; }
  // The guarded opener every outside address of the competition goes through.
  const LinkOpener& links() const { return *_links; }

 private:
  Platform& _platform;
  // libcurl on the desktop, the browser's fetch in a web page.
  std::unique_ptr<HttpClient> _http;
  PlatformDeviceQueries _device;
  std::unique_ptr<LinkOpener> _links;
  std::unique_ptr<Competition> _owned;
  Competition* _competition = nullptr;
};

}  // namespace velmor

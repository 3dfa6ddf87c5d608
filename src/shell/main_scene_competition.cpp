/*
 * Builds the online side of the scene when a server address is configured, then hands its
 * controller over to the main controller. The expected order is when_configured(), roads() for
 * making the main controller, then attach(). Ownership of the competition leaves through the roads
 * factory or, failing that, through attach(), while the plain pointer goes on being used by both.
 */
#include "main_scene_competition.h"

#include <cstdlib>

#include "engine/core/build_settings.h"
#include "engine/platform/platform.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/fetch_http_client.h"
#else
#include "engine/net/curl_http_client.h"
#endif
#include "main_link_opener.h"
#include "main_online_roads.h"
#include "persistence/competition_client.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_screen.h"
#include "presentation/competition/feedback_dialog.h"

namespace velmor {

std::unique_ptr<SceneCompetition> SceneCompetition::when_configured(Platform& platform,
                                                                    SceneTree& tree) {
  const char* environment = std::getenv(CompetitionClient::ENVIRONMENT_VARIABLE);
  // getenv gives null for an unset variable, and no string may be built from null, so it becomes
  // empty text. If no address is chosen, the function returns null and the caller has to test for
  // it.
  std::string base = CompetitionClient::choose_base_url(environment ? environment : "",
                                                        build_settings::online_base_url());
  if (base.empty()) return nullptr;
  return std::make_unique<SceneCompetition>(platform, tree);
}

SceneCompetition::SceneCompetition(Platform& platform, SceneTree& tree)
    : _platform(platform),
      _device(platform),
      _links(std::make_unique<LinkOpener>(
          [&platform](const std::string& url) { return platform.open_url(url); },
          LinkOpener::expected_hosts())) {
#ifdef __EMSCRIPTEN__
  (void)tree;  // the page's fetch answers between frames by itself
  _http = std::make_unique<FetchHttpClient>();
#else
  auto curl = std::make_unique<CurlHttpClient>();
  // Called on the concrete type, before the client is stored as a plain HttpClient.
  curl->attach(tree);
  _http = std::move(curl);
#endif
  // The client must exist first, because the controller is built on it. The raw pointer taken next
  // stays valid when _owned is moved, since the object itself does not move.
  _owned = std::make_unique<Competition>(*_http);
  _competition = _owned.get();
  // Captures `this`, so the scene object has to outlive any use of this callback.
  _competition->handoff_services.open_url = [this](const std::string& url) {
    return _links->open(url);
  };
  _competition->android_build = _platform.name() == "android";
}

SceneCompetition::~SceneCompetition() = default;

Main::OnlineRoadsFactory SceneCompetition::roads() {
  // Ownership moves when the factory runs, not when roads() is called; _owned is null from then
  // on, which attach() relies on.
  return [this](MainServices& services, ShellRoadsHost& host) -> std::unique_ptr<ShellOnlineRoads> {
    // The roads make the controller the main controller's child at start-up.
    return std::make_unique<MainOnlineRoads>(services, host, *_competition, std::move(_owned),
                                             *_http);
  };
}

void SceneCompetition::attach(Main& main, ui::Control& ui_layer) {
  CompetitionScreenServices services;
  services.device = &_device;
  services.keyboard_height = [this] { return _platform.virtual_keyboard_height(); };
  services.open_url = [this](const std::string& url) { return _links->open(url); };
  services.legal_pages_enabled = build_settings::legal_pages_enabled();
  ui::Control* layer = &ui_layer;
  // The services are captured by value because the local ends with attach(), but the device
  // pointer and the callbacks inside still lead back to this object.
  _competition->screen_factory = [layer, services] {
    return std::make_unique<CompetitionScreen>(*layer, services);
  };
  _competition->feedback_factory = [layer, services](int chapter,
                                                     Competition::FeedbackSender send) {
    return std::make_unique<FeedbackDialog>(*layer, chapter, std::move(send), services);
  };
  Main* controller = &main;
  // This provider and the two below keep a plain pointer to `main`, so they must not be called
  // once it is gone.
  _competition->local_provider = [controller] { return controller->_local_scorecards(); };
  _competition->boards_provider = [controller] { return controller->_competitive_boards(); };
  _competition->level_name_provider = [controller](const std::string& id) {
    return controller->catalog()._campaign_map_name(id);
  };
  // Without the roads (a controller made some other way) the controller joins it now.
  if (_owned) main.add_child(std::move(_owned));
}

}  // namespace velmor

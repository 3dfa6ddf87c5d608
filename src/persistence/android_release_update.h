#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace velmor {

class HttpClient;

// A release on offer, from a manifest that passed every rule; empty otherwise.
struct AndroidRelease {
  std::string version;  // "1.4.2" or "1.4.2-beta"
  std::string url;      // the download address of that version
  int64_t version_code = 0;

  bool empty() const { return version.empty(); }
};

// What the build says about itself, as far as the update check cares.
struct ReleaseBuild {
  bool android = false;
  bool online = false;  // the build carries the feature "online"
  std::string release_channel = "development";
  int64_t update_code = 0;  // the installed build's version code

  // This build's own settings.
  static ReleaseBuild current();
};

// Looks for a newer Android release of a build distributed outside an app store: fetches the
// small release manifest from the maker's web site, checks it strictly and compares its version
// code with the installed one. It never downloads or installs anything; the UI opens the
// release's address with the system's opener. One check at a time; main thread only.
class AndroidReleaseUpdate : public Node {
 public:
  static constexpr size_t MAX_MANIFEST = 4096;
  static constexpr const char* PACKAGE = "org.velmor.game";
  static constexpr const char* STATUS_UNAVAILABLE = "unavailable";
  static constexpr const char* STATUS_AVAILABLE = "available";
  static constexpr const char* STATUS_CURRENT = "current";

  // Where the manifest and the downloads live; both must be https addresses.
  struct Endpoints {
    std::string manifest_url;
    std::string download_prefix;  // the version and ".apk" follow it
    double timeout_seconds = 5.0;

    // The maker's site, from the build settings.
    static Endpoints official();
  };

  AndroidReleaseUpdate(HttpClient& http, ReleaseBuild build = ReleaseBuild::current(),
                       Endpoints endpoints = Endpoints::official());

  // An Android build with the feature "online", the release channel "production" and an
  // update code above 0. The shell creates the checker only then.
  static bool enabled();
  static bool enabled(const ReleaseBuild& build);

  // One check, ending in check_completed; does nothing while a check is under way.
  void check();
  bool checking() const { return _checking; }

  // (status, release): "available", "current" or "unavailable" (then with an empty release).
  Signal<std::string, AndroidRelease> check_completed;

  // The manifest rules: the release it describes, or an empty one when any rule fails.
  static AndroidRelease parse_manifest(std::string_view body, std::string_view download_prefix);
  // Three groups of 1 to 4 ASCII digits joined by ".", optionally followed by "-beta". Nothing
  // else may be in it, since it becomes part of the download address.
  static bool valid_version(std::string_view version);
  static std::string status_for(const AndroidRelease& release, int64_t installed_code);

 private:
  Task<void> run_check(int64_t installed_code);
  void complete(const AndroidRelease& release, int64_t installed_code);

  HttpClient& _http;
  ReleaseBuild _build;
  Endpoints _endpoints;
  bool _checking = false;
};

}  // namespace velmor

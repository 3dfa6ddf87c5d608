/*
 * Finds out whether a newer Android release is on offer and reports it through check_completed.
 * check() turns away builds that do not qualify and starts run_check(), which fetches the manifest
 * and has parse_manifest() reduce it to a release or an empty one; complete() then compares
 * version codes and emits. A failed request and a rejected manifest look the same to a listener:
 * "unavailable" with an empty release. The _checking flag is held from check() to complete(), so
 * requests do not overlap.
 */
#include "persistence/android_release_update.h"

#include "engine/core/build_settings.h"
#include "engine/core/json_util.h"
#include "engine/core/scene_tree.h"
#include "engine/net/http_client.h"

namespace velmor {

namespace {

constexpr int64_t MAX_VERSION_CODE = 2100000000;
constexpr size_t MAX_VERSION_CHARS = 30;

bool is_https(std::string_view url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// Reads one group of 1 to 4 ASCII digits at `pos`.
bool digit_group(std::string_view text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size() && pos - start < 5 && text[pos] >= '0' && text[pos] <= '9') ++pos;
  // The scan stops after five digits, so "12345" has length 5 and is refused, not cut to its first
  // four.
  size_t length = pos - start;
  return length >= 1 && length <= 4;
}

}  // namespace

ReleaseBuild ReleaseBuild::current() {
  ReleaseBuild build;
  build.android = build_settings::is_android_build();
  build.online = build_settings::has_feature("online");
  build.release_channel = build_settings::release_channel();
  build.update_code = build_settings::android_update_code();
  return build;
}

AndroidReleaseUpdate::Endpoints AndroidReleaseUpdate::Endpoints::official() {
  std::string site = build_settings::maker_site_url();
  return {site + "/velmor/android-release.json", site + "/velmor/download/Velmor-", 5.0};
}

AndroidReleaseUpdate::AndroidReleaseUpdate(HttpClient& http, ReleaseBuild build,
                                           Endpoints endpoints)
    : Node("AndroidReleaseUpdate"),
      _http(http),
      _build(std::move(build)),
      _endpoints(std::move(endpoints)) {}

bool AndroidReleaseUpdate::enabled() { return enabled(ReleaseBuild::current()); }

bool AndroidReleaseUpdate::enabled(const ReleaseBuild& build) {
  return build.android && build.online && build.release_channel == "production" &&
         build.update_code > 0;
}

bool AndroidReleaseUpdate::valid_version(std::string_view version) {
  if (version.size() > MAX_VERSION_CHARS) return false;
  size_t pos = 0;
  for (int group = 0; group < 3; ++group) {
    if (group > 0) {
      if (pos >= version.size() || version[pos] != '.') return false;
      ++pos;
    }
    if (!digit_group(version, pos)) return false;
  }
  std::string_view rest = version.substr(pos);
  return rest.empty() || rest == "-beta";
}

AndroidRelease AndroidReleaseUpdate::parse_manifest(std::string_view body,
                                                    std::string_view download_prefix) {
  auto parsed = json::parse(body, {MAX_MANIFEST, 64});
  if (!parsed || !parsed->is_object()) return {};
  const Json& manifest = *parsed;
  auto field = [&](const char* key) -> const Json* {
    auto it = manifest.find(key);
    return it == manifest.end() ? nullptr : &*it;
  };
  const Json* schema = field("schema");
  if (!schema || json::as_int(*schema) != 1) return {};
  const Json* package = field("package");
  if (!package || !package->is_string() || package->get<std::string>() != PACKAGE) return {};
  const Json* channel = field("channel");
  if (!channel || !channel->is_string() || channel->get<std::string>() != "direct") return {};
  const Json* code = field("version_code");
  auto version_code = code ? json::as_int(*code) : std::nullopt;
  if (!version_code || *version_code < 1 || *version_code > MAX_VERSION_CODE) return {};
  const Json* version = field("version");
  if (!version || !version->is_string()) return {};
  std::string text = version->get<std::string>();
  if (!valid_version(text)) return {};

  AndroidRelease release;
  // The address comes only from the configured prefix and the checked version; the manifest cannot
  // name another one. It is built before text is moved from.
  release.url = std::string(download_prefix) + text + ".apk";
  release.version = std::move(text);
  release.version_code = *version_code;
  return release;
}

std::string AndroidReleaseUpdate::status_for(const AndroidRelease& release,
                                             int64_t installed_code) {
  if (release.empty() || installed_code < 1) return STATUS_UNAVAILABLE;
  // The codes decide, not the version names: with 12 installed, 13 is available, while 12 or 11
  // counts as current.
  return release.version_code > installed_code ? STATUS_AVAILABLE : STATUS_CURRENT;
}

void AndroidReleaseUpdate::check() {
  if (_checking) return;
  if (!enabled(_build)) {
    // Emitted from within check() itself, so a listener must be connected before the call.
    check_completed.emit(STATUS_UNAVAILABLE, {});
    return;
  }
  _checking = true;
  int64_t installed = _build.update_code;
  // The manifest is only ever fetched, and a download only ever offered, over https.
  if (!tree() || !is_https(_endpoints.manifest_url) || !is_https(_endpoints.download_prefix)) {
    complete({}, installed);
    return;
  }
  tree()->start(run_check(installed), this);
}

Task<void> AndroidReleaseUpdate::run_check(int64_t installed_code) {
  HttpRequest request;
  request.method = HttpMethod::GET;
  request.url = _endpoints.manifest_url;
  request.headers = {{"Accept", "application/json"}, {"Cache-Control", "no-cache"}};
  request.timeout_seconds = _endpoints.timeout_seconds;
  request.max_body_bytes = MAX_MANIFEST;
  HttpResponse response = co_await _http.request(std::move(request));
  AndroidRelease release;
  // Anything but a completed 200 within the size limit leaves the release empty. complete() is
  // still reached, since otherwise _checking would stay set and later checks would be ignored.
  if (response.completed() && response.status == 200 && response.body.size() <= MAX_MANIFEST) {
    release = parse_manifest(response.body, _endpoints.download_prefix);
  }
  complete(release, installed_code);
}

void AndroidReleaseUpdate::complete(const AndroidRelease& release, int64_t installed_code) {
  // Cleared before the signal goes out, so a listener can start another check from its handler.
  _checking = false;
  check_completed.emit(status_for(release, installed_code), release);
}

}  // namespace velmor

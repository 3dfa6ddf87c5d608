// The release update check end to end: the desktop HTTP client fetching the manifest over https
// from the loopback test server.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/net/curl_http_client.h"
#include "persistence/android_release_update.h"
#include "support/frame_pump.h"
#include "support/test_http_server.h"

namespace velmor {
namespace {

using testing::HttpReply;
using testing::TestCertificate;
using testing::TestHttpServer;

const char* const MANIFEST_PATH = "/velmor/android-release.json";

// The version is pasted in without JSON escaping, so it must hold no quote or backslash.
std::string manifest(int64_t code, const std::string& version = "2.0.1") {
  return "{\"schema\":1,\"package\":\"org.velmor.game\",\"channel\":\"direct\",\"version_code\":" +
         std::to_string(code) + ",\"version\":\"" + version + "\"}";
}

class ReleaseCheckOverHttpsTest : public ::testing::Test {
 protected:
  ReleaseCheckOverHttpsTest() : certificate(TestCertificate::self_signed()), server(certificate) {}

  void SetUp() override {
    ASSERT_TRUE(server.start());
    // The certificate is self-signed, so the client has to be told to trust it. Without this the
    // handshake would fail and the "available" and "current" cases would end as "unavailable".
    client.set_trusted_certificates(certificate.certificate_pem);
    client.attach(tree);
  }

  // One check against `base`; the status and release it ends with.
  std::pair<std::string, AndroidRelease> check(const std::string& base, double timeout = 5.0) {
    AndroidReleaseUpdate::Endpoints endpoints{base + MANIFEST_PATH,
                                              base + "/velmor/download/Velmor-", timeout};
    // The installed code is 42, which makes the manifest codes 43, 42 and 41 newer, equal and
    // older.
    auto* checker = tree.root()->make_child<AndroidReleaseUpdate>(
        client, ReleaseBuild{true, true, "production", 42}, endpoints);
    // Stays empty until the signal arrives, which tells a check that never answers from one that
    // does. If the frames run out, the EXPECT below fails and an empty pair is returned.
    std::optional<std::pair<std::string, AndroidRelease>> result;
    // Connected before check(), because a check that cannot start answers inside that call. The
    // lambda refers to a local, so the checker is released before this function returns.
    checker->check_completed.connect_forever(
        [&](std::string status, AndroidRelease release) { result.emplace(status, release); });
    checker->check();
    EXPECT_TRUE(testing::run_frames_until(tree, [&] { return result.has_value(); }));
    checker->queue_free();
    tree.process_frame(1.0 / 60.0);
    return result.value_or(std::pair<std::string, AndroidRelease>{});
  }

  // Members are initialised in declaration order, so the certificate has to stand before the
  // server that is built from it.
  TestCertificate certificate;
  TestHttpServer server;
  SceneTree tree;
  CurlHttpClient client;
};

TEST_F(ReleaseCheckOverHttpsTest, ManifestRepliesGiveTheirStatus) {
  struct Case {
    const char* name;
    HttpReply reply;
    double timeout;
    const char* status;
  };
  // The size case is one byte past the limit of 4096, and the slow reply waits 3000 ms against a
  // time-out of 0.3 s.
  const Case cases[] = {
      {"newer release", HttpReply::json(200, manifest(43)), 5.0, "available"},
      {"same release", HttpReply::json(200, manifest(42)), 5.0, "current"},
      {"older release", HttpReply::json(200, manifest(41)), 5.0, "current"},
      {"malformed manifest", HttpReply::json(200, "{\"schema\":1,\"package\""), 5.0, "unavailable"},
      {"version that moves the address", HttpReply::json(200, manifest(43, "2.0.1/../../x")), 5.0,
       "unavailable"},
      {"redirect", HttpReply::redirect("/velmor/other.json"), 5.0, "unavailable"},
      {"over 4096 bytes", HttpReply::oversized(4097), 5.0, "unavailable"},
      {"HTML error page", HttpReply::html_page(502), 5.0, "unavailable"},
      {"slow server", HttpReply::json(200, manifest(43)).after_ms(3000), 0.3, "unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is shared by the cases; without emptying its log the count of one request below
    // would fail from the second case on.
    server.clear_requests();
    server.reply("GET", MANIFEST_PATH, c.reply);
    auto [status, release] = check(server.base_url(), c.timeout);
    EXPECT_EQ(status, c.status);
    if (status == std::string("available")) {
      EXPECT_EQ(release.url, server.base_url() + "/velmor/download/Velmor-2.0.1.apk");
      EXPECT_EQ(release.version, "2.0.1");
    }
    if (status == std::string("unavailable")) {
      EXPECT_TRUE(release.empty());
    }
    auto received = server.requests();
    ASSERT_EQ(received.size(), 1u) << "one request, no redirect followed, no retry";
    EXPECT_EQ(received[0].header("Accept"), "application/json");
    EXPECT_EQ(received[0].header("Cache-Control"), "no-cache");
  }
}

TEST_F(ReleaseCheckOverHttpsTest, PlainHttpIsNeverAsked) {
  TestHttpServer plain;
  ASSERT_TRUE(plain.start());
  // The reply is a valid, newer release, so a fetch would end in "available". The status and the
  // zero count together show the refusal comes before any request.
  plain.reply("GET", MANIFEST_PATH, HttpReply::json(200, manifest(43)));
  auto [status, release] = check(plain.base_url());
  EXPECT_EQ(status, "unavailable");
  EXPECT_EQ(plain.request_count(), 0u);
}

}  // namespace
}  // namespace velmor

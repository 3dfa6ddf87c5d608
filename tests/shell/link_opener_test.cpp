// Outside addresses open in the system browser only when they are https addresses of a host the
// game expects; anything else is refused and logged without its query and fragment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "shell/main_link_opener.h"

namespace velmor::testing {
namespace {

const std::vector<std::string> HOSTS = {"velmordrift.com", "accounts.google.com"};

TEST(LinkOpener, OnlyHttpsAddressesOfTheExpectedHostsOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://velmordrift.com", true},
      {"https://velmordrift.com/privacidade", true},
      {"https://accounts.google.com/o/oauth2?state=abc#x", true},
      {"http://velmordrift.com/privacidade", false},       // not https
      {"https://evil.example/velmordrift.com", false},     // another host
      {"https://velmordrift.com.evil.example/", false},    // a host that only starts alike
      {"https://user@velmordrift.com/", false},            // a user part
      {"https://velmordrift.com:8443/", false},            // a port
      {"https://velmordrift.com/a b", false},              // a space
      {"https://velmordrift.com\\@evil.example/", false},  // a backslash
      {"https://velmordrift.com/\n", false},               // a control character
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> opened;
    LinkOpener links(
        [&](const std::string& url) {
          opened.push_back(url);
          return true;
        },
        HOSTS);
    EXPECT_EQ(links.open(c.url), c.opens);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
  }
}

TEST(LinkOpener, ARefusalIsLoggedWithoutTheQueryOrFragment) {
  std::vector<std::string> lines;
  log::Sink previous =
      log::set_sink([&](log::Level, const std::string& line) { lines.push_back(line); });
  LinkOpener links([](const std::string&) { return true; }, HOSTS);
  EXPECT_FALSE(links.open("http://velmordrift.com/entrar?token=segredo#state=xyz"));
  log::set_sink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("http://velmordrift.com/entrar"), std::string::npos);
  EXPECT_EQ(lines[0].find("segredo"), std::string::npos);
  EXPECT_EQ(lines[0].find("xyz"), std::string::npos);
}

TEST(LinkOpener, APlatformThatCannotOpenIsReported) {
  LinkOpener links([](const std::string&) { return false; }, HOSTS);
  EXPECT_FALSE(links.open("https://velmordrift.com/"));
  LinkOpener none(nullptr, HOSTS);
  EXPECT_FALSE(none.open("https://velmordrift.com/"));
}

}  // namespace
}  // namespace velmor::testing

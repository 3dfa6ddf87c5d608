/*
 * Decides which addresses may leave the game and passes those on to an opener supplied from
 * outside. The host list is given at construction, usually from expected_hosts(), and open()
 * compares each address with it through acceptable(). A refused address reaches the log shortened
 * and reduced to printable ASCII.
 */
#include "main_link_opener.h"

#include <algorithm>

#include "engine/core/build_settings.h"
#include "engine/core/log.h"
#include "presentation/competition/social_handoff.h"

namespace velmor {
namespace {

constexpr std::string_view HTTPS = "https://";

// The host of an "https://HOST..." address, "" when it has none.
std::string_view host_part(std::string_view url) {
  // The comparison is case-sensitive, so a scheme in capitals yields no host and is refused.
  if (url.substr(0, HTTPS.size()) != HTTPS) return {};
  std::string_view rest = url.substr(HTTPS.size());
  // find_first_of gives npos when no separator follows, and min turns that into the full length. A
  // port or user name stays in the result, so "host:443" does not equal "host".
  return rest.substr(0, std::min(rest.size(), rest.find_first_of("/?#")));
}

}  // namespace

LinkOpener::LinkOpener(Opener opener, std::vector<std::string> hosts)
    : _opener(std::move(opener)), _hosts(std::move(hosts)) {}

std::vector<std::string> LinkOpener::expected_hosts() {
  std::vector<std::string> hosts;
  std::string site(host_part(build_settings::maker_site_url()));
  if (!site.empty()) hosts.push_back(site);
  for (const SocialHandoff::ProviderHost& provider : SocialHandoff::HOSTS) {
    hosts.emplace_back(provider.host);
  }
  return hosts;
}

bool LinkOpener::acceptable(std::string_view url, const std::vector<std::string>& hosts) {
  for (char c : url) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and would count
    // as control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f || c == '\\') return false;
  }
  std::string_view host = host_part(url);
  if (host.empty()) return false;
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

std::string LinkOpener::without_query(std::string_view url) {
  return std::string(url.substr(0, std::min(url.size(), url.find_first_of("?#"))));
}

bool LinkOpener::open(const std::string& url) const {
  if (!acceptable(url, _hosts)) {
    std::string shown;
    // At most 200 bytes are logged, and a line break becomes "?", so one address cannot spread
    // over several log lines.
    for (char c : without_query(url).substr(0, 200)) {
      auto byte = static_cast<unsigned char>(c);
      shown += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    log::warning("Refused to open the address " + shown);
    return false;
  }
  // An empty opener counts as a failure to open, not as an error.
  return _opener && _opener(url);
}

}  // namespace velmor

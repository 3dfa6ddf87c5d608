#pragma once
// The system browser for the addresses the game opens outside itself: an outside provider's
// sign-in page, the legal pages and the account deletion help. Only an https address on one of
// the hosts the game expects (the maker's site and the providers' sign-in hosts) goes to the
// platform's opener; anything else is refused and logged without its query and fragment, which
// may carry a sign-in's state. A saved picture's folder is not opened here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

class LinkOpener {
 public:
  // The platform's opener (SDL's URL opener on the desktop); true when it opened the address.
  using Opener = std::function<bool(const std::string& url)>;

  LinkOpener(Opener opener, std::vector<std::string> hosts);

  // The maker's site host (from the build's site address) and the providers' sign-in hosts.
  static std::vector<std::string> expected_hosts();
  // https://HOST, then the end or "/", "?" or "#", with HOST exactly one of `hosts` (no user,
  // no port), and no space, control character or backslash anywhere.
  static bool acceptable(std::string_view url, const std::vector<std::string>& hosts);
  // The address up to its query or fragment, for the log.
  static std::string without_query(std::string_view url);

  // True when the address was acceptable and the platform opened it.
  bool open(const std::string& url) const;
  const std::vector<std::string>& hosts() const { return _hosts; }

 private:
  Opener _opener;
  std::vector<std::string> _hosts;
};

}  // namespace velmor

#pragma once
#include "engine/platform/page_bridge.h"
#include "presentation/competition/social_handoff.h"

namespace velmor {

// The social sign-in hand-off of the web build: the page's four functions, each called only when
// the page defines it (a missing one does nothing and returns nothing).
class PageSignIn : public SocialHandoff::SignInPage {
 public:
  explicit PageSignIn(PageBridge& page) : _page(page) {}
  void prepare() override { _page.call_global("velmorOAuthPrepare"); }
  bool open(const std::string& url) override;
  std::optional<std::string> take(const std::string& provider) override;
  void clear() override { _page.call_global("velmorOAuthClear"); }

 private:
  PageBridge& _page;
};

}  // namespace velmor

#pragma once
#include "engine/platform/page_bridge.h"
#include "presentation/board/web_visual_profile.h"

namespace velmor {

// What the board asks of the web page it runs in.
class PageBoardPage : public WebPage {
 public:
  explicit PageBoardPage(PageBridge& page) : _page(page) {}
  bool web_build() const override { return true; }
  bool has_global(std::string_view name) const override { return _page.has_global(name); }

 private:
  PageBridge& _page;
};

}  // namespace velmor

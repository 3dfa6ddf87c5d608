#pragma once
#include "engine/platform/page_bridge.h"
#include "main_core_ports.h"

namespace velmor {

// The controller's device services in a web page: the page's touch viewport and diagnostics
// flags, its render scale, its lasting storage and its statistics object.
class PageShellDevice : public ShellDevice {
 public:
  static constexpr std::string_view TOUCH_VIEWPORT = "velmorTouchViewport";
  static constexpr std::string_view RENDER_SCALE = "velmorRenderScale";
  static constexpr std::string_view ENGINE_STATS = "velmorEngineStats";
  static constexpr std::string_view DIAGNOSTICS_ELEMENT = "velmor-diagnostics";

  explicit PageShellDevice(PageBridge& page) : _page(page) {}

  bool page_touch_viewport() const override { return _page.has_global(TOUCH_VIEWPORT); }
  bool page_has_diagnostics() const override { return _page.has_element(DIAGNOSTICS_ELEMENT); }
  // The page's render scale, 1 when it sets none (or none above zero).
  double page_render_scale() const override;
  void page_store(const std::string& key, const std::string& value) override {
    _page.storage_set(PageBridge::Storage::LASTING, key, value);
  }
  void page_merge_stats(const Json& values) override { _page.merge_global(ENGINE_STATS, values); }
  int64_t page_clock_ms() const override { return _page.clock_ms(); }

 private:
  PageBridge& _page;
};

}  // namespace velmor

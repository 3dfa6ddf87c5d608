#pragma once
#include "engine/platform/page_bridge.h"
#include "persistence/competition_session_store.h"

namespace velmor {

// The stored online session of the web build in the page's lasting storage (localStorage).
class PageSessionStorage : public SessionStore::PageStorage {
 public:
  explicit PageSessionStorage(PageBridge& page) : _page(page) {}
  std::optional<std::string> get_item(const std::string& key) override {
    return _page.storage_get(PageBridge::Storage::LASTING, key);
  }
  void set_item(const std::string& key, const std::string& value) override {
    _page.storage_set(PageBridge::Storage::LASTING, key, value);
  }
  void remove_item(const std::string& key) override {
    _page.storage_remove(PageBridge::Storage::LASTING, key);
  }

 private:
  PageBridge& _page;
};

}  // namespace velmor

#pragma once
#include <map>

#include "engine/platform/page_bridge.h"

namespace velmor {

// The page bridge of the web build, in the page's own script (emscripten's EM_JS). Arguments
// cross as JSON texts that the page parses, so no text of the game is ever run as script.
class WebPageBridge : public PageBridge {
 public:
  WebPageBridge();
  ~WebPageBridge() override;

  bool has_global(std::string_view name) const override;
  std::optional<double> global_number(std::string_view name,
                                      std::string_view field = {}) const override;
  double inner_width() const override;
  double inner_height() const override;
  bool has_element(std::string_view id) const override;
  int64_t clock_ms() const override;
  Json call_global(std::string_view name, const Json& arguments = Json::array()) override;
  void merge_global(std::string_view name, const Json& values) override;
  std::optional<std::string> storage_get(Storage storage, std::string_view key) override;
  bool storage_set(Storage storage, std::string_view key, std::string_view value) override;
  void storage_remove(Storage storage, std::string_view key) override;
  std::optional<std::string> take_fragment(std::string_view prefix, size_t max_length) override;
  bool download(const std::vector<uint8_t>& bytes, std::string_view file_name,
                std::string_view mime_type) override;
  PickHandle pick_file(std::string_view accept, size_t max_bytes, PickAnswer answer) override;
  void cancel_pick(PickHandle handle) override;
  bool open_url(std::string_view url) override;

  // The page's answer to a pick (called from the page's listeners).
  void answer_pick(PickHandle handle, const PickedFile& file);

 private:
  std::map<PickHandle, PickAnswer> _picks;
  PickHandle _last_pick = NO_PICK;
};

}  // namespace velmor

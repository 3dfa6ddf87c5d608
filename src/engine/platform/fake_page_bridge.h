/*
 * Answers the page interface from plain public members that a test fills beforehand and reads
 * afterwards. Globals, functions and storage are looked up in maps, while downloads, opened
 * addresses and file picks are kept for inspection. Nothing moves by itself: the clock stands
 * still until the test changes it, and a pick is answered only when the test calls the stored
 * callback.
 */
#pragma once
// A web page set up by hand: tests reach the game's web branches with it. Globals are JSON
// values by name; functions are callables by name; storage is two maps; every download and pick
// is recorded.
#include <functional>
#include <map>

#include "engine/platform/page_bridge.h"

namespace velmor {

class FakePageBridge : public PageBridge {
 public:
  // The transparent comparator lets find() take a string_view without building a string first.
  std::map<std::string, Json, std::less<>> globals;
  std::map<std::string, std::function<Json(const Json&)>, std::less<>> functions;
  std::map<std::string, std::string, std::less<>> lasting, tab;
  std::vector<std::string> elements;
  double width = 1280.0, height = 800.0;
  int64_t clock = 0;
  std::string fragment;  // with its "#"
  struct Download {
    std::vector<uint8_t> bytes;
    std::string name, type;
  };
  std::vector<Download> downloads;
  std::vector<std::string> opened;
  std::map<PickHandle, PickAnswer> picks;
  // While set, reads find nothing and writes are refused, leaving the maps as they were.
  bool storage_fails = false;

  bool has_global(std::string_view name) const override {
    auto it = globals.find(name);
    // A global holding null counts as undefined, yet a function of the same name still makes it
    // present.
    return (it != globals.end() && !it->second.is_null()) || functions.count(std::string(name));
  }
  std::optional<double> global_number(std::string_view name,
                                      std::string_view field) const override {
    auto it = globals.find(name);
    if (it == globals.end()) return std::nullopt;
    // With a global {"width": 390}, the field "width" gives 390.0. A missing field, or a field
    // asked of something that is no record, becomes null and fails the number test below. The
    // contains() check must come first, because indexing a const record with an absent key is
    // undefined.
    const Json& value = field.empty() ? it->second
                        : it->second.is_object() && it->second.contains(std::string(field))
                            ? it->second[std::string(field)]
                            : Json();
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
  }
  double inner_width() const override { return width; }
  double inner_height() const override { return height; }
  bool has_element(std::string_view id) const override {
    for (const auto& e : elements) {
      if (e == id) return true;
    }
    return false;
  }
  int64_t clock_ms() const override { return clock; }
  Json call_global(std::string_view name, const Json& arguments) override {
    auto it = functions.find(name);
    return it == functions.end() ? Json() : it->second(arguments);
  }
  void merge_global(std::string_view name, const Json& values) override {
    Json& target = globals[std::string(name)];
    // A name not seen before arrives here as null and becomes a record; any other non-record value
    // is replaced. Merging {"b": 3} into {"a": 1, "b": 2} leaves {"a": 1, "b": 3}.
    if (!target.is_object()) target = Json::object();
    for (auto& [key, value] : values.items()) target[key] = value;
  }
  std::optional<std::string> storage_get(Storage storage, std::string_view key) override {
    auto& store = storage == Storage::TAB ? tab : lasting;
    auto it = store.find(key);
    if (storage_fails || it == store.end()) return std::nullopt;
    return it->second;
  }
  bool storage_set(Storage storage, std::string_view key, std::string_view value) override {
    if (storage_fails) return false;
    (storage == Storage::TAB ? tab : lasting)[std::string(key)] = std::string(value);
    return true;
  }
  void storage_remove(Storage storage, std::string_view key) override {
    auto& store = storage == Storage::TAB ? tab : lasting;
    if (auto it = store.find(key); it != store.end()) store.erase(it);
  }
  std::optional<std::string> take_fragment(std::string_view prefix, size_t max_length) override {
    if (fragment.rfind(prefix, 0) != 0) return std::nullopt;
    // The limit counts the whole fragment, prefix included: "#map=abc" has 8 characters, so with
    // the prefix "#map=" a limit of 9 gives "abc" and a limit of 8 gives "".
    std::string rest = fragment.size() < max_length ? fragment.substr(prefix.size()) : "";
    fragment.clear();
    return rest;
  }
  bool download(const std::vector<uint8_t>& bytes, std::string_view name,
                std::string_view type) override {
    downloads.push_back({bytes, std::string(name), std::string(type)});
    return true;
  }
  PickHandle pick_file(std::string_view, size_t, PickAnswer answer) override {
    PickHandle handle = static_cast<PickHandle>(picks.size() + 1);
    picks[handle] = std::move(answer);
    return handle;
  }
  void cancel_pick(PickHandle handle) override { picks.erase(handle); }
  bool open_url(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

}  // namespace velmor

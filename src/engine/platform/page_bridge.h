#pragma once
// The web page the game runs in, reached through the page's script: its globals and elements,
// its two storages, the address fragment, files handed to the browser as downloads or read from
// a file the player picks, and links opened in a new tab. Only the web platform has a page
// (Platform::page()); everywhere else there is none, and the callers' web branches never run.
// Texts cross to the page as JSON strings, never spliced into script, so nothing the game hands
// over can change what the page runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

class PageBridge {
 public:
  // The page storage lasting across visits (localStorage) or only as long as the tab
  // (sessionStorage).
  enum class Storage { LASTING, TAB };

  // What a file pick ended with: the chosen file's name and text, or why there is none.
  struct PickedFile {
    enum class Outcome { CHOSEN, CANCELLED, TOO_LARGE, UNREADABLE };
    Outcome outcome = Outcome::CANCELLED;
    std::string name;
    std::string text;
  };
  using PickAnswer = std::function<void(const PickedFile&)>;
  using PickHandle = int64_t;
  static constexpr PickHandle NO_PICK = 0;

  virtual ~PageBridge() = default;

  // Whether `window[name]` is defined (and not null).
  virtual bool has_global(std::string_view name) const = 0;
  // A finite number a global holds, or a numeric field of a global record ("width" of
  // `velmorTouchViewport`); nothing otherwise.
  virtual std::optional<double> global_number(std::string_view name,
                                              std::string_view field = {}) const = 0;
  // The window's inner size in CSS pixels.
  virtual double inner_width() const = 0;
  virtual double inner_height() const = 0;
  // Whether the document holds an element with this id.
  virtual bool has_element(std::string_view id) const = 0;
  // Milliseconds since the page started (performance.now()).
  virtual int64_t clock_ms() const = 0;

  // Calls `window[name]` with the arguments when it is a function; its result as JSON (null when
  // the function is missing, throws, or returns nothing that JSON can hold).
  virtual Json call_global(std::string_view name, const Json& arguments = Json::array()) = 0;
  // Merges the record's keys into the page object `window[name]` (made when missing).
  virtual void merge_global(std::string_view name, const Json& values) = 0;

  // Storage entries; a storage error reads as absent and makes a write fail silently.
  virtual std::optional<std::string> storage_get(Storage storage, std::string_view key) = 0;
  virtual bool storage_set(Storage storage, std::string_view key, std::string_view value) = 0;
  virtual void storage_remove(Storage storage, std::string_view key) = 0;

  // When the address fragment begins with `prefix`: the percent-decoded rest if the fragment
  // (with its "#") is shorter than `max_length` characters and decodes, else ""; either way the
  // fragment leaves the address bar (the history entry is replaced). Nothing when it does not
  // begin so.
  virtual std::optional<std::string> take_fragment(std::string_view prefix, size_t max_length) = 0;

  // Hands bytes to the browser as a download named `file_name`; false when the page refused.
  virtual bool download(const std::vector<uint8_t>& bytes, std::string_view file_name,
                        std::string_view mime_type) = 0;
  // Opens the browser's file chooser for files matching `accept` (".json,application/json");
  // the answer comes later on the main thread, at most once. A file over `max_bytes` answers
  // TOO_LARGE without being read. NO_PICK when the page has no document to pick with.
  virtual PickHandle pick_file(std::string_view accept, size_t max_bytes, PickAnswer answer) = 0;
  // Drops a pick: its chooser input leaves the page and its answer never comes.
  virtual void cancel_pick(PickHandle handle) = 0;
  // Opens an address in a new tab (http, https and mailto only); false when refused.
  virtual bool open_url(std::string_view url) = 0;
};

}  // namespace velmor

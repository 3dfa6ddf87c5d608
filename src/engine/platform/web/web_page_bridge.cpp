/*
 * Lets the game read and call the page it runs in: globals, storage, the URL fragment, downloads,
 * file picks and links. Texts go out through json_text(); texts coming back are malloc'd strings
 * that take() copies and frees, with null standing for no answer. A file pick answers later:
 * pick_file() stores the callback under a handle, the page reports through
 * velmor_page_pick_answer(), and g_bridge leads from there to answer_pick().
 */
#include "engine/platform/web/web_page_bridge.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

namespace velmor {

namespace {

// The page calls a free function with its pick answers, so the last bridge built is kept here to
// receive them; null once it is gone.
WebPageBridge* g_bridge = nullptr;

// Every text reaches the page as JSON and is parsed there: a name, key or address is data, never
// script.
EM_JS(int, velmor_page_has_global, (const char* name_json), {
  try {
    var value = window[JSON.parse(UTF8ToString(name_json))];
    return value !== undefined && value !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(double, velmor_page_global_number, (const char* name_json, const char* field_json), {
  try {
    var value = window[JSON.parse(UTF8ToString(name_json))];
    var field = JSON.parse(UTF8ToString(field_json));
    // An empty field means the global itself. A field of a missing global is undefined, which
    // Number() turns into NaN, the mark for no number that global_number() makes nullopt.
    if (field !== "") value = value ? value[field] : undefined;
    value = Number(value);
    return isFinite(value) && value !== null ? value : NaN;
  } catch (e) {
    return NaN;
  }
});

EM_JS(double, velmor_page_inner, (int height), {
  return height ? window.innerHeight : window.innerWidth;
});

EM_JS(int, velmor_page_has_element, (const char* id_json), {
  try {
    return document.getElementById(JSON.parse(UTF8ToString(id_json))) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(double, velmor_page_clock, (), { return performance.now(); });

EM_JS(char*, velmor_page_call, (const char* name_json, const char* args_json), {
  try {
    var fn = window[JSON.parse(UTF8ToString(name_json))];
    if (typeof fn !== "function") return 0;
    var result = fn.apply(window, JSON.parse(UTF8ToString(args_json)));
    // JSON has no undefined, so a function that returns nothing answers null. A result that JSON
    // cannot express, such as a function, makes stringify give undefined and ends as null too.
    var text = JSON.stringify(result === undefined ? null : result);
    return allocateUTF8(text === undefined ? "null" : text);
  } catch (e) {
    return 0;
  }
});

EM_JS(void, velmor_page_merge, (const char* name_json, const char* values_json), {
  try {
    var name = JSON.parse(UTF8ToString(name_json));
    var values = JSON.parse(UTF8ToString(values_json));
    // Anything but an object under that name gives way to an empty one first. The merge is
    // shallow, so a nested object is replaced whole.
    if (!window[name] || typeof window[name] !== "object") window[name] = {};
    Object.assign(window[name], values);
  } catch (e) {
  }
});

EM_JS(char*, velmor_page_storage_get, (int tab, const char* key_json), {
  try {
    // Merely reaching for the store can throw when the browser blocks storage, so this line
    // belongs inside the try.
    var store = tab ? window.sessionStorage : window.localStorage;
    var value = store.getItem(JSON.parse(UTF8ToString(key_json)));
    return value === null ? 0 : allocateUTF8(String(value));
  } catch (e) {
    return 0;
  }
});

EM_JS(int, velmor_page_storage_set, (int tab, const char* key_json, const char* value_json), {
  try {
    var store = tab ? window.sessionStorage : window.localStorage;
    store.setItem(JSON.parse(UTF8ToString(key_json)), JSON.parse(UTF8ToString(value_json)));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, velmor_page_storage_remove, (int tab, const char* key_json), {
  try {
    var store = tab ? window.sessionStorage : window.localStorage;
    store.removeItem(JSON.parse(UTF8ToString(key_json)));
  } catch (e) {
  }
});

// Returns null when the fragment does not begin with the prefix, else the decoded rest ("" when
// too long or not decodable); the fragment leaves the address bar either way.
EM_JS(char*, velmor_page_take_fragment, (const char* prefix_json, int max_length), {
  var hash = String(window.location.hash || "");
  var prefix = JSON.parse(UTF8ToString(prefix_json));
  if (hash.indexOf(prefix) !== 0) return 0;
  var text = "";
  if (hash.length < max_length) {
    // The limit counts the whole fragment, prefix included, and a fragment of exactly max_length
    // characters is already too long.
    try {
      text = decodeURIComponent(hash.substring(prefix.length));
    } catch (e) {
      text = "";
    }
  }
  try {
    // Replaces the current history entry, keeping path and query, so the page neither reloads nor
    // gains a step back to the fragment.
    history.replaceState(history.state, "", window.location.pathname + window.location.search);
  } catch (e) {
  }
  return allocateUTF8(text);
});

EM_JS(int, velmor_page_download, (const uint8_t* bytes, int size, const char* name_json,
                                  const char* type_json), {
  try {
    // slice() copies the bytes out of the heap, so the blob does not depend on the caller's
    // vector.
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)],
                        {type : JSON.parse(UTF8ToString(type_json))});
    var url = URL.createObjectURL(blob);
    var link = document.createElement("a");
    link.href = url;
    link.download = JSON.parse(UTF8ToString(name_json));
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser may read the blob after click() has returned, so its URL stays valid for another
    // 30 seconds.
    setTimeout(function() { URL.revokeObjectURL(url); }, 30000);
    return 1;
  } catch (e) {
    return 0;
  }
});

// Outcomes as numbers: 0 chosen, 1 cancelled, 2 too large, 3 unreadable.
EM_JS(int, velmor_page_pick, (double handle, const char* accept_json, double max_bytes), {
  if (typeof document === "undefined" || !document.body) return 0;
  var picks = Module.velmorPicks || (Module.velmorPicks = {});
  var input = document.createElement("input");
  input.type = "file";
  input.accept = JSON.parse(UTF8ToString(accept_json));
  input.style.display = "none";
  var pick = {input : input, reader : null};
  picks[handle] = pick;
  function answer(outcome, name, text) {
    // A pick answers once at most: after an answer or a cancel its record is gone from picks, and
    // later events end here.
    if (picks[handle] !== pick) return;
    delete picks[handle];
    input.remove();
    var namePtr = allocateUTF8(name || "");
    var textPtr = allocateUTF8(text || "");
    // C++ must copy both strings during this call, as they are freed right after it.
    _velmor_page_pick_answer(handle, outcome, namePtr, textPtr);
    _free(namePtr);
    _free(textPtr);
  }
  input.addEventListener("change", function() {
    var file = input.files && input.files[0];
    if (!file) return answer(1, "", "");
    // Checked before reading, so an oversized file is never loaded; a file of exactly max_bytes
    // passes.
    if (file.size > max_bytes) return answer(2, file.name, "");
    if (pick.reader) return;  // a read is already under way
    pick.reader = new FileReader();
    pick.reader.onload = function() { answer(0, file.name, String(pick.reader.result)); };
    pick.reader.onerror = function() { answer(3, file.name, ""); };
    pick.reader.readAsText(file, "utf-8");
  });
  input.addEventListener("cancel", function() { answer(1, "", ""); });
  document.body.appendChild(input);
  input.click();
  return 1;
});

// Forgets the pick before aborting the read, so an event that still arrives finds no record and
// answers nothing.
EM_JS(void, velmor_page_cancel_pick, (double handle), {
  var picks = Module.velmorPicks || {};
  var pick = picks[handle];
  if (!pick) return;
  delete picks[handle];
  if (pick.reader && pick.reader.readyState === 1) pick.reader.abort();
  pick.input.remove();
});

EM_JS(int, velmor_page_open, (const char* url_json), {
  try {
    var link = document.createElement("a");
    link.href = JSON.parse(UTF8ToString(url_json));
    link.target = "_blank";
    link.rel = "noopener noreferrer";
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    return 1;
  } catch (e) {
    return 0;
  }
});

// Makes a JSON string literal: a"b crosses as "a\"b", and the page's parse gives back the same
// text.
std::string json_text(std::string_view text) { return Json(std::string(text)).dump(); }

// Takes ownership of a string from allocateUTF8 and frees it. Null gives nullopt, while an empty
// text stays an empty text.
std::optional<std::string> take(char* text) {
  if (!text) return std::nullopt;
  std::string out = text;
  std::free(text);
  return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmor_page_pick_answer(double handle, int outcome,
                                                             const char* name, const char* text) {
  if (!g_bridge) return;
  PageBridge::PickedFile file;
  file.outcome = outcome == 0   ? PageBridge::PickedFile::Outcome::CHOSEN
                 : outcome == 2 ? PageBridge::PickedFile::Outcome::TOO_LARGE
                 : outcome == 3 ? PageBridge::PickedFile::Outcome::UNREADABLE
                                : PageBridge::PickedFile::Outcome::CANCELLED;
  file.name = name ? name : "";
  file.text = text ? text : "";
  g_bridge->answer_pick(static_cast<PageBridge::PickHandle>(handle), file);
}

WebPageBridge::WebPageBridge() { g_bridge = this; }

WebPageBridge::~WebPageBridge() {
  // Closes the picks still open in the page; their callbacks are dropped without being called.
  for (auto& [handle, answer] : _picks) velmor_page_cancel_pick(static_cast<double>(handle));
  // A newer bridge may have taken the slot, which then stays as it is.
  if (g_bridge == this) g_bridge = nullptr;
}

bool WebPageBridge::has_global(std::string_view name) const {
  return velmor_page_has_global(json_text(name).c_str()) != 0;
}

std::optional<double> WebPageBridge::global_number(std::string_view name,
                                                   std::string_view field) const {
  double value = velmor_page_global_number(json_text(name).c_str(), json_text(field).c_str());
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double WebPageBridge::inner_width() const { return velmor_page_inner(0); }
double WebPageBridge::inner_height() const { return velmor_page_inner(1); }

bool WebPageBridge::has_element(std::string_view id) const {
  return velmor_page_has_element(json_text(id).c_str()) != 0;
}

int64_t WebPageBridge::clock_ms() const { return static_cast<int64_t>(velmor_page_clock()); }

Json WebPageBridge::call_global(std::string_view name, const Json& arguments) {
  // apply() needs an array, so a lone argument is wrapped: 5 is passed as [5].
  Json args = arguments.is_array() ? arguments : Json::array({arguments});
  std::optional<std::string> result =
      take(velmor_page_call(json_text(name).c_str(), args.dump().c_str()));
  if (!result) return nullptr;
  Json parsed = Json::parse(*result, nullptr, false);
  return parsed.is_discarded() ? Json(nullptr) : parsed;
}

void WebPageBridge::merge_global(std::string_view name, const Json& values) {
  if (!values.is_object()) return;
  velmor_page_merge(json_text(name).c_str(), values.dump().c_str());
}

std::optional<std::string> WebPageBridge::storage_get(Storage storage, std::string_view key) {
  return take(velmor_page_storage_get(storage == Storage::TAB, json_text(key).c_str()));
}

bool WebPageBridge::storage_set(Storage storage, std::string_view key, std::string_view value) {
  return velmor_page_storage_set(storage == Storage::TAB, json_text(key).c_str(),
                                 json_text(value).c_str()) != 0;
}

void WebPageBridge::storage_remove(Storage storage, std::string_view key) {
  velmor_page_storage_remove(storage == Storage::TAB, json_text(key).c_str());
}

std::optional<std::string> WebPageBridge::take_fragment(std::string_view prefix,
                                                        size_t max_length) {
  return take(velmor_page_take_fragment(json_text(prefix).c_str(), static_cast<int>(max_length)));
}

bool WebPageBridge::download(const std::vector<uint8_t>& bytes, std::string_view file_name,
                             std::string_view mime_type) {
  return velmor_page_download(bytes.data(), static_cast<int>(bytes.size()),
                              json_text(file_name).c_str(), json_text(mime_type).c_str()) != 0;
}

PageBridge::PickHandle WebPageBridge::pick_file(std::string_view accept, size_t max_bytes,
                                                PickAnswer answer) {
  // Handles count up and are not reused, so a late answer cannot reach a newer pick. They cross to
  // script as doubles, which are exact up to 2^53.
  PickHandle handle = ++_last_pick;
  _picks[handle] = std::move(answer);
  if (!velmor_page_pick(static_cast<double>(handle), json_text(accept).c_str(),
                        static_cast<double>(max_bytes))) {
    _picks.erase(handle);
    return NO_PICK;
  }
  return handle;
}

void WebPageBridge::cancel_pick(PickHandle handle) {
  // Only a pick still waiting is cancelled in the page, and its callback is never called.
  if (_picks.erase(handle)) velmor_page_cancel_pick(static_cast<double>(handle));
}

void WebPageBridge::answer_pick(PickHandle handle, const PickedFile& file) {
  auto it = _picks.find(handle);
  if (it == _picks.end()) return;
  // Moves the callback out and erases the entry before the call, so the callback may itself start
  // or cancel a pick without disturbing this one.
  PickAnswer answer = std::move(it->second);
  _picks.erase(it);
  if (answer) answer(file);
}

bool WebPageBridge::open_url(std::string_view url) {
  // Only web and mail addresses open; other schemes (javascript:, data:) could run code.
  bool allowed =
      url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  return allowed && velmor_page_open(json_text(url).c_str()) != 0;
}

}  // namespace velmor

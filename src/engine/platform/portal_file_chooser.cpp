/*
 * Shows the desktop portal's file chooser over the session bus without linking to the bus library,
 * whose functions are looked up at run time. A request subscribes to the portal's Response signal,
 * calls SaveFile or OpenFile, and then waits; poll() pumps the bus, which runs the signal handler,
 * which stores the answer that poll() returns. The connection, subscription, request path and
 * answer live in one Bus object, reused from request to request. One request runs at a time, and
 * starting a new one cancels the old.
 */
#include "engine/platform/portal_file_chooser.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/command_file_chooser.h"

namespace velmor {
namespace {

// The few sd-bus entry points the chooser needs, declared as the library exports them.
struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;
// Objects of this type are made here and filled in by the library, so the field order and types
// must match the library's own.
struct sd_bus_error {
  const char* name;
  const char* message;
  int need_free;
};
using Handler = int (*)(sd_bus_message*, void*, sd_bus_error*);

struct SdBus {
  int (*open_user)(sd_bus**) = nullptr;
  sd_bus* (*flush_close_unref)(sd_bus*) = nullptr;
  int (*get_unique_name)(sd_bus*, const char**) = nullptr;
  int (*call_method)(sd_bus*, const char*, const char*, const char*, const char*, sd_bus_error*,
                     sd_bus_message**, const char*, ...) = nullptr;
  int (*match_signal)(sd_bus*, sd_bus_slot**, const char*, const char*, const char*, const char*,
                      Handler, void*) = nullptr;
  sd_bus_slot* (*slot_unref)(sd_bus_slot*) = nullptr;
  int (*process)(sd_bus*, sd_bus_message**) = nullptr;
  int (*read)(sd_bus_message*, const char*, ...) = nullptr;
  int (*enter_container)(sd_bus_message*, char, const char*) = nullptr;
  int (*exit_container)(sd_bus_message*) = nullptr;
  int (*skip)(sd_bus_message*, const char*) = nullptr;
  int (*read_strv)(sd_bus_message*, char***) = nullptr;
  sd_bus_message* (*message_unref)(sd_bus_message*) = nullptr;
  void (*error_free)(sd_bus_error*) = nullptr;
  // True only when the library opened and all the pointers above were found; they must not be
  // called otherwise.
  bool loaded = false;
};

// F is deduced from the field being filled, so the cast takes the signature declared in SdBus.
// Nothing checks it against the library, so a wrong declaration there would still compile.
template <typename F>
bool bind(void* library, const char* symbol, F& out) {
  out = reinterpret_cast<F>(::dlsym(library, symbol));
  return out != nullptr;
}

const SdBus& sd() {
  // The static makes the lookup run once, and a failure is remembered too. The library is not
  // closed again, so the pointers stay valid for the rest of the run.
  static const SdBus api = [] {
    SdBus a;
    void* lib = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return a;
    a.loaded = bind(lib, "sd_bus_open_user", a.open_user) &&
               bind(lib, "sd_bus_flush_close_unref", a.flush_close_unref) &&
               bind(lib, "sd_bus_get_unique_name", a.get_unique_name) &&
               bind(lib, "sd_bus_call_method", a.call_method) &&
               bind(lib, "sd_bus_match_signal", a.match_signal) &&
               bind(lib, "sd_bus_slot_unref", a.slot_unref) &&
               bind(lib, "sd_bus_process", a.process) && bind(lib, "sd_bus_message_read", a.read) &&
               bind(lib, "sd_bus_message_enter_container", a.enter_container) &&
               bind(lib, "sd_bus_message_exit_container", a.exit_container) &&
               bind(lib, "sd_bus_message_skip", a.skip) &&
               bind(lib, "sd_bus_message_read_strv", a.read_strv) &&
               bind(lib, "sd_bus_message_unref", a.message_unref) &&
               bind(lib, "sd_bus_error_free", a.error_free);
    return a;
  }();
  return api;
}

constexpr const char* PORTAL = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* CHOOSER = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";

}  // namespace

// The state of one connection. The signal handler receives its address as a raw pointer, so it
// must stay at the same place while a subscription exists; the owner holds it through a
// unique_ptr.
struct PortalFileChooser::Bus {
  sd_bus* bus = nullptr;
  sd_bus_slot* slot = nullptr;
  // Object path of the running request; empty once it was answered or cancelled.
  std::string handle;
  int serial = 0;
  bool offered = false;
  // Set at the first portal query, so the bus is asked once per object and later calls return
  // `offered`, a "no" included.
  bool asked = false;
  Poll answer;

  ~Bus() {
    // The subscription goes before the connection it belongs to.
    drop_slot();
    if (bus) sd().flush_close_unref(bus);
  }
  void drop_slot() {
    if (slot) sd().slot_unref(slot);
    slot = nullptr;
  }
  bool open() {
    if (bus) return true;
    if (!sd().loaded || sd().open_user(&bus) < 0) {
      // The pointer doubles as the "already open" mark, so it must be null again after a failure.
      bus = nullptr;
      return false;
    }
    return true;
  }
  // Whether the portal service runs on this bus or can be started by it.
  bool portal_offered() {
    if (asked) return offered;
    asked = true;
    if (!open()) return false;
    sd_bus_error error{nullptr, nullptr, 0};
    sd_bus_message* reply = nullptr;
    int owned = 0;
    // First ask whether the portal is running now. If not, the second query below looks for it
    // among the services the bus can start on demand, since calling such a service launches it.
    if (sd().call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                         PORTAL) >= 0 &&
        sd().read(reply, "b", &owned) >= 0 && owned) {
      offered = true;
    }
    if (reply) sd().message_unref(reply);
    sd().error_free(&error);
    if (offered) return true;
    error = {nullptr, nullptr, 0};
    reply = nullptr;
    if (sd().call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "ListActivatableNames", &error, &reply, "") >= 0) {
      char** names = nullptr;
      if (sd().read_strv(reply, &names) >= 0 && names) {
        for (char** n = names; *n; ++n) {
          // The loop goes on after a match because read_strv() hands over ownership of each string
          // as well as of the array, and all of them must be freed.
          offered = offered || std::string(*n) == PORTAL;
          std::free(*n);
        }
        std::free(names);
      }
    }
    if (reply) sd().message_unref(reply);
    sd().error_free(&error);
    return offered;
  }

  // Runs inside process(), called from poll(). The message holds a response code and then a
  // dictionary of results: 0 means chosen, 1 cancelled by the player, and other codes end as
  // FAILED.
  static int on_response(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* b = static_cast<Bus*>(self);
    uint32_t code = 2;
    if (sd().read(m, "u", &code) < 0) {
      b->answer = {State::FAILED, {}};
      return 0;
    }
    std::string path;
    if (code == 0 && sd().enter_container(m, 'a', "{sv}") > 0) {
      // enter_container() returns 0 at the end of the array, which ends the loop. Each entry must
      // be read to its end, either as a list of strings or by skipping its value, before
      // exit_container() can leave it.
      while (sd().enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd().read(m, "s", &key);
        if (key && std::string(key) == "uris" && sd().enter_container(m, 'v', "as") > 0) {
          char** uris = nullptr;
          if (sd().read_strv(m, &uris) >= 0 && uris) {
            // Only the first address is used; one that is not a local file gives an empty path,
            // and the answer is then FAILED even though the code was 0.
            if (uris[0] && path.empty()) path = path_of_uri(uris[0]);
            for (char** u = uris; *u; ++u) std::free(*u);
            std::free(uris);
          }
          sd().exit_container(m);
        } else {
          sd().skip(m, "v");
        }
        sd().exit_container(m);
      }
      sd().exit_container(m);
    }
    if (code == 1) {
      b->answer = {State::CANCELLED, {}};
    } else if (code == 0 && !path.empty()) {
      b->answer = {State::CHOSEN, path};
    } else {
      b->answer = {State::FAILED, {}};
    }
    // The request is over. With the handle empty, a later cancel() sends no Close for it.
    b->drop_slot();
    b->handle.clear();
    return 0;
  }
};

PortalFileChooser::PortalFileChooser() : _bus(std::make_unique<Bus>()) {}

PortalFileChooser::~PortalFileChooser() { cancel(); }

// Turns a file address into a plain path, or gives an empty string when it is no local absolute
// path, has a bad escape or holds an encoded NUL, which would cut the path short in C calls.
std::string PortalFileChooser::path_of_uri(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.rfind(scheme, 0) != 0) return {};
  std::string rest = uri.substr(scheme.size());
  // file://localhost/path or file:///path.
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  // "localhost" has 9 characters, so cutting those leaves the slash: "localhost/tmp/a" becomes
  // "/tmp/a".
  if (rest.empty() || rest[0] != '/') return {};
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size()) {
      auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
      };
      int hi = hex(rest[i + 1]), lo = hex(rest[i + 2]);
      if (hi < 0 || lo < 0) return {};
      // For "%20" hi is 2 and lo is 0, giving 32, a space. Working byte by byte also rebuilds
      // UTF-8 letters written as several escapes.
      char c = static_cast<char>(hi * 16 + lo);
      if (c == '\0') return {};
      out += c;
      // Skips the two digits; the loop's own step passes the percent sign.
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

bool PortalFileChooser::available() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // A cheap look for a session bus, by its address or its usual socket, before the library is
  // loaded and the bus is asked. The error code keeps exists() from throwing on an unreadable
  // directory.
  bool bus = (address && *address) ||
             (runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec));
  return bus && _bus->portal_offered();
}

bool PortalFileChooser::start(const FileDialogRequest& request) {
  // Ends any earlier request first, so its subscription cannot deliver into the new answer.
  cancel();
  if (!available()) return false;
  Bus& b = *_bus;
  const char* unique = nullptr;
  if (sd().get_unique_name(b.bus, &unique) < 0 || !unique) return false;
  // The portal builds the request path from the caller's bus name and token, so the same path can
  // be worked out ahead of the call: ":1.42" becomes "1_42", and the first request gets
  // "/org/freedesktop/portal/desktop/request/1_42/velmor1". The growing serial keeps the paths of
  // one object apart.
  std::string sender = unique[0] == ':' ? unique + 1 : unique;
  for (char& c : sender)
    if (c == '.') c = '_';
  std::string token = "velmor" + std::to_string(++b.serial);
  b.handle = std::string(PORTAL_PATH) + "/request/" + sender + "/" + token;
  // Listen before asking, so an answer cannot come first.
  if (sd().match_signal(b.bus, &b.slot, PORTAL, b.handle.c_str(), REQUEST, "Response",
                        &Bus::on_response, &b) < 0) {
    b.slot = nullptr;
    return false;
  }
  std::string description = "JSON", pattern = "*.json";
  // Only the first filter and its first pattern reach the portal; "*.json ; Mapa Velmor" offers
  // "*.json" under that description.
  if (!request.filters.empty()) {
    auto [patterns, text] = split_file_filter(request.filters.front());
    if (!patterns.empty()) pattern = patterns.front();
    if (!text.empty()) description = text;
  }
  const bool save = request.mode == FileDialogRequest::Mode::SAVE_FILE;
  // Set before the call, since poll() pumps the bus only while the answer is WAITING.
  b.answer = {State::WAITING, {}};
  sd_bus_error error{nullptr, nullptr, 0};
  sd_bus_message* reply = nullptr;
  int asked = 0;
  if (save) {
    // The arguments are variadic and must match the type strings exactly, which is why the counts
    // are unsigned. 5u is the number of options that follow: handle_token, modal, filters,
    // current_filter and current_name. Adding an option means raising it.
    asked =
        sd().call_method(b.bus, PORTAL, PORTAL_PATH, CHOOSER, "SaveFile", &error, &reply, "ssa{sv}",
                         "", request.title.c_str(), 5u, "handle_token", "s", token.c_str(), "modal",
                         "b", 1, "filters", "a(sa(us))", 1u, description.c_str(), 1u, 0u,
                         pattern.c_str(), "current_filter", "(sa(us))", description.c_str(), 1u, 0u,
                         pattern.c_str(), "current_name", "s", request.proposed_name.c_str());
  } else {
    // The same options without a proposed name, hence 4u.
    asked = sd().call_method(b.bus, PORTAL, PORTAL_PATH, CHOOSER, "OpenFile", &error, &reply,
                             "ssa{sv}", "", request.title.c_str(), 4u, "handle_token", "s",
                             token.c_str(), "modal", "b", 1, "filters", "a(sa(us))", 1u,
                             description.c_str(), 1u, 0u, pattern.c_str(), "current_filter",
                             "(sa(us))", description.c_str(), 1u, 0u, pattern.c_str());
  }
  if (asked >= 0 && reply) {
    // An older portal answers on a request path of its own choosing.
    const char* path = nullptr;
    if (sd().read(reply, "o", &path) >= 0 && path && b.handle != path) {
      b.drop_slot();
      // Copied while the reply is still held, because `path` points into that message.
      b.handle = path;
      if (sd().match_signal(b.bus, &b.slot, PORTAL, b.handle.c_str(), REQUEST, "Response",
                            &Bus::on_response, &b) < 0) {
        b.slot = nullptr;
        asked = -1;
      }
    }
  }
  if (reply) sd().message_unref(reply);
  sd().error_free(&error);
  if (asked < 0) {
    b.drop_slot();
    b.handle.clear();
    b.answer = {State::FAILED, {}};
    return false;
  }
  return true;
}

FileChooserRoad::Poll PortalFileChooser::poll() {
  Bus& b = *_bus;
  if (!b.bus) return {State::FAILED, {}};
  // Each process() call handles at most one step, so several may be needed to reach the answer.
  // The limit of 64 keeps a busy bus from holding up the frame; the rest waits for the next poll.
  // Zero means nothing is pending.
  for (int i = 0; i < 64 && b.answer.state == State::WAITING; ++i) {
    int r = sd().process(b.bus, nullptr);
    if (r < 0) return {State::FAILED, {}};
    if (r == 0) break;
  }
  return b.answer;
}

void PortalFileChooser::cancel() {
  Bus& b = *_bus;
  // Close is sent only for a request still waiting. An answered one has no handle left, and a
  // failed start has already cleared its own.
  if (!b.handle.empty() && b.bus && b.answer.state == State::WAITING) {
    sd_bus_error error{nullptr, nullptr, 0};
    sd_bus_message* reply = nullptr;
    sd().call_method(b.bus, PORTAL, b.handle.c_str(), REQUEST, "Close", &error, &reply, "");
    if (reply) sd().message_unref(reply);
    sd().error_free(&error);
  }
  b.drop_slot();
  b.handle.clear();
  // After this poll() reports CANCELLED until start() sets WAITING again.
  b.answer = {State::CANCELLED, {}};
}

// Each call builds new roads, so a new portal road asks the bus afresh whether the portal is
// offered.
std::vector<std::unique_ptr<FileChooserRoad>> desktop_file_chooser_roads() {
  std::vector<std::unique_ptr<FileChooserRoad>> roads;
  roads.push_back(std::make_unique<PortalFileChooser>());
  roads.push_back(std::make_unique<CommandFileChooser>(CommandFileChooser::Program::ZENITY));
  roads.push_back(std::make_unique<CommandFileChooser>(CommandFileChooser::Program::KDIALOG));
  return roads;
}

}  // namespace velmor

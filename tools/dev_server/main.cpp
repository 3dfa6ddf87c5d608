// A local game server for trying the online screens by hand and from game_shots:
//   dev_server --port N --state DIR [--verifier PROGRAM]
// It is the tests' loopback game server as a program: it listens on 127.0.0.1 only, keeps
// everything it holds in DIR/state.json (accounts with salted password hashes, sessions,
// cards, standings, runs), starts with a few players and standings when DIR holds nothing, and
// checks every finished run with the game's own verifier worker. E-mail codes go to
// DIR/outbox.txt instead of an inbox. Standard output gets one line per request, its method and
// path (never a body, a header or a query); everything else goes to standard error.
#include <openssl/rand.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dev_seed.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "persistence/campaign_catalog_rules.h"
#include "persistence/campaign_catalog_sync.h"
#include "support/test_game_server.h"
#include "verifier_worker.h"

using namespace velmor;

namespace {

std::atomic<bool> stopping{false};

void on_signal(int) { stopping = true; }

int usage() {
  std::fprintf(stderr, "usage: dev_server --port N --state DIR [--verifier PROGRAM]\n");
  return 2;
}

// A request line as the log shows it: printable ASCII only, so nothing a client sends can fake
// another line or reach the terminal as a control sequence.
std::string printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text.substr(0, 200)) {
    out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string short_code() {
  static constexpr char ALPHABET[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  unsigned char bytes[6];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  std::string code;
  for (unsigned char b : bytes) code += ALPHABET[b % (sizeof ALPHABET - 1)];
  return code;
}

// The packaged campaign: its level records in order and the packaged exclusive-mode list.
struct PackagedCampaign {
  Json levels = Json::array();
  Json exclusive_mode_maps = Json::object();
  std::vector<std::string> ids;
};

PackagedCampaign packaged_campaign() {
  PackagedCampaign out;
  auto path = find_packaged_file("data/levels.json");
  if (!path) return out;
  files::JsonLoad load = files::load_json(*path, {32u << 20, 64});
  if (load.status != files::LoadStatus::Ok) return out;
  for (const Json& level : json::get_array(load.value, "levels")) {
    if (json::get_text(level, "development_status") != "campaign") continue;
    out.levels.push_back(level);
    out.ids.push_back(json::get_text(level, "id"));
  }
  const Json& exclusive = json::get_object(load.value, "exclusive_mode_maps");
  if (!exclusive.empty()) out.exclusive_mode_maps = exclusive;
  return out;
}

// What the game would hold after downloading `catalogue`, starting from the packaged campaign
// alone; nothing when the game would refuse it (or it would not fit in a download).
std::optional<CampaignCatalog> as_game_holds(const Json& catalogue,
                                             const PackagedCampaign& packaged) {
  if (catalogue.dump().size() > CampaignCatalogSync::MAX_BODY) return std::nullopt;
  CampaignCatalog held;
  held.maps = packaged.levels;
  return CampaignCatalogRules::accept(catalogue, held, packaged.ids);
}

// The campaign maps the server serves that the verifier could not read from the packaged
// catalogue as they are (published or republished ones), by id.
class ServedMaps {
 public:
  explicit ServedMaps(const PackagedCampaign& packaged) {
    for (const Json& level : packaged.levels) _packaged[json::get_text(level, "id")] = level;
  }
  void take(const Json& catalogue) {
    std::map<std::string, Json> changed;
    for (const Json& map : json::get_array(catalogue, "maps")) {
      std::string id = json::get_text(map, "id");
      auto packaged = _packaged.find(id);
      if (packaged == _packaged.end() || packaged->second != map) changed[id] = map;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _changed = std::move(changed);
  }
  Json find(const std::string& id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _changed.find(id);
    return it == _changed.end() ? Json() : it->second;
  }

 private:
  std::map<std::string, Json> _packaged;
  mutable std::mutex _mutex;
  std::map<std::string, Json> _changed;
};

// The proof file the server writes for a finished run: from the run it reserved, never from
// what the upload says of itself.
// A map the server publishes goes with it, as the server holds it.
Json proof_of(const Json& ticket, const Json& events, const ServedMaps& served) {
  std::string board = json::get_text(ticket, "board");
  if (board.rfind("map:", 0) == 0) {
    Json proof = {{"board", board}, {"events", events}};
    if (ticket.contains("score_model")) proof["score_model"] = ticket["score_model"];
    Json map = served.find(board.substr(board.rfind(':') + 1));
    if (!map.is_null()) proof["official_map"] = map;
    return proof;
  }
  return {{"board", board},
          {"seed", ticket.value("seed", int64_t{0})},
          {"layout_version", ticket.value("layout_version", int64_t{3})},
          {"events", events}};
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string state_dir, verifier;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--port" && has_value) {
      char* end = nullptr;
      long value = std::strtol(argv[++i], &end, 10);
      if (!end || *end || value < 1 || value > 65535) return usage();
      port = static_cast<int>(value);
    } else if (arg == "--state" && has_value) {
      state_dir = argv[++i];
    } else if (arg == "--verifier" && has_value) {
      verifier = argv[++i];
    } else {
      return usage();
    }
  }
  if (port == 0 || state_dir.empty()) return usage();

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::absolute(state_dir, ec);
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) {
    std::fprintf(stderr, "dev_server: cannot use %s as the state folder\n", state_dir.c_str());
    return 1;
  }
  init_package_roots();
  fs::path state_file = dir / "state.json";
  fs::path outbox = dir / "outbox.txt";

  const PackagedCampaign packaged = packaged_campaign();
  testing::TestGameServer server;
  server.http().set_keep_requests(false);
  files::JsonLoad held = files::load_json(state_file, {64u << 20, 64});
  if (held.status == files::LoadStatus::Ok && server.import_state(held.value)) {
    std::fprintf(stderr, "dev_server: state from %s\n", state_file.string().c_str());
  } else {
    if (held.status == files::LoadStatus::Damaged) {
      std::fprintf(stderr, "dev_server: damaged state kept aside as %s\n",
                   held.kept_aside.string().c_str());
    }
    std::vector<std::string> standings(
        packaged.ids.begin(), packaged.ids.begin() + std::min<size_t>(3, packaged.ids.size()));
    dev::DevSeed::plant(server, standings);
    std::fprintf(stderr, "dev_server: a fresh state with %zu players who can sign in\n",
                 dev::DevSeed::accounts().size());
  }
  // The campaign catalogue: the one kept, while the game would still take it; else the packaged
  // campaign afresh (a state from before the server served one, or one that no longer fits the
  // packaged campaign).
  if (!as_game_holds(server.catalog(), packaged)) {
    if (!server.catalog().is_null()) {
      std::fprintf(stderr,
                   "dev_server: the kept campaign catalogue no longer fits the packaged "
                   "campaign; serving the packaged one\n");
    }
    server.set_catalog(dev::DevSeed::catalog(packaged.levels, packaged.exclusive_mode_maps));
  }
  // The developer account's campaign edits are kept only when the game would take the catalogue
  // they make: a map it could not play never reaches the players.
  server.set_campaign_check(
      [&packaged](const Json& next) { return as_game_holds(next, packaged).has_value(); });
  ServedMaps served(packaged);
  served.take(server.catalog());
  // The weekly routes follow the calendar, whatever state was kept.
  server.set_seasons(dev::DevSeed::weekly_routes(static_cast<int64_t>(std::time(nullptr))));
  server.set_registration_verifies(true);
  server.set_code_source(short_code);
  std::mutex outbox_mutex;
  server.set_mailer(
      [&](const std::string& email, const std::string& purpose, const std::string& code) {
        std::lock_guard<std::mutex> lock(outbox_mutex);
        std::ofstream mail(outbox, std::ios::app);
        mail << printable(email) << " " << purpose << " " << code << "\n";
      });

  fs::path bin_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  dev::VerifierWorker worker = verifier.empty()
                                   ? dev::VerifierWorker::for_build(bin_dir, dir / "proof.json")
                                   : dev::VerifierWorker(verifier,
                                                         {"--headless", "--main", "verify_worker",
                                                          "--", (dir / "proof.json").string()},
                                                         dir / "proof.json");
  server.set_verifier([&worker, &served](const Json& ticket, const Json& events) {
    return worker.verify(proof_of(ticket, events, served));
  });

  std::mutex save_mutex;
  auto save = [&] {
    std::lock_guard<std::mutex> lock(save_mutex);
    std::string error;
    // Sessions are kept in it: readable by the owner alone.
    if (!files::atomic_write_text(state_file, json::write_pretty(server.export_state()), &error,
                                  files::FileAccess::OWNER_ONLY)) {
      std::fprintf(stderr, "dev_server: could not save the state: %s\n", error.c_str());
    }
  };
  std::mutex log_mutex;
  server.http().set_observer([&](const testing::RecordedRequest& request,
                                 const testing::HttpReply&) {
    {
      std::lock_guard<std::mutex> lock(log_mutex);
      std::printf("%s %s\n", printable(request.method).c_str(), printable(request.path).c_str());
      std::fflush(stdout);
    }
    // Only reading leaves the state as it was.
    if (request.method != "GET") {
      save();
      if (request.path.rfind("/v1/campaign/", 0) == 0) served.take(server.catalog());
    }
  });
  // Before the first request can be answered: a stop asked for as soon as the server answers
  // still saves the state and ends cleanly.
  signal(SIGINT, on_signal);
  signal(SIGTERM, on_signal);
  if (!server.start(port)) {
    std::fprintf(stderr, "dev_server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  save();
  std::fprintf(stderr,
               "dev_server: serving %s (verifier %s); e-mail codes go to %s\n"
               "  VELMOR_API_URL=%s build/bin/velmor\n",
               server.base_url().c_str(), worker.program().c_str(), outbox.string().c_str(),
               server.base_url().c_str());

  while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.http().stop();
  save();
  std::fprintf(stderr, "dev_server: stopped; state in %s\n", state_file.string().c_str());
  return 0;
}

// tools/dev_server as a developer runs it: a real process on a loopback port, its state in a
// folder, e-mail codes in its outbox and finished runs checked by the game's verifier worker.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json_util.h"
#include "persistence/campaign_catalog_rules.h"
#include "presentation/competition/competition.h"
#include "support/test_support.h"

// Handed to posix_spawn so the server inherits the test's environment.
extern char** environ;

namespace velmor::testing {
namespace {

namespace fs = std::filesystem;

// Binds port 0, reads which port the system gave and closes the socket again, because the child
// process has to bind that port itself.
int free_port() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  int port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// libcurl may call this several times for one reply, hence the append. Returning any other number
// than it passed would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One blocking exchange: the reply's status and JSON body.
std::pair<long, Json> request(const std::string& method, const std::string& url,
                              const Json& body = nullptr, const std::string& token = "") {
  CURL* curl = curl_easy_init();
  // A null body means that none is sent, not the JSON text "null".
  std::string reply, text = body.is_null() ? "" : body.dump();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (!token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Names the method outright; POSTFIELDS alone would turn a PUT with a body into a POST.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps only the pointer, so `text` must live until the transfer is done.
  if (!body.is_null()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  long status = 0;
  // Without a completed exchange the status stays 0, which start() relies on while the server is
  // not up yet.
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // A reply that does not parse becomes a null Json, so callers can still check the status.
  auto parsed = json::parse(reply);
  return {status, parsed ? *parsed : Json()};
}

// Runs dev_server as a child process, with a folder and port of its own for each test. The folder
// outlives stop(), so a test can call start() again and look at what the server kept.
class DevServer : public ::testing::Test {
 protected:
  void SetUp() override {
    program = fs::path(VELMOR_BINARY_DIR) / "bin" / "dev_server";
    // TearDown still runs after a skip; pid is -1 then, so stop() does nothing.
    if (!fs::exists(program)) GTEST_SKIP() << "dev_server is not built";
    port = free_port();
    base = "http://127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override { stop(); }

  void start() {
    std::string port_text = std::to_string(port);
    std::string state_text = (dir / "state").string();
    std::vector<std::string> args = {program.string(), "--port", port_text, "--state", state_text};
    // posix_spawn wants a null-terminated array of char pointers. They point into `args`, which
    // must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = (dir / "stdout.txt").string();
    std::string err = (dir / "stderr.txt").string();
    // Appending keeps the output from before a restart in the same file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Success only means that the process exists, so the loop below asks for the health route up
    // to 200 times, 25 ms apart, before giving up.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 200; ++i) {
      if (request("GET", base + "/v1/health").first == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    FAIL() << "dev_server did not answer\n" << read_text(dir / "stderr.txt");
  }
  void stop() {
    // Lets TearDown follow a test's own stop(). It also matters because kill() with -1 would
    // signal every process this user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Waits for the exit, so the files read afterwards are final.
    waitpid(pid, &status, 0);
    pid = -1;
    // The server must handle SIGTERM and exit with 0; being killed by the signal fails WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n"
                                                               << read_text(dir / "stderr.txt");
  }
  // The code is the text after the last space of the last line, so the newest message wins. A line
  // without a space is taken whole, since npos + 1 wraps to 0, and a missing outbox gives "".
  std::string last_code() {
    std::ifstream outbox(dir / "state" / "outbox.txt");
    std::string line, code;
    while (std::getline(outbox, line)) code = line.substr(line.rfind(' ') + 1);
    return code;
  }

  TempDir dir;
  fs::path program;
  int port = 0;
  std::string base;
  // -1 while no child is running.
  pid_t pid = -1;
};

// Follows one server through sign-up, a verified and a refused run, its request log and a restart.
// The steps build on each other: the code, tokens and score from earlier ones are looked for again
// in the log, the state file and the leaderboard.
TEST_F(DevServer, SignsUpByEmailVerifiesRunsAndKeepsItsStateAcrossARestart) {
  start();
  auto [health_status, health] = request("GET", base + "/v1/health");
  EXPECT_EQ(health["registration"], "email");
  EXPECT_EQ(health["email_code_length"], 6);

  // The weekly endless routes follow the calendar: the week under way, the weeks before it.
  auto [seasons_status, seasons] = request("GET", base + "/v1/endless/seasons?limit=12&offset=0");
  ASSERT_EQ(seasons_status, 200);
  const Json& week = seasons["current"];
  EXPECT_TRUE(Competition::valid_route(week)) << week.dump();
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The start belongs to the week and the end does not, so consecutive weeks never overlap.
  EXPECT_LE(week["starts_at"].get<int64_t>(), now);
  EXPECT_GT(week["ends_at"].get<int64_t>(), now);
  ASSERT_FALSE(seasons["history"].empty());
  // The newest past week comes first and ends exactly where the current one starts.
  EXPECT_EQ(seasons["history"][0]["ends_at"], week["starts_at"]);
  // Equal only while all past weeks fit in the page of 12 asked for above.
  EXPECT_EQ(seasons["total"], seasons["history"].size());

  // Sign-up by e-mail: the code arrives in the outbox and sets the password.
  EXPECT_TRUE(request("POST", base + "/v1/auth/register",
                      {{"email", "zoe@example.com"}, {"display_name", "Zoe"}})
                  .second["verification_required"]
                  .get<bool>());
  // Read straight after the reply, so the server must have written the outbox before it answered.
  std::string code = last_code();
  ASSERT_EQ(code.size(), 6u);
  auto [verified_status, session] =
      request("POST", base + "/v1/auth/verify",
              {{"email", "zoe@example.com"}, {"code", code}, {"password", "segredo12"}});
  ASSERT_EQ(verified_status, 200);
  std::string token = session["token"];
  ASSERT_EQ(token.size(), 43u);
  EXPECT_EQ(request("GET", base + "/v1/profile/card", nullptr, token).first, 200);

  // A seeded player's finished run is replayed by the game's verifier.
  std::string rita = request("POST", base + "/v1/auth/login",
                             {{"email", "rita@velmor.dev"}, {"password", "velmor-dev-1"}})
                         .second["token"];
  ASSERT_FALSE(rita.empty());
  // A map's board is "map:" followed by the map's id.
  std::string board = "map:cidade_rua_das_janelas";
  std::string run = request("POST", base + "/v1/runs", {{"board", board}}, rita).second["run_id"];
  Json solution = Json::parse(read_text(fixture_path("solutions/cidade_rua_das_janelas.json")));
  request("POST", base + "/v1/runs/finish", {{"run_id", run}, {"events", solution["events"]}},
          rita);
  // Asked once, without polling, so the verdict must be in place by the time the finish request is
  // answered.
  Json receipt = request("GET", base + "/v1/runs/status/" + run, nullptr, rita).second;
  EXPECT_EQ(receipt["status"], "verified") << receipt.dump();
  // The score of replaying this fixture. The leaderboard check below and the published map's run
  // expect the same number, so a change in scoring touches all three.
  EXPECT_EQ(receipt["score"], 1336);
  // A cut-short run is refused.
  std::string cheat = request("POST", base + "/v1/runs", {{"board", board}}, rita).second["run_id"];
  Json cut = solution["events"];
  // Only the last event goes; the rest is the solution just verified, so the missing end alone
  // causes the refusal.
  cut.erase(cut.end() - 1);
  request("POST", base + "/v1/runs/finish", {{"run_id", cheat}, {"events", cut}}, rita);
  EXPECT_EQ(request("GET", base + "/v1/runs/status/" + cheat, nullptr, rita).second["status"],
            "rejected");
  // The reply is ignored; the request is here for the log, which must show its path without the
  // query.
  request("GET", base + "/v1/leaderboard?board=" + board + "&metric=score&period=all&limit=20");

  // One line a request, method and path only: no body, no token, no query.
  std::string log = read_text(dir / "stdout.txt");
  std::istringstream lines(log);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
    // rfind from position 0 is a starts-with test. This test sends nothing but GET and POST.
    EXPECT_EQ(line.rfind("GET /", 0) == 0 || line.rfind("POST /", 0) == 0, true) << line;
  }
  // At least 14 requests were made by now, counting the health check in start(), whose number can
  // vary; hence a lower bound.
  EXPECT_GE(count, 10);
  for (const std::string& secret :
       {token, rita, code, std::string("segredo12"), std::string("velmor-dev-1")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }

  // The state survives a restart, and holds no password in the clear.
  stop();
  std::string state = read_text(dir / "state" / "state.json");
  EXPECT_EQ(state.find("segredo12"), std::string::npos);
  EXPECT_EQ(state.find("velmor-dev-1"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "state" / "state.json").c_str(), &info), 0);
  // The mask picks the group and other bits: mode 0600 gives 0 and passes, 0640 leaves 0040 and
  // fails.
  EXPECT_EQ(info.st_mode & 0077, 0u);
  start();
  EXPECT_EQ(request("POST", base + "/v1/auth/login",
                    {{"email", "zoe@example.com"}, {"password", "segredo12"}})
                .first,
            200);
  // The counterpart of the login above: the reloaded account must still refuse a wrong password.
  EXPECT_EQ(request("POST", base + "/v1/auth/login",
                    {{"email", "zoe@example.com"}, {"password", "wrong-one"}})
                .first,
            401);
  Json page = request("GET", base + "/v1/leaderboard?board=" + board +
                                 "&metric=score&period=all&limit=20&offset=0")
                  .second;
  EXPECT_EQ(page["entries"][0]["score"], 1336);  // Rita's verified run leads
}

// The packaged campaign as the game configures its catalogue sync from it.
struct Packaged {
  CampaignCatalog held;
  // In the order of held.maps, so ids[i] belongs to maps[i].
  std::vector<std::string> ids;
};

Packaged packaged_campaign() {
  Packaged out;
  Json catalogue = Json::parse(read_text(fs::path(VELMOR_SOURCE_DIR) / "data" / "levels.json"));
  for (const Json& level : catalogue["levels"]) {
    // A level with no status counts as "" and is left out too.
    if (level.value("development_status", "") != "campaign") continue;
    out.held.maps.push_back(level);
    out.ids.push_back(level["id"]);
  }
  return out;
}

// Publishes one map as a developer account, after a row of edits that must be refused, then plays
// it and restarts the server. Each catalogue served is also put through the game's own acceptance
// rules, so server and game have to agree on its form.
TEST_F(DevServer, ItsDeveloperPublishesACampaignMapThatTheGameTakesAndTheVerifierKnows) {
  start();
  Packaged packaged = packaged_campaign();
  auto [served_status, served] = request("GET", base + "/v1/campaign/catalog");
  ASSERT_EQ(served_status, 200);
  EXPECT_EQ(served["revision"], 1);
  auto first = CampaignCatalogRules::accept(served, packaged.held, packaged.ids);
  ASSERT_TRUE(first) << "the game refuses the catalogue it starts from";
  EXPECT_TRUE(first->explicit_structure);
  EXPECT_EQ(first->maps.size(), packaged.ids.size());

  // A refused login whose reply is an object without a token gives "".
  auto login = [&](const char* email, const char* password) {
    return request("POST", base + "/v1/auth/login", {{"email", email}, {"password", password}})
        .second.value("token", "");
  };
  std::string rita = login("rita@velmor.dev", "velmor-dev-1");
  std::string nara = login("nara@velmor.dev", "velmor-dev-4");
  ASSERT_FALSE(nara.empty());
  EXPECT_EQ(request("GET", base + "/v1/profile", nullptr, nara).second["profile"]["account_type"],
            "devMaster");

  // A new map: a copy of the first campaign map under a fresh id, in the third chapter.
  const std::string id = "atelie_0123456789abcdef01234567";
  // Apart from id and name the map stays as it was, so the solution replayed further down still
  // fits. That solution is for cidade_rua_das_janelas, so the first campaign map must play the
  // same.
  Json map = packaged.held.maps[0];
  map["id"] = id;
  map["name"] = "Travessa do Ensaio";
  Json placements = Json::array({{{"mode", "classic"}, {"chapter_id", 3}}});
  const std::string route = base + "/v1/campaign/maps/" + id;
  auto publish = [&](const Json& body, const std::string& token) {
    Json sent = body;
    // The edits are all made against revision 1. That holds because the refused ones leave it
    // there; a second accepted edit would need 2.
    sent["expected_revision"] = 1;
    return request("PUT", route, sent, token);
  };

  // Refused, the catalogue unchanged: a player without the right, a map the game could not
  // play, links of the wrong shape (the server answers them and keeps serving).
  EXPECT_EQ(publish({{"map", map}, {"placements", placements}}, rita).first, 403);
  Json broken = map;
  // The two points share neither coordinate; everything else in the map is as in the accepted one.
  broken["route"] = Json::array({{0, 0}, {5, 5}});
  auto [broken_status, broken_reply] = publish({{"map", broken}, {"placements", placements}}, nara);
  EXPECT_EQ(broken_status, 422);
  EXPECT_EQ(broken_reply["error"], "invalid_campaign_map");
  // An array holding a string, a mode that is a number, and a bare string in place of the array.
  for (const Json& links :
       {Json::array({"x"}), Json::array({{{"mode", 3}, {"chapter_id", 3}}}), Json("classic")}) {
    EXPECT_EQ(publish({{"map", map}, {"placements", links}}, nara).first, 422) << links.dump();
  }
  // Without a placement the game would not take the new map either.
  EXPECT_EQ(publish({{"map", map}}, nara).first, 422);
  // Still 1 after all the refusals, so none of them was kept even in part.
  EXPECT_EQ(request("GET", base + "/v1/campaign/catalog").second["revision"], 1);

  auto [published_status, published] = publish({{"map", map}, {"placements", placements}}, nara);
  ASSERT_EQ(published_status, 200) << published.dump();
  EXPECT_EQ(published["revision"], 2);
  Json next = request("GET", base + "/v1/campaign/catalog").second;
  // Judged against the catalogue accepted before, as a game that already holds revision 1 would
  // take the update.
  auto taken = CampaignCatalogRules::accept(next, *first, packaged.ids);
  ASSERT_TRUE(taken) << "the game refuses the published catalogue";
  ASSERT_EQ(taken->maps.size(), packaged.ids.size() + 1);
  // The new map is added at the end, after the packaged ones.
  EXPECT_EQ(taken->maps.back()["id"], id);

  // A run on the published map is checked against the map the server holds.
  std::string run =
      request("POST", base + "/v1/runs", {{"board", "map:" + id}}, rita).second["run_id"];
  Json solution = Json::parse(read_text(fixture_path("solutions/cidade_rua_das_janelas.json")));
  request("POST", base + "/v1/runs/finish", {{"run_id", run}, {"events", solution["events"]}},
          rita);
  Json receipt = request("GET", base + "/v1/runs/status/" + run, nullptr, rita).second;
  EXPECT_EQ(receipt["status"], "verified") << receipt.dump();
  EXPECT_EQ(receipt["score"], 1336);

  // Kept across a restart.
  stop();
  start();
  // The revision and the added map must both come back from the state folder, not from a fresh
  // start at revision 1.
  Json kept = request("GET", base + "/v1/campaign/catalog").second;
  EXPECT_EQ(kept["revision"], 2);
  EXPECT_EQ(kept["maps"].size(), packaged.ids.size() + 1);
}

}  // namespace
}  // namespace velmor::testing

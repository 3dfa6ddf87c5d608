// Writes the fuzz targets' starting inputs into the folder named on the command line, one
// subfolder per target: the packaged winning solutions (as they are, with their level pinned as
// the server pins it, and under the pace model), the endless proofs of the tests' scripted runs,
// and worker request streams over both.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "domain/endless/scripted_pilot.h"
#include "engine/core/json_util.h"

namespace {

namespace fs = std::filesystem;
using velmor::Json;
namespace json = velmor::json;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The worker's input: one byte giving the length of the requests, the requests, the proof.
std::string worker_input(const std::string& requests, const std::string& proof) {
  return std::string(1, static_cast<char>(requests.size())) + requests + proof;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path source = VELMOR_SOURCE_DIR;
  const Json catalogue = Json::parse(read_all(source / "data" / "levels.json"));

  std::vector<std::string> map_proofs;
  for (const auto& entry : fs::directory_iterator(source / "tests" / "fixtures" / "solutions")) {
    const std::string text = read_all(entry.path());
    map_proofs.push_back(text);
    Json proof = Json::parse(text);
    const std::string board = json::get_text(proof, "board");
    const std::string map_id = board.substr(board.rfind(':') + 1);
    for (const Json& level : json::get_array(catalogue, "levels")) {
      if (json::get_text(level, "id") == map_id) proof["official_map"] = level;
    }
    proof["score_model"] = "pace_v1";
    map_proofs.push_back(json::write_compact(proof));
  }
  std::vector<std::string> endless_proofs;
  for (const velmor::testing::PilotScript& script : velmor::testing::official_scripts()) {
    velmor::testing::ScriptedPilot pilot(script);
    const velmor::testing::PilotOutcome played = pilot.fly();
    endless_proofs.push_back(
        json::write_compact(velmor::testing::proof_of(script, played.journal)));
  }

  for (size_t i = 0; i < map_proofs.size(); ++i) {
    write(out / "map_proof" / ("solution_" + std::to_string(i) + ".json"), map_proofs[i]);
    if (i % 3 == 0) {
      write(out / "worker_requests" / ("map_" + std::to_string(i)),
            worker_input(i % 2 ? "go\n" : " go \r\n\ngo\nGO\n", map_proofs[i]));
    }
  }
  for (size_t i = 0; i < endless_proofs.size(); ++i) {
    write(out / "endless_proof" / ("run_" + std::to_string(i) + ".json"), endless_proofs[i]);
    write(out / "worker_requests" / ("endless_" + std::to_string(i)),
          worker_input(i % 2 ? "go\n" : "go\ngo\nstop\n", endless_proofs[i]));
  }
  std::printf("fuzz seeds: %zu map proofs, %zu endless proofs in %s\n", map_proofs.size(),
              endless_proofs.size(), out.c_str());
  return 0;
}

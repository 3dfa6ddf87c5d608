#pragma once
// What the verifier's fuzz targets share: each input becomes a proof file, the verifier's entry
// program runs on it as the server runs it, and whatever it prints must be a well-formed answer.
// Anything else stops the fuzzer as a crash.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "domain/competition/headless_entries.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/verdict_line.h"
#include "engine/core/json_util.h"

namespace velmor::fuzz {

[[noreturn]] inline void broken(std::string_view what, std::string_view output) {
  std::fprintf(stderr, "verifier fuzz: %.*s\n--- output:\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(output.size()), output.data());
  std::abort();
}

// The proof file of this process, in a folder of its own.
inline const std::filesystem::path& proof_path() {
  static const std::filesystem::path path = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmor_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The packaged catalogue, for proofs that pin no level.
    MapProof::set_levels_path(std::filesystem::path(VELMOR_SOURCE_DIR) / "data" / "levels.json");
    return dir / "proof.json";
  }();
  return path;
}

struct Answer {
  int code = 0;
  std::string out;
};

inline Answer run_entry(std::string_view entry, std::string_view proof, std::string_view requests) {
  {
    std::ofstream file(proof_path(), std::ios::binary | std::ios::trunc);
    file.write(proof.data(), static_cast<std::streamsize>(proof.size()));
  }
  std::istringstream in{std::string(requests)};
  std::ostringstream out;
  Answer answer;
  answer.code = run_headless_entry(entry, {proof_path().string()}, in, out);
  answer.out = out.str();
  return answer;
}

// Every error code a verdict may carry.
inline bool known_error(const std::string& code) {
  static const std::set<std::string> CODES = {
      "invalid_payload", "invalid_board", "invalid_events",  "invalid_score_model",
      "invalid_event",   "invalid_tick",  "trailing_events", "incomplete",
      "illegal_input",   "queue_limit",   "invalid_seed",    "invalid_layout_version",
      "tick_limit",      "time_limit"};
  return CODES.contains(code);
}

// One verdict line: the marker, a JSON object whose "ok" is a boolean, and a line break. A
// failure carries a known code (the worker's may carry none); a success its whole score.
inline Json verdict_of(std::string_view text, bool code_required, std::string_view output) {
  const std::string_view marker = VerdictLine::MARKER;
  if (text.substr(0, marker.size()) != marker || text.empty() || text.back() != '\n') {
    broken("not a verdict line", output);
  }
  std::optional<Json> verdict =
      json::parse(text.substr(marker.size(), text.size() - marker.size() - 1));
  if (!verdict || !verdict->is_object()) broken("a verdict that is not a JSON object", output);
  auto ok = verdict->find("ok");
  if (ok == verdict->end() || !ok->is_boolean()) broken("a verdict without \"ok\"", output);
  if (ok->get<bool>()) {
    if (!verdict->contains("score") || !(*verdict)["score"].is_number_integer()) {
      broken("a success without a whole score", output);
    }
  } else {
    auto error = verdict->find("error");
    if (error == verdict->end() ? code_required
                                : !error->is_string() || !known_error(error->get<std::string>())) {
      broken("a failure without a known code", output);
    }
  }
  return *verdict;
}

// A standalone entry: exactly one verdict line, and the exit code that goes with it.
inline void check_standalone(std::string_view entry, const uint8_t* data, size_t size) {
  const Answer answer =
      run_entry(entry, std::string_view(reinterpret_cast<const char*>(data), size), "");
  const Json verdict = verdict_of(answer.out, /*code_required=*/true, answer.out);
  if (answer.code != (verdict["ok"].get<bool>() ? 0 : 1)) broken("a wrong exit code", answer.out);
}

}  // namespace velmor::fuzz

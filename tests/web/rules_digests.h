#pragma once
// Digests of everything the rules decide on the golden fixtures and proofs, one line each:
// "<group> <name> <where> <payload>", where <where> names the tick or step. The native test and
// the WebAssembly runner both print these, so the two builds can be compared line for line.
//
// Groups: session (the golden session traces, one line per tick), traffic (the traffic golden
// samples), endless (the scripted runs: a state digest per frame, then the frozen trace entry),
// solution (each packaged campaign solution replayed tick by tick, then the verifier's verdicts
// with and without the pace bonus) and endless_proof (the verifier's verdict on each scripted
// official run's journal).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/competition/endless_proof.h"
#include "domain/competition/map_proof.h"
#include "domain/endless/scripted_pilot.h"
#include "domain/session/session_replay.h"
#include "domain/traffic/traffic_trace.h"
#include "engine/core/hash32.h"
#include "support/test_support.h"

namespace velmor::testing {

struct Digest {
  std::string group;
  std::string name;
  std::string where;
  std::string payload;

  std::string place() const { return group + " " + name + " " + where; }
  std::string line() const { return place() + " " + payload; }
};

class RulesDigests {
 public:
  // Every group, in a fixed order.
  static std::vector<Digest> all() {
    RulesDigests d;
    d.sessions();
    d.traffic();
    d.endless();
    d.solutions();
    return d._digests;
  }

 private:
  void add(const std::string& group, const std::string& name, const std::string& where,
           const std::string& payload) {
    _digests.push_back({group, name, where, payload});
  }

  std::vector<Digest> _digests;

  void sessions() {
    for (const char* name : {"crossing", "market", "post_office"}) {
      const ScriptedAttempt attempt = ScriptedAttempt::from_json(
          Json::parse(read_text(fixture_path(std::string("session/") + name + ".json"))));
      replay("session", name, attempt);
    }
  }

  // Plays the attempt one tick at a time, one line per tick and one for the end.
  void replay(const std::string& group, const std::string& name, const ScriptedAttempt& attempt) {
    VelmorSession session(attempt.level, attempt.allow_ir_continue);
    play(session, attempt, [&](const VelmorSession& s) {
      add(group, name, "tick=" + std::to_string(s.sim_tick()), trace_line(s));
    });
    add(group, name, "end", trace_end(session));
  }

  void traffic() {
    const Json maps = Json::parse(read_text(fixture_path("traffic/golden_maps.json")));
    for (const Json& map : maps) {
      VelmorTrafficSim sim(map["level"]);
      const std::string name = json::get_text(map, "name");
      add("traffic", name, "errors", json::write_compact(sim.errors()));
      for (int64_t tick : TRAFFIC_TRACE_TICKS) {
        for (double frac : TRAFFIC_TRACE_FRACS) {
          char where[64];
          std::snprintf(where, sizeof where, "tick=%lld,frac=%g", static_cast<long long>(tick),
                        frac);
          add("traffic", name, where, traffic_sample(sim, tick, frac)["states"].dump());
        }
      }
    }
  }

  static std::string endless_state(const EndlessRun& r) {
    char reals[128];
    std::snprintf(reals, sizeof reals, "%.17g %.17g %.17g", r.decision_left, r.step_clock,
                  r.traffic_clock);
    return std::to_string(r.cell.lane) + "," + std::to_string(r.cell.row) + " " +
           std::to_string(r.previous_cell.lane) + "," + std::to_string(r.previous_cell.row) + " q" +
           std::to_string(r.commands.size()) + " k" + std::to_string(r.checkpoints) + " s" +
           std::to_string(r.score) + " f" + std::to_string(r.fuel) + " i" +
           std::to_string(r.integrity) + " c" + std::to_string(r.cargo) + " a" +
           std::to_string(r.last_award) + " b" + std::to_string(r.blocks.size()) + "/" +
           std::to_string(r.leading_block) + " sp" + std::to_string(r.spent_features.size()) +
           " rev" + std::to_string(r.features_revision) + "/" + std::to_string(r.graph_revision) +
           " d" + std::to_string(r.driving) + " sh" + std::to_string(r.shield_available) + " m" +
           r.modifier + "/" + std::to_string(r.offered_modifiers.size()) + " " + reals + " e" +
           r.last_event + " l" + r.loss_reason;
  }

  void endless() {
    const std::vector<PilotScript> official = official_scripts();
    for (const PilotScript& script : traced_scripts()) {
      ScriptedPilot pilot(script);
      int64_t last_step = -1;
      PilotOutcome out = pilot.fly([&](const PilotOutcome& o) {
        // One line per step taken; frames between steps only gather time.
        if (o.journal.ticks == last_step) return;
        last_step = o.journal.ticks;
        char digest[16];
        std::snprintf(digest, sizeof digest, "%08x", hash32(endless_state(o.run)));
        add("endless", script.name, "step=" + std::to_string(last_step), digest);
      });
      add("endless", script.name, "end", run_trace_entry(script, out).dump());
      const bool ranked = std::any_of(official.begin(), official.end(),
                                      [&](const PilotScript& p) { return p.name == script.name; });
      if (ranked) {
        add("endless_proof", script.name, "verdict",
            EndlessProof::verify(proof_of(script, out.journal)).dump());
      }
    }
  }

  void solutions() {
    const std::filesystem::path levels = source_dir() / "data" / "levels.json";
    MapProof::set_levels_path(levels);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path("solutions"))) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string name = file.filename().string();
      const Json proof = Json::parse(read_text(file));
      // "map:<id>" or "map:<mode>:<id>".
      const std::string board = json::get_text(proof, "board").substr(4);
      const size_t colon = board.find(':');
      const std::string mode = colon == std::string::npos ? "classic" : board.substr(0, colon);
      const std::string map_id = colon == std::string::npos ? board : board.substr(colon + 1);

      ScriptedAttempt attempt;
      attempt.level = MapProof::official_level(map_id, mode);
      attempt.inputs = proof["events"];
      replay("solution", name, attempt);

      add("solution", name, "verdict", MapProof::verify(proof).dump());
      Json paced = proof;
      paced["score_model"] = "pace_v1";
      add("solution", name, "verdict_pace", MapProof::verify(paced).dump());
    }
    MapProof::set_levels_path({});
  }
};

}  // namespace velmor::testing

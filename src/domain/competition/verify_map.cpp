/*
 * Checks one map proof file, writes the verdict line and flushes it before returning, and takes
 * the exit code from that same verdict so the two agree.
 */
#include "domain/competition/verify_map.h"

#include "domain/competition/map_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/verdict_line.h"

namespace velmor {

int VerifyMap::run(const std::vector<std::string>& user_args, std::ostream& out) {
  Json payload = ProofInput::read_file(user_args, ProofInput::MAX_WITH_MAP_BYTES);
  Json verdict = MapProof::verify(payload);
  out << VerdictLine::encode(verdict) << std::flush;
  return VerdictLine::ok(verdict) ? 0 : 1;
}

}  // namespace velmor

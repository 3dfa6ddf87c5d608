/*
 * Checks one endless proof file and reports it twice from the same verdict, as a flushed line on
 * the stream and as the exit code; a standard exception during verification becomes an ordinary
 * "invalid_payload" verdict.
 */
#include "domain/competition/verify_endless.h"

#include "domain/competition/endless_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/verdict_line.h"

namespace velmor {

int VerifyEndless::run(const std::vector<std::string>& user_args, std::ostream& out) {
  Json payload = ProofInput::read_file(user_args, ProofInput::MAX_BYTES);
  Json verdict;
  try {
    verdict = EndlessProof::verify(payload);
  } catch (const std::exception&) {
    verdict = EndlessProof::invalid("invalid_payload");  // never end abnormally
  }
  out << VerdictLine::encode(verdict) << std::flush;
  return VerdictLine::ok(verdict) ? 0 : 1;
}

}  // namespace velmor

#include "domain/competition/verify_worker.h"

#include "domain/competition/endless_proof.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/verdict_line.h"
#include "engine/core/text_util.h"

namespace velmor {

std::string VerifyWorker::read_request(std::istream& in) {
  std::string request;
  while (request.size() < MAX_REQUEST_BYTES) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) break;
    request.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return text::trim(request);
}

Json VerifyWorker::verdict_for(const Json& proof) {
  if (!proof.is_object()) return Json{{"ok", false}};
  std::string board = json::get_text(proof, "board");
  try {
    if (board == "endless" || board == EndlessProof::CONTINUOUS_BOARD) {
      return EndlessProof::verify(proof);
    }
    return MapProof::verify(proof);
  } catch (const std::exception&) {
    return Json{{"ok", false}};  // a request never ends the worker abnormally
  }
}

int VerifyWorker::run(const std::vector<std::string>& user_args, std::istream& in,
                      std::ostream& out) {
  if (user_args.size() != 1) return 2;
  out << VerdictLine::READY << '\n' << std::flush;
  while (read_request(in) == "go") {
    Json proof = ProofInput::read_file(user_args, ProofInput::MAX_WITH_MAP_BYTES);
    out << VerdictLine::encode(verdict_for(proof)) << std::flush;
  }
  return 0;
}

}  // namespace velmor

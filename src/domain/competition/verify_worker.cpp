#include "domain/competition/verify_worker.h"

#include "domain/competition/endless_proof.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/verdict_line.h"

namespace velmor {

std::string VerifyWorker::read_request(std::istream& in) {
  // A line break ends a request only once it holds some text: blank lines left over from the
  // peer's padding belong to the next request instead of ending the worker.
  std::string request;
  bool has_text = false;
  while (request.size() < MAX_REQUEST_BYTES) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) break;
    request.push_back(static_cast<char>(c));
    if (c == '\n' && has_text) break;
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
      has_text = true;
    }
  }
  // Only ASCII white space is trimmed: a byte-order mark or a no-break space before "go" makes
  // another request, which ends the worker like any other.
  size_t first = request.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string::npos) return {};
  size_t last = request.find_last_not_of(" \t\n\r\v\f");
  return request.substr(first, last - first + 1);
}

Json VerifyWorker::verdict_for(const Json& proof) {
  if (!proof.is_object()) return Json{{"ok", false}};
  std::string board = json::get_text(proof, "board");
  try {
    if (board == EndlessProof::BOARD || board == EndlessProof::CONTINUOUS_BOARD) {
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
  // A peer that stops reading ends the worker as the end of its requests would: the write fails
  // (the entry ignores SIGPIPE) and the worker ends with 0.
  out << VerdictLine::READY << '\n' << std::flush;
  while (out && read_request(in) == "go") {
    Json proof = ProofInput::read_file(user_args, ProofInput::MAX_WITH_MAP_BYTES);
    out << VerdictLine::encode(verdict_for(proof)) << std::flush;
  }
  return 0;
}

}  // namespace velmor

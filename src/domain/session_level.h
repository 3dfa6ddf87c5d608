#pragma once
// A level record made ready for delivery sessions: the record and the traffic built from it,
// shared and never changed, so any number of attempts on one map (restarts, the verifier's
// requests) start from it without copying the record or rebuilding the traffic.

#include <memory>

#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"

namespace velmor {

class SessionLevel {
 public:
  // A value other than an object counts as an empty record.
  explicit SessionLevel(Json record);

  const Json& record() const { return *_record; }
  const std::shared_ptr<const Json>& shared_record() const { return _record; }
  const std::shared_ptr<const VelmorTrafficSim>& traffic() const { return _traffic; }

 private:
  std::shared_ptr<const Json> _record;
  std::shared_ptr<const VelmorTrafficSim> _traffic;
};

}  // namespace velmor

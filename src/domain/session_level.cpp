/*
 * Stores the record before building the traffic from it, so the members' declaration order
 * matters.
 */
#include "domain/session_level.h"

namespace velmor {

SessionLevel::SessionLevel(Json record)
    : _record(
          std::make_shared<const Json>(record.is_object() ? std::move(record) : Json::object())),
      _traffic(std::make_shared<const VelmorTrafficSim>(*_record)) {}

}  // namespace velmor

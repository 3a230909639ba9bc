// The outcome of something asked of a service: a value, or why there is none.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "engine/base/enums.h"

namespace tidemates::services {

enum class ErrorCode {
  Network,  // No answer in time.
  BadReply,
  Unavailable,
  Throttled,
  NotSignedIn,
  UserDeleted,  // The backend no longer knows the signed-in user: their account was deleted, here or elsewhere.
  PermissionDenied,
  CredentialInUse,  // Another user owns it.
  Cancelled,
  Refused,  // For the reason in the message.
};
ENUM_NAMES(ErrorCode, Network, BadReply, Unavailable, Throttled, NotSignedIn, UserDeleted, PermissionDenied,
           CredentialInUse, Cancelled, Refused)

// The message holds no secret and may be logged.
class ServiceError : public std::runtime_error {
 public:
  ServiceError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

  ErrorCode Code() const { return code_; }

 private:
  ErrorCode code_;
};

template <class T = std::monostate>
class Result {
 public:
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(ServiceError error) : outcome_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return outcome_.index() == 0; }
  // Throws the error when there is one.
  const T& Value() const& { return Ok() ? std::get<0>(outcome_) : throw Error(); }
  T Value() && { return Ok() ? std::get<0>(std::move(outcome_)) : throw Error(); }
  // Only when not `Ok`.
  const ServiceError& Error() const { return std::get<1>(outcome_); }

 private:
  std::variant<T, ServiceError> outcome_;
};

// Success or failure alone.
using Status = Result<>;

}  // namespace tidemates::services

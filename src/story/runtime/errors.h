// What the story runtime throws for bad data and misuse. It catches nothing itself.
#pragma once

#include <stdexcept>

namespace tidemates::Tessel {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct InvalidArgument : Error {
  using Error::Error;
};
struct InvalidOperation : Error {
  using Error::Error;
};
struct ArgumentOutOfRange : Error {
  using Error::Error;
};
struct IndexOutOfRange : Error {
  using Error::Error;
};
// The machine was called in a state that does not allow the call.
struct DialogueException : Error {
  using Error::Error;
};
// Bytes or text that are no program, program asset or line table.
struct DecodeError : Error {
  using Error::Error;
};

}  // namespace tidemates::Tessel

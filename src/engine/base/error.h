// The errors that the engine throws, and the one place where they stop.
#pragma once

#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tidemates {

// A file, record or template that does not hold what it should. The message names it.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An empty `Ref` was used.
class MissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Logs an error that nothing handled. `where` says what was running.
void ReportUncaught(std::string_view where, const std::exception_ptr& error);

// How many errors `ReportUncaught` has seen in this process.
int UncaughtErrorCount();

// Runs `action`, reporting whatever it throws. False when it threw.
template <class Action>
bool Guarded(std::string_view where, Action&& action) {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (...) {
    ReportUncaught(where, std::current_exception());
    return false;
  }
}

}  // namespace tidemates

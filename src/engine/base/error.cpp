/*
 * Counts and logs errors that reached no other handler.
 */
#include "engine/base/error.h"

#include "engine/base/log.h"

namespace tidemates {
namespace {

int uncaught_errors = 0;

}  // namespace

void ReportUncaught(std::string_view where, const std::exception_ptr& error) {
  ++uncaught_errors;
  try {
    // Rethrown to recover its type for the handlers below; `error` must not be null, which
    // `std::rethrow_exception` does not allow.
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    Log::Error("Uncaught error in {}: {}", where, exception.what());
  } catch (...) {
    Log::Error("Uncaught error of an unknown type in {}", where);
  }
}

int UncaughtErrorCount() { return uncaught_errors; }

}  // namespace tidemates

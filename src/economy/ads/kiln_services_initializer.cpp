/*
 * Starts the store's core, with one future that overlapping callers await together and that later
 * tells whether the start succeeded.
 */
#include "economy/ads/kiln_services_initializer.h"

#include "engine/base/log.h"
#include "services/store/store.h"

namespace tidemates::KilnServicesInitializer {
namespace {

// Shared by the callers that overlap.
std::optional<Future<services::Status>> attempt;

}  // namespace

// `Get` is reached only when the future is done and has not failed.
bool IsInitialised() { return attempt && attempt->Done() && !attempt->Failed() && attempt->Get().Ok(); }

Task<> Initialize() {
  if (IsInitialised()) co_return;
  // An attempt that is done at this point did not succeed, so it is replaced; one still running is
  // joined.
  if (!attempt || attempt->Done()) attempt = services::Get<services::Store>().InitializeCore(ENVIRONMENT);
  const services::Status status = co_await *attempt;
  if (status.Ok()) co_return;

  Log::Error(status.Error().what());
  if (status.Error().Code() == services::ErrorCode::Unavailable) {
    Log::Error("Error initializing kiln services");
  } else {
    Log::Error("Error initializing kiln services. Error Code: {}.", EnumName(status.Error().Code()));
  }
}

}  // namespace tidemates::KilnServicesInitializer

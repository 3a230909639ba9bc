// The headless game, with ways to wait for a service and to read the journal.
#pragma once

#include <gmock/gmock.h>

#include "engine/async/future.h"
#include "engine/net/http.h"
#include "services/result.h"
#include "services/stand_in/stand_in.h"
#include "support/screen_fixture.h"

namespace tidemates::services {

class ServiceTest : public ScreenTest {
 protected:
  using ScreenTest::ScreenTest;

  // Also holds the service to its word that it never answers inside the call.
  template <class T>
  T Await(const Future<T>& future) {
    EXPECT_FALSE(future.Done());
    if (!game.WaitUntil([&] { return future.Done(); }, 60s)) throw std::runtime_error("the service never answered");
    return future.Get();
  }

  template <class T>
  std::string ErrorOf(const Future<Result<T>>& future) {
    const Result<T> result = Await(future);
    return result.Ok() ? "none" : EnumName(result.Error().Code());
  }

  HttpResponse Fetch(HttpRequest request) {
    const HttpCall call = Http::Send(std::move(request));
    if (!game.WaitUntil([&] { return call.Done(); }, 60s)) throw std::runtime_error("the request never ended");
    return call.Response();
  }

  static StandInDesk& Desk() { return services::Get<StandInDesk>(); }
};

}  // namespace tidemates::services

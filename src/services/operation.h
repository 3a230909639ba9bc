// Turns a service's coroutine into the future that its interface promises.
#pragma once

#include <optional>
#include <type_traits>

#include "engine/async/routines.h"
#include "engine/async/time.h"
#include "engine/base/json.h"
#include "services/result.h"

namespace tidemates::services {

template <class T>
using ResultOf = std::conditional_t<std::is_void_v<T>, Status, Result<std::conditional_t<std::is_void_v<T>, int, T>>>;

template <class T>
Task<ResultOf<T>> Attempt(Task<T> work) {
  const auto started = Time::FrameCount();
  std::optional<ResultOf<T>> result;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await work;
      result.emplace(std::monostate());
    } else {
      result.emplace(co_await work);
    }
  } catch (const ServiceError& error) {
    result.emplace(error);
  } catch (const Json::exception&) {
    // Its text may quote the reply, and a reply may hold a token.
    result.emplace(ServiceError(ErrorCode::BadReply, "The reply is not in the expected form"));
  }
  if (Time::FrameCount() == started) co_await NextFrame();
  co_return *std::move(result);
}

// Runs `work` now. Its value, or the `ServiceError` that it throws, arrives on a later frame.
template <class T>
Future<ResultOf<T>> StartOperation(const Tracked* owner, Task<T> work) {
  return Spawn(owner, Attempt(std::move(work)));
}

// A future that holds `value` from the next frame on.
template <class T>
Future<T> Later(const Tracked* owner, T value) {
  Promise<T> promise;
  CallNextFrame(owner, [promise, value = std::move(value)] { promise.Resolve(value); });
  return promise.GetFuture();
}

inline Status Success() { return std::monostate(); }

}  // namespace tidemates::services

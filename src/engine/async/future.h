// A result that arrives later. Unlike a `Task`, the work behind a `Future` goes on whether or not anyone waits for it.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "engine/async/task.h"

namespace tidemates {

// The work behind a future was stopped, or its promise dropped, before it had a result.
class CancelledError : public std::runtime_error {
 public:
  CancelledError() : std::runtime_error("the awaited work was cancelled") {}
};

template <class T>
class Promise;

template <class T = void>
class Future {
 public:
  bool Done() const { return state_->value || state_->error; }
  bool Failed() const { return state_->error != nullptr; }

  // Only once `Done`; throws what the work threw.
  T Get() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return state_->value.value();
  }

  Task<T> operator co_await() const { return Await(*this); }

 private:
  friend class Promise<T>;

  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State {
    std::optional<Value> value;
    std::exception_ptr error;
  };

  Future() = default;

  static Task<T> Await(Future future) {
    co_await WaitUntil([&future] { return future.Done(); });
    co_return future.Get();
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The writing end, which can be copied into callbacks. The first result counts; when the last copy goes without one,
// the future fails with `CancelledError`, so nobody waits for ever.
template <class T = void>
class Promise {
 public:
  Future<T> GetFuture() const { return keeper_->future; }

  void Resolve(typename Future<T>::Value value = {}) const {
    if (!keeper_->future.Done()) keeper_->future.state_->value.emplace(std::move(value));
  }
  void Fail(std::exception_ptr error) const { keeper_->Fail(std::move(error)); }

 private:
  struct Keeper {
    Future<T> future;

    void Fail(std::exception_ptr error) const {
      if (!future.Done()) future.state_->error = std::move(error);
    }
    ~Keeper() {
      if (!future.Done()) Fail(std::make_exception_ptr(CancelledError()));
    }
  };

  std::shared_ptr<Keeper> keeper_ = std::make_shared<Keeper>();
};

}  // namespace tidemates

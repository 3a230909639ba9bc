// A list of handlers that are called together. Each handler has an owner and ends with it.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/ref.h"

namespace tidemates {

// Handlers run by falling priority, ties in the order of subscription. One added during a delivery first hears the
// next; one removed during a delivery is not called. What a handler throws is logged and the others still run.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Subscribe(Ref<const Tracked> owner, std::function<void(Args...)> handler, int priority = 0) {
    Add({std::move(owner), {}, std::move(handler), priority});
  }

  // Subscribing the same method of the same owner again changes nothing.
  template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
  void Subscribe(Owner* owner, Method method, int priority = 0) {
    std::string identity = Identity(method);
    const bool known = std::ranges::any_of(
        handlers_, [&](const auto& handler) { return handler->owner == owner && handler->identity == identity; });
    if (known) return;
    Add({owner, std::move(identity), [owner, method](Args... args) { (owner->*method)(args...); }, priority});
  }

  template <class Method>
  void Unsubscribe(const Tracked* owner, Method method) {
    const std::string identity = Identity(method);
    RemoveIf([&](const Handler& handler) { return handler.owner == owner && handler.identity == identity; });
  }

  // Drops every handler of `owner`.
  void Unsubscribe(const Tracked* owner) {
    RemoveIf([&](const Handler& handler) { return handler.owner == owner; });
  }

  void Clear() {
    RemoveIf([](const Handler&) { return true; });
  }

  bool HasHandlers() const {
    return std::ranges::any_of(handlers_, [](const auto& handler) { return bool(handler->owner); });
  }

  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& handler : snapshot) {
      if (handler->owner) Guarded("an event handler", [&] { handler->call(args...); });
    }
  }

 private:
  struct Handler {
    Ref<const Tracked> owner;
    std::string identity;
    std::function<void(Args...)> call;
    int priority;
  };

  template <class Method>
  static std::string Identity(Method method) {
    std::string bytes(sizeof method, '\0');
    std::memcpy(bytes.data(), &method, sizeof method);
    return bytes;
  }

  void Add(Handler handler) {
    RemoveIf([](const Handler& other) { return !other.owner; });
    auto place = handlers_.end();
    while (place != handlers_.begin() && place[-1]->priority < handler.priority) --place;
    handlers_.insert(place, std::make_shared<Handler>(std::move(handler)));
  }

  template <class Predicate>
  void RemoveIf(Predicate matches) {
    std::erase_if(handlers_, [&](const auto& handler) {
      if (!matches(*handler)) return false;
      handler->owner = nullptr;
      return true;
    });
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace tidemates

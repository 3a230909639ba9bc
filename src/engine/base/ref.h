// Weak handles. Whatever derives from `Tracked` can be held by a `Ref`, which reads as empty once its target is gone.
// Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tidemates {

using Action = std::function<void()>;

// Something with a life of its own: an object, a component, or any owner of routines and subscriptions.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Expire(); }

  bool Alive() const { return *alive_; }

 protected:
  // Empties every handle ahead of the destructor.
  void Expire() { *alive_ = false; }

 private:
  template <class>
  friend class Ref;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The owner of what lasts as long as the process: static subscriptions and work that nobody waits for.
Tracked* ProcessOwner();

[[noreturn]] void ThrowMissingObject(const char* accessor);

// `T` may be only declared where the handle is stored, tested or copied.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : Ref(target, target) {}

  // A handle to a part of `owner`, such as an interface that it implements.
  Ref(T* target, const Tracked* owner) : target_(target), alive_(target && owner ? owner->alive_ : nullptr) {}

  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
  Ref(const Ref<U>& other) : target_(other.Get()), alive_(other.alive_) {}

  // Null when empty. Do not keep the pointer beyond the frame.
  T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  // Both throw `MissingObjectError` when empty.
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    T* target = Get();
    if (target == nullptr) ThrowMissingObject(__PRETTY_FUNCTION__);
    return target;
  }

  // Empty unless the target is a `U`.
  template <class U>
  Ref<U> As() const {
    Ref<U> result;
    result.target_ = dynamic_cast<U*>(Get());
    result.alive_ = alive_;
    return result;
  }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class>
  friend class Ref;

  T* target_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

// Wraps a callback so that it does nothing once `owner` is gone: `dialog->onClose = Owned(this, [this] { ... });`
template <class Callback>
auto Owned(Ref<const Tracked> owner, Callback callback) {
  return [owner = std::move(owner), callback = std::move(callback)](auto&&... args) mutable {
    if (owner) callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace tidemates

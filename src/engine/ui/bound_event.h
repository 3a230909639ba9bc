// An event that code subscribes to and that a template may also bind calls to (`onClick="Close"`).
#pragma once

#include "engine/base/event.h"
#include "engine/scene/bindings.h"

namespace tidemates {

// Declared in a schema as `schema.Field("onClick", &Button::onClick, &BoundEvent<>::bindings)`.
template <class... Value>
class BoundEvent : public Event<Value...> {
 public:
  // The template's calls come first.
  void Raise(Value... value) const {
    Guarded("a bound call", [&] { bindings.Invoke(WriteValue(value)...); });
    Event<Value...>::Raise(value...);
  }

  Bindings bindings;
};

}  // namespace tidemates

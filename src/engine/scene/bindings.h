// Calls that content binds by name, such as what a button does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

// Calls the declared method `name` on each component of `object` that has one; false when none has.
bool CallMethod(SceneObject& object, std::string_view name, const Json& argument = {});

// A field of calls, written `onClick="Close; Panel.SetActive(false); Hub.Open('store')"`. A method without a target
// is looked for on the field's own object and then on its ancestors. Every object has `SetActive`.
class Bindings {
 public:
  // `value` goes to the methods that take an argument and were written without one: a toggle's state, say.
  void Invoke(const Json& value = {}) const;
  bool Empty() const { return calls_.empty(); }

 private:
  friend struct Codec<Bindings>;

  struct Call {
    Ref<SceneObject> target;
    std::string method;
    std::optional<Json> argument;
  };

  std::vector<Call> calls_;
};

template <>
struct Codec<Bindings> {
  static void Read(const Json& json, Bindings& bindings, const ReadContext& context);
  static void Remap(Bindings& bindings, const CloneMap& map);
};

}  // namespace tidemates

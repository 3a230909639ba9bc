/*
 * Turns text into calls on scene objects and runs them. Reading finds the target of each call once
 * and keeps it, and Remap moves the targets over to the objects of a clone. The method itself is
 * looked up by name at each call, in CallMethod, which Invoke shares with other code.
 */
#include "engine/scene/bindings.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

constexpr std::string_view kSetActive = "SetActive";

const MethodInfo* FindMethod(const Component& component, std::string_view name) {
  const ComponentType* type = component.Type();
  return type != nullptr ? type->info().FindMethod(name) : nullptr;
}

bool HasMethod(const SceneObject& object, std::string_view name) {
  return name == kSetActive || std::ranges::any_of(object.OwnedComponents(), [name](const auto& component) {
           return FindMethod(*component, name) != nullptr;
         });
}

// `callee` is "Method" or "Target.Method".
std::pair<SceneObject*, std::string> ResolveCallee(const std::string& callee, Tracked* origin) {
  // The last dot splits, so "Shop.Panel.Close" has the target "Shop.Panel".
  const std::size_t dot = callee.rfind('.');
  const bool targeted = dot != std::string::npos;
  const std::string method = targeted ? callee.substr(dot + 1) : callee;
  SceneObject* target = &ResolveReference(origin, targeted ? callee.substr(0, dot) : ".");
  while (target != nullptr && !HasMethod(*target, method)) target = targeted ? nullptr : target->ParentPointer();
  // A target that was written out gets one try; only a call without one climbs to the parents,
  // until none is left.
  if (target == nullptr) throw DataError(fmt::format("there is no method \"{}\"", callee));
  return {target, method};
}

}  // namespace

bool CallMethod(SceneObject& object, std::string_view name, const Json& argument) {
  bool called = false;
  for (const Ref<Component>& component : object.GetComponents<Component>()) {
    const MethodInfo* method = component ? FindMethod(*component, name) : nullptr;
    if (method == nullptr) continue;
    // Set before the call, so the result tells that a method was found, not that it succeeded.
    called = true;
    Guarded(name, [&] { method->call(component->Address(), argument); });
  }
  // A component's own SetActive takes the place of the object's.
  if (called || name != kSetActive) return called;
  object.SetActive(AsBool(argument).value_or(true));
  return true;
}

void Bindings::Invoke(const Json& value) const {
  // The copy keeps the loop valid when a called method changes these bindings.
  for (const Call& call : std::vector(calls_)) {
    if (call.target) CallMethod(*call.target, call.method, call.argument ? *call.argument : value);
  }
}

void Codec<Bindings>::Read(const Json& json, Bindings& bindings, const ReadContext& context) {
  bindings.calls_.clear();
  for (const std::string& text : Split(codec::ReadText(json), ';')) {
    if (IsBlank(text)) continue;
    const std::size_t open = text.find('(');
    auto [target, method] = ResolveCallee(Trim(text.substr(0, open)), context.origin);
    Bindings::Call call{target, std::move(method), std::nullopt};
    if (open != std::string::npos) {
      // The last parenthesis ends the argument, which may therefore contain others.
      const std::size_t close = text.rfind(')');
      if (close == std::string::npos || close < open) codec::ThrowExpected("\"Method(argument)\"", json);
      const std::string argument = text.substr(open + 1, close - open - 1);
      // Stays unset for "Close()", which then gets the value given to Invoke, just as "Close"
      // does.
      if (!IsBlank(argument)) call.argument = ParseJson(argument);
    }
    bindings.calls_.push_back(std::move(call));
  }
}

void Codec<Bindings>::Remap(Bindings& bindings, const CloneMap& map) {
  for (Bindings::Call& call : bindings.calls_) RemapValue(call.target, map);
}

}  // namespace tidemates

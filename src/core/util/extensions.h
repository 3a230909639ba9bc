// Small tests and steps that the whole game shares.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

namespace ExtensionMethod {

// Two missing texts are equal; a missing one is not an empty one.
inline bool Is(std::optional<std::string_view> a, std::optional<std::string_view> b) { return a == b; }
inline bool IsNot(std::optional<std::string_view> a, std::optional<std::string_view> b) { return a != b; }

// For a text, list or queue, optional or not.
template <class T>
bool NullEmpty(const T& items) {
  return items.empty();
}
template <class T>
bool NullEmpty(const std::optional<T>& items) {
  return !items || items->empty();
}
bool NotNullEmpty(const auto& items) { return !NullEmpty(items); }

// For a pointer or a handle; a destroyed object counts as missing.
bool Null(const auto& reference) { return !reference; }
bool NotNull(const auto& reference) { return !Null(reference); }

bool NotContains(const auto& list, const auto& item) { return std::ranges::find(list, item) == std::end(list); }
inline bool Constains(std::span<const int> numbers, int element) { return !NotContains(numbers, element); }

// `new_index` counts in the list without the element. Throws `std::out_of_range`.
template <class T>
void Move(std::vector<T>& list, std::size_t old_index, std::size_t new_index) {
  T* from = &list.at(old_index);
  T* to = &list.at(new_index);
  from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
}

template <class T>
Ref<T> GetOrAddComponent(const Ref<SceneObject>& object) {
  return object->GetOrAddComponent<T>();
}

}  // namespace ExtensionMethod

namespace ActionExtensions {

// Calls a copy, so the action may replace the field that holds it.
template <class Signature, class... Args>
void SafeInvoke(std::function<Signature> action, Args&&... args) {
  if (action) action(std::forward<Args>(args)...);
}

// The last argument is a callback. An action that is present must call it; without one it is called at once.
template <class Signature, class... Args>
void SafeCallbackInvoke(std::function<Signature> action, Args&&... args) {
  if (action) {
    action(std::forward<Args>(args)...);
  } else {
    SafeInvoke(Action(std::get<sizeof...(Args) - 1>(std::tie(args...))));
  }
}

}  // namespace ActionExtensions

namespace U {

bool SceneIs(std::string_view scene);
inline bool SceneNotIs(std::string_view scene) { return !SceneIs(scene); }
using ExtensionMethod::NotNullEmpty;
using ExtensionMethod::NullEmpty;

}  // namespace U

namespace Extensions::ColorExtensions {
inline Color SetAlpha(const Color& color, float alpha) { return color.WithAlpha(alpha); }
}  // namespace Extensions::ColorExtensions

namespace Extensions::RectExtensions {
inline Rect GetBounds(const Ref<SceneObject>& object) { return object->WorldRect(); }
// Rectangles that only touch do not overlap.
bool WorldSpaceOverlaps(const Ref<SceneObject>& a, const Ref<SceneObject>& b);
}  // namespace Extensions::RectExtensions

namespace Extensions::TransformExtensions {
using tidemates::DestroyChildren;
inline void DestroyGo(const Ref<SceneObject>& object) { Destroy(object); }
}  // namespace Extensions::TransformExtensions

namespace Kestrelle::Helpers {
std::string GetPlatform();
}  // namespace Kestrelle::Helpers

}  // namespace tidemates

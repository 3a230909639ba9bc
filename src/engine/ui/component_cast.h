// For the walks that ask every component what it is, in every frame, where `dynamic_cast` is too slow.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"

namespace tidemates {

// Like `dynamic_cast`, but works the answer out once for each class.
template <std::derived_from<Component> T>
T* ComponentCast(Component& component) {
  static auto& answers = *new std::unordered_map<const std::type_info*, bool>;
  const auto [answer, is_new] = answers.try_emplace(&typeid(component));
  if (is_new) answer->second = dynamic_cast<T*>(&component) != nullptr;
  return answer->second ? static_cast<T*>(&component) : nullptr;
}

}  // namespace tidemates

// The current scene: the objects at the top of the tree, replaced as a whole by loading another.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates::Scenes {

// Whether there is a resource "Scenes/" + `name`.
bool Exists(std::string_view name);

// At the end of this frame, destroys all that is not kept across scenes and creates the scene's objects. The latest
// request of a frame wins. A missing or faulty scene is logged, and the current one stays.
void Load(std::string name);
// The same at once; not from inside a frame.
void LoadNow(const std::string& name);
bool Loading();

// Empty and -1 before the first scene.
const std::string& ActiveName();
int ActiveIndex();

// Raised with the scene's name once its objects are created and enabled, before they start.
Event<const std::string&>& OnLoaded();

// `static const Scenes::StartupHook kHook(&Function);` runs the function once, before the first scene is created.
struct StartupHook {
  explicit StartupHook(void (*function)());
};

// The objects without a parent, kept ones included, in drawing order.
const std::vector<std::unique_ptr<SceneObject>>& Roots();

// The first active object with that name, or path of names.
Ref<SceneObject> Find(std::string_view path);

template <class T>
std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
  std::vector<Ref<T>> found;
  for (const auto& root : Roots()) {
    if (inactive == Inactive::Skip && !root->ActiveSelf()) continue;
    for (Ref<T>& match : root->GetComponentsInChildren<T>(inactive)) found.push_back(std::move(match));
  }
  return found;
}

template <class T>
Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
  for (const auto& root : Roots()) {
    if (inactive == Inactive::Skip && !root->ActiveSelf()) continue;
    if (Ref<T> found = root->GetComponentInChildren<T>(inactive)) return found;
  }
  return nullptr;
}

}  // namespace tidemates::Scenes

/*
 * Keeps the table of component classes and resolves the textual references that link objects to
 * one another. Classes enter the table through Register and are found again by name or by C++
 * type. References walk the object tree from an origin, or load another template. Changes to a
 * component's state are passed on to the World.
 */
#include "engine/scene/component.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/base/strings.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"

namespace tidemates {
namespace {

// The pointers in by_id lead into by_name, whose nodes stay put as a std::map grows. An entry must
// not be erased from one alone.
struct Registry {
  std::map<std::string, ComponentType, std::less<>> by_name;
  std::unordered_map<std::type_index, const ComponentType*> by_id;
};

// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
Registry& Types() {
  static Registry registry;
  return registry;
}

// Each scope's descendants are tried before the scope itself. Checking its own name lets the root
// be found, which is nobody's descendant.
SceneObject* Nearest(SceneObject& origin, const std::string& name) {
  for (SceneObject* scope = &origin; scope != nullptr; scope = scope->ParentPointer()) {
    if (const Ref<SceneObject> found = scope->FindDescendant(name)) return found.Get();
    if (scope->Name() == name) return scope;
  }
  return nullptr;
}

}  // namespace

bool ComponentType::Register(ComponentType type) {
  const auto [entry, added] = Types().by_name.try_emplace(type.name, type);
  if (!added) throw std::logic_error("two components are named " + type.name);
  Types().by_id[type.id] = &entry->second;
  return true;
}

const ComponentType* ComponentType::Find(std::string_view name) {
  const auto entry = Types().by_name.find(name);
  return entry != Types().by_name.end() ? &entry->second : nullptr;
}

const ComponentType* ComponentType::Find(const std::type_info& id) {
  const auto entry = Types().by_id.find(id);
  return entry != Types().by_id.end() ? entry->second : nullptr;
}

void Component::SetEnabled(bool enabled) {
  // The exchange yields the old value, so setting the same state again does nothing. Before the
  // component is attached there is no object to refresh.
  if (std::exchange(enabled_, enabled) != enabled && object_ != nullptr) World::Get().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // The qualified name is needed: the member of the same name hides the free function.
  if (object_->ActiveInHierarchy()) return tidemates::StartRoutine(this, std::move(routine), std::move(name));
  if (!dying_) Log::Warning("A routine cannot start on the inactive object {}", object_->FullPath());
  return {};
}

void DestroyComponent(const Ref<Component>& component) {
  if (component) World::Get().DestroyLater(*component);
}

SceneObject& ResolveReference(Tracked* origin, std::string_view reference) {
  // All after the "@" is one resource path, so its slashes are not split into steps.
  if (reference.starts_with('@')) return *LoadTemplate(Resources::Require(reference.substr(1), ResourceKind::Xml));

  auto* object = dynamic_cast<SceneObject*>(origin);
  bool first = true;
  for (const std::string& name : Split(reference, '/')) {
    if (object == nullptr) break;
    if (name == "..") {
      object = object->ParentPointer();
    } else if (name != ".") {
      // Only the first step may search outwards. In "../Title" the ".." uses that up, so Title
      // must lie below the parent.
      object = first ? Nearest(*object, name) : object->FindDescendant(name).Get();
    }
    first = false;
  }
  if (object == nullptr) throw DataError(fmt::format("there is no object \"{}\"", reference));
  return *object;
}

void ThrowMissingComponent(const SceneObject& object, const std::type_info& type) {
  const ComponentType* known = ComponentType::Find(type);
  throw DataError(
      fmt::format("{} has no {}", object.FullPath(), known ? known->name : "component of the field's type"));
}

}  // namespace tidemates

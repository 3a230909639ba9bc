// Behaviour attached to a scene object.
//
//   class Toast : public Component {
//    public:
//     static void Describe(Schema<Toast>& schema) { schema.Field("label", &Toast::label_).Required(); }
//    private:
//     void OnStarted() override { StartRoutine(CR_Show("Hello")); }
//     Ref<Label> label_;
//   };
//   REGISTER_COMPONENT(Toast);   // in toast.cpp
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/routines.h"
#include "engine/async/time.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/schema.h"
#include "engine/scene/scene_object.h"

namespace tidemates {

// What templates and cloning need to know of a component class.
struct ComponentType {
  std::string name;
  const std::type_info& id;
  std::unique_ptr<Component> (*make)();
  const TypeInfo& (*info)();

  static bool Register(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_info& id);
};

// Makes the class known to templates under its name. Goes in the class's source file and namespace.
#define REGISTER_COMPONENT(Class)                                                                                    \
  [[maybe_unused]] static const bool kRegistered##Class = ::tidemates::ComponentType::Register(                      \
      {#Class, typeid(Class), []() -> std::unique_ptr<::tidemates::Component> { return std::make_unique<Class>(); }, \
       &::tidemates::TypeOf<Class>})

class Component : public Tracked {
 public:
  // A subclass with fields or methods has its own, which begins with `schema.Base<Parent>()` if the parent has any.
  static void Describe(Schema<Component>&) {}

  // Not yet set in the constructor: begin in `OnCreated`.
  Ref<SceneObject> Object() const { return object_; }
  SceneObject& ObjectRef() const { return *object_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Between `OnEnabled` and `OnDisabled`.
  bool ActiveAndEnabled() const { return running_; }

  template <class T>
  Ref<T> GetComponent() const {
    return object_->GetComponent<T>();
  }
  template <class T>
  Ref<T> GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
  }
  template <class T>
  Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    return object_->GetComponentInChildren<T>(inactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    return object_->GetComponentsInChildren<T>(inactive);
  }

  // The routine ends when the object is deactivated or the component destroyed; on an inactive object it does not
  // start. For work that must outlast a deactivation, use `Spawn(this, ...)`; for a lambda, `Run([=] ...)`.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(std::string_view name) { StopRoutines(this, name); }
  void StopAllRoutines() { StopRoutines(this); }

  // Null for a class that is not registered.
  const ComponentType* Type() const { return ComponentType::Find(typeid(*this)); }
  // The `instance` that `TypeInfo` takes.
  void* Address() { return dynamic_cast<void*>(this); }

  // A clip has written declared fields directly. (Templates and cloning do so before `OnCreated`.)
  virtual void OnFieldsChanged() {}

 protected:
  // What any of these throws is logged, and the frame goes on.

  // Once, when the object is first active; the fields of the whole tree are set by then.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  // Once, before the first `Update`.
  virtual void OnStarted() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisabled() {}
  // Only after `OnCreated`. Handles to the tree that is being destroyed still work here.
  virtual void OnDestroyed() {}

  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;
  bool dying_ = false;
};

// Removes the component alone, at the end of the frame.
void DestroyComponent(const Ref<Component>& component);

// Copies the object of `original` and gives the copy's component.
template <std::derived_from<Component> T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<SceneObject>& parent = nullptr) {
  return Instantiate(original->Object(), parent)->template GetComponent<T>();
}

// Sets the active state of an object, or of a component's object, that a template may have left out.
inline void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
template <std::derived_from<Component> T>
void SetActive(const Ref<T>& component, bool active) {
  if (component) component->Object()->SetActive(active);
}

template <class T>
Ref<T> SceneObject::AddComponent() {
  auto component = std::make_unique<T>();
  Ref<T> added = component.get();
  Attach(std::move(component));
  return added;
}

template <class T>
Ref<T> SceneObject::GetOrAddComponent() {
  Ref<T> found = GetComponent<T>();
  return found ? found : AddComponent<T>();
}

template <class T>
Ref<T> SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return {match, component.get()};
  }
  return nullptr;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponents() const {
  std::vector<Ref<T>> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.emplace_back(match, component.get());
  }
  return found;
}

template <class T>
Ref<T> SceneObject::GetComponentInParent() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (Ref<T> found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
Ref<T> SceneObject::GetComponentInChildren(Inactive inactive) const {
  if (Ref<T> found = GetComponent<T>()) return found;
  for (const auto& child : children_) {
    if (inactive == Inactive::Skip && !child->active_self_) continue;
    if (Ref<T> found = child->GetComponentInChildren<T>(inactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(Inactive inactive) const {
  std::vector<Ref<T>> found;
  Collect(inactive, found);
  return found;
}

template <class T>
void SceneObject::Collect(Inactive inactive, std::vector<Ref<T>>& found) const {
  for (Ref<T>& match : GetComponents<T>()) found.push_back(std::move(match));
  for (const auto& child : children_) {
    if (inactive == Inactive::Include || child->active_self_) child->Collect(inactive, found);
  }
}

// The object that a template's reference means, seen from `origin`; throws `DataError`.
//   "." is `origin` and ".." its parent;
//   "Title" is the nearest object of that name, below `origin` or else below each of its ancestors in turn;
//   "Yes/Title" goes on below "Yes";
//   "@ui/Row" is another template.
SceneObject& ResolveReference(Tracked* origin, std::string_view reference);
[[noreturn]] void ThrowMissingComponent(const SceneObject& object, const std::type_info& type);

// A field that points at an object, or at a component of one. An empty text leaves it empty.
template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, const ReadContext& context) {
    value = nullptr;
    const std::string reference = codec::ReadText(json);
    if (reference.empty()) return;
    SceneObject& object = ResolveReference(context.origin, reference);
    if constexpr (std::same_as<T, SceneObject>) {
      value = &object;
    } else {
      value = object.GetComponent<T>();
      if (!value) ThrowMissingComponent(object, typeid(T));
    }
  }

  static void Remap(Ref<T>& value, const CloneMap& map) {
    const auto copy = map.find(dynamic_cast<const Tracked*>(value.Get()));
    if (copy != map.end()) value = Ref<T>(dynamic_cast<T*>(copy->second), copy->second);
  }
};

}  // namespace tidemates

#include "engine/scene/world.h"

#include <algorithm>

namespace tidemates {
namespace {

template <class Callback>
void Call(Component& component, Callback callback) {
  try {
    std::invoke(callback, component);
  } catch (...) {
    const ComponentType* type = component.Type();
    ReportUncaught(fmt::format("{} on {}", type ? type->name : "a component", component.ObjectRef().FullPath()),
                   std::current_exception());
  }
}

template <class T>
std::unique_ptr<T> Take(std::vector<std::unique_ptr<T>>& owners, const T& target) {
  const auto place = std::ranges::find(owners, &target, &std::unique_ptr<T>::get);
  std::unique_ptr<T> taken = std::move(*place);
  owners.erase(place);
  return taken;
}

}  // namespace

World& World::Get() {
  // Never destroyed: the process ends without running the game's teardown.
  static World& world = *new World;
  return world;
}

World::Objects& World::Siblings(const SceneObject& object) {
  if (object.parent_ != nullptr) return object.parent_->children_;
  return object.is_template_ ? templates_ : roots_;
}

SceneObject& World::Insert(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  object->parent_ = parent;
  object->Invalidate();
  MarkSceneChanged();
  return *Siblings(*object).emplace_back(std::move(object));
}

std::unique_ptr<SceneObject> World::Extract(SceneObject& object) {
  MarkSceneChanged();
  return Take(Siblings(object), object);
}

SceneObject& World::Create(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> created(new SceneObject(std::move(name)));
  created->is_template_ = parent != nullptr && parent->is_template_;
  SceneObject& object = Insert(std::move(created), parent);
  RefreshActive(object);
  return object;
}

SceneObject& World::CreateTemplateRoot(std::string name) {
  std::unique_ptr<SceneObject> created(new SceneObject(std::move(name)));
  created->is_template_ = true;
  return Insert(std::move(created), nullptr);
}

SceneObject& World::Clone(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = Insert(CopyTree(original), parent);
  copy.name_ += "(Clone)";
  RefreshActive(copy);
  return copy;
}

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original) {
  CloneMap map;
  std::vector<Component*> copies;
  auto root = CopyTree(original, map, copies);
  for (Component* copy : copies) copy->Type()->info().Remap(copy->Address(), map);
  return root;
}

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original, CloneMap& map,
                                             std::vector<Component*>& copies) {
  std::unique_ptr<SceneObject> object(new SceneObject(original.name_));
  object->layer_ = original.layer_;
  object->placement_ = original.placement_;
  object->active_self_ = original.active_self_;
  map[&original] = object.get();

  for (const auto& component : original.components_) {
    const ComponentType* type = component->Type();
    if (type == nullptr) throw DataError(original.FullPath() + " holds an unregistered component and cannot be copied");
    Component& copy = *object->components_.emplace_back(type->make());
    copy.object_ = object.get();
    copy.enabled_ = component->enabled_;
    type->info().Copy(component->Address(), copy.Address());
    map[component.get()] = &copy;
    copies.push_back(&copy);
  }
  for (const auto& child : original.children_) {
    object->children_.emplace_back(CopyTree(*child, map, copies))->parent_ = object.get();
  }
  return object;
}

void World::Attach(SceneObject& object, std::unique_ptr<Component> component) {
  component->object_ = &object;
  MarkSceneChanged();
  Refresh(*object.components_.emplace_back(std::move(component)));
}

void World::Move(SceneObject& object, SceneObject* parent) { Insert(Extract(object), parent); }

void World::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  root->persistent_ = true;
}

void World::RefreshActive(SceneObject& object) {
  Components changed;
  UpdateActiveFlags(object, changed);
  Refresh(changed);
}

void World::UpdateActiveFlags(SceneObject& object, Components& changed) {
  const bool active = object.active_self_ && !object.is_template_ && !object.dying_ &&
                      (object.parent_ == nullptr || object.parent_->active_in_hierarchy_);
  if (active == object.active_in_hierarchy_) return;
  object.active_in_hierarchy_ = active;
  MarkSceneChanged();
  for (const auto& component : object.components_) changed.emplace_back(component.get());
  for (const auto& child : object.children_) UpdateActiveFlags(*child, changed);
}

// All are created before any is enabled. Each callback may change the tree, so every step looks at it afresh.
void World::Refresh(const Components& components) {
  for (const Ref<Component>& component : components) {
    if (!component) continue;
    if (!component->object_->active_in_hierarchy_) StopRoutines(component.Get());
    if (component) CreateOnce(*component);
  }
  for (const Ref<Component>& component : components) {
    if (component) Refresh(*component);
  }
}

void World::CreateOnce(Component& component) {
  if (component.created_ || component.dying_ || !component.object_->active_in_hierarchy_) return;
  component.created_ = true;
  created_.emplace_back(&component);
  Call(component, &Component::OnCreated);
}

void World::Refresh(Component& component) {
  CreateOnce(component);
  const bool run = component.enabled_ && !component.dying_ && component.object_->active_in_hierarchy_;
  if (run == component.running_) return;
  component.running_ = run;
  MarkSceneChanged();
  if (run && !component.started_) to_start_.emplace_back(&component);
  Call(component, run ? &Component::OnEnabled : &Component::OnDisabled);
}

void World::DestroyLater(SceneObject& object, Seconds delay) {
  if (delay <= 0s) object.doomed_ = true;
  doomed_objects_.push_back({&object, Time::Now() + delay});
}

void World::DestroyLater(Component& component) { doomed_components_.emplace_back(&component); }

void World::DestroyNow(SceneObject& object) {
  if (object.dying_) return;
  Components components;
  MarkDying(object, components);
  Finish(components);
  Expire(object);
  destroyed_.push_back(Extract(object));
}

void World::DestroyNow(Component& component) {
  if (component.dying_) return;
  component.dying_ = true;
  Finish({&component});
  component.Expire();
  MarkSceneChanged();
  destroyed_.push_back(Take(component.object_->components_, component));
}

void World::MarkDying(SceneObject& object, Components& components) {
  object.dying_ = object.doomed_ = true;
  object.active_in_hierarchy_ = false;
  for (const auto& component : object.components_) {
    if (!std::exchange(component->dying_, true)) components.emplace_back(component.get());
  }
  for (const auto& child : object.children_) MarkDying(*child, components);
}

void World::Finish(const Components& components) {
  for (const Ref<Component>& component : components) {
    if (component) Refresh(*component);
  }
  for (const Ref<Component>& component : components) {
    if (component && component->created_) Call(*component, &Component::OnDestroyed);
    if (component) StopAllWork(component.Get());
  }
}

void World::Expire(SceneObject& object) {
  object.Expire();
  for (const auto& component : object.components_) component->Expire();
  for (const auto& child : object.children_) Expire(*child);
}

void World::ClearScene() {
  std::vector<Ref<SceneObject>> leaving;
  for (const auto& root : roots_) {
    if (!root->persistent_) leaving.emplace_back(root.get());
  }
  for (const Ref<SceneObject>& root : leaving) DestroyImmediate(root);
}

void World::Populate(const SceneObject& scene) {
  const auto copy = CopyTree(scene);
  Components components;
  for (auto& child : copy->children_) UpdateActiveFlags(Insert(std::move(child), nullptr), components);
  Refresh(components);
}

void World::StartPending() {
  while (!to_start_.empty()) {
    for (const Ref<Component>& component : std::exchange(to_start_, {})) {
      if (!component || !component->running_ || component->started_) continue;
      component->started_ = true;
      Call(*component, &Component::OnStarted);
    }
  }
}

void World::DestroyDoomed() {
  // Destroying one thing may doom another.
  for (bool again = true; again;) {
    again = false;
    for (const Ref<Component>& component : std::exchange(doomed_components_, {})) {
      if (component) DestroyNow(*component);
      again = true;
    }
    for (const Doom& doom : std::exchange(doomed_objects_, {})) {
      if (!doom.object) continue;
      if (doom.time > Time::Now()) {
        doomed_objects_.push_back(doom);
      } else {
        DestroyNow(*doom.object);
        again = true;
      }
    }
  }
}

void World::FreeDestroyed() {
  if (destroyed_.empty()) return;
  std::erase_if(created_, [](const Ref<Component>& component) { return !component; });
  std::exchange(destroyed_, {});
}

void World::ForRunning(void (Component::*step)()) {
  // By index: the list grows while it is walked.
  for (std::size_t i = 0; i < created_.size(); ++i) {
    Component* component = created_[i].Get();
    if (component != nullptr && component->running_ && component->started_) Call(*component, step);
  }
}

void World::ForActive(const std::function<void(Component&)>& notify) {
  for (const Ref<Component>& component : Components(created_)) {
    if (component && component->object_->active_in_hierarchy_) Call(*component, notify);
  }
}

void World::NotifyPause(bool paused) {
  ForActive([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::NotifyFocus(bool focused) {
  ForActive([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void World::NotifyQuit() {
  ForActive([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace tidemates

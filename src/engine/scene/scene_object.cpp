/*
 * Implements the tree operations of scene objects: creating, moving, ordering, searching, cloning
 * and destroying. The work on ownership and active state goes to the World, while the checks on
 * templates and cycles are made here first. Changes of layer or sibling order raise a shared
 * revision number, by which others can tell that the scene has changed.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "engine/scene/world.h"

namespace tidemates {
namespace {

// Starts at 1, so a remembered revision of 0 counts as out of date.
std::uint64_t scene_revision = 1;

// The parent that a caller named: none, or one that must still exist.
SceneObject* LiveParent(const Ref<SceneObject>& parent) {
  // A null parent passes through as null; only a template is refused.
  if (parent && parent->IsTemplate()) throw DataError(parent->FullPath() + " is a template and takes no live child");
  return parent.Get();
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
  return &World::Get().Create(std::move(name), LiveParent(parent));
}

std::string SceneObject::FullPath() const { return parent_ != nullptr ? parent_->FullPath() + "/" + name_ : name_; }

void SceneObject::SetLayer(std::string layer) {
  layer_ = std::move(layer);
  MarkSceneChanged();
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(active_self_, active) != active) World::Get().RefreshActive(*this);
}

void SceneObject::SetParent(const Ref<SceneObject>& parent, Keep keep) {
  if (dying_) return;
  if (is_template_) throw DataError(FullPath() + " is a template and cannot be moved");
  // IsWithin counts the object itself, so this also stops an object from becoming its own parent.
  if (parent && parent->IsWithin(*this)) throw DataError(FullPath() + " cannot be put inside itself");

  // Taken before the move, while the old parent still determines them.
  const Affine world = LocalToWorld();
  const Vec2 size = Size();
  World::Get().Move(*this, LiveParent(parent));
  if (keep == Keep::ScreenPlace) {
    const Affine local = parent ? parent->LocalToWorld().Inverse() * world : world;
    // A mirrored object stays mirrored along the axis that it was.
    const Vec2 x_axis = placement_.scale.x < 0 ? -local.x : local.x;
    // Flipping the axis first keeps a mirror in the scale rather than the angle. With a negative x
    // scale, a local x axis of (-2, 0) becomes (2, 0): the angle is 0 and the x scale below comes
    // out as -2. Unflipped, the angle would be 180.
    SetRotation(std::atan2(x_axis.y, x_axis.x) * 180 / std::numbers::pi_v<float>);
    // With the new rotation undone, the diagonal holds the scales. A skew, as from an unevenly
    // scaled and turned parent, cannot be kept and is dropped.
    const Affine unturned = Affine::From({}, -Rotation(), {1, 1}) * local;
    SetScale({unturned.x.x, unturned.y.y});
    SetSize(size);
    SetLocalPosition(local.origin);
  }
  // Needed for either kind of move, as the new parent may differ from the old in being active.
  World::Get().RefreshActive(*this);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ != nullptr && parent_->IsWithin(ancestor));
}

Ref<SceneObject> SceneObject::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
  std::vector<Ref<SceneObject>> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.emplace_back(child.get());
  return children;
}

int SceneObject::SiblingIndex() const {
  const World::Objects& siblings = World::Get().Siblings(*this);
  return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (dying_) return;
  World::Objects& siblings = World::Get().Siblings(*this);
  const auto from = siblings.begin() + SiblingIndex();
  // Out-of-range indices go to the nearest end: among four siblings, 99 means 3 and -1 means 0.
  const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  // The siblings in between shift by one and keep their order. In A B C D, moving B to 3 gives A C
  // D B; moving D to 1 gives A D B C.
  if (from < to) std::rotate(from, from + 1, to + 1);
  if (to < from) std::rotate(to, from, from + 1);
  if (to != from) MarkSceneChanged();
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  for (const auto& child : children_) {
    if (child->name_ != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return child.get();
    // A failed search below one child goes on to the next of the same name, so "A/B" is found even
    // if only the second A has a B.
    if (Ref<SceneObject> found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view name) const {
  // Goes level by level, so a nearer object wins over a deeper one of the same name; among equals,
  // the earlier in sibling order. The object itself is never a match.
  for (std::deque<const SceneObject*> open{this}; !open.empty(); open.pop_front()) {
    for (const auto& child : open.front()->children_) {
      if (child->name_ == name) return child.get();
      open.push_back(child.get());
    }
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) { World::Get().Attach(*this, std::move(component)); }

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<SceneObject>& parent) {
  // The original may be a template, but the parent may not. The original must not be null.
  return &World::Get().Clone(*original, LiveParent(parent));
}

void Destroy(const Ref<SceneObject>& object, Seconds delay) {
  // Null handles and templates are passed over silently.
  if (object && !object->IsTemplate()) World::Get().DestroyLater(*object, delay);
}

void DestroyImmediate(const Ref<SceneObject>& object) {
  if (object && !object->IsTemplate()) World::Get().DestroyNow(*object);
}

void DestroyChildren(const Ref<SceneObject>& parent) {
  // Children returns its own list of handles, so the loop does not depend on the parent's list
  // staying unchanged.
  for (const Ref<SceneObject>& child : parent->Children()) Destroy(child);
}

void KeepAcrossScenes(const Ref<SceneObject>& object) { World::Get().KeepAcrossScenes(*object); }

std::uint64_t SceneRevision() { return scene_revision; }

void MarkSceneChanged() { ++scene_revision; }

}  // namespace tidemates

// The rectangle of a `SceneObject`, worked out when it is asked for.
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace tidemates {
namespace {

template <class Value>
Placement With(Placement placement, Value Placement::* member, Value value) {
  placement.*member = value;
  return placement;
}

}  // namespace

void SceneObject::SetPlacement(const Placement& placement) {
  if (placement == placement_) return;
  placement_ = placement;
  Invalidate();
  if (active_in_hierarchy_) MarkSceneChanged();
}

void SceneObject::SetAnchors(Vec2 min, Vec2 max) {
  SetPlacement(With(With(placement_, &Placement::anchor_min, min), &Placement::anchor_max, max));
}

void SceneObject::SetPivot(Vec2 pivot) { SetPlacement(With(placement_, &Placement::pivot, pivot)); }

void SceneObject::SetAnchoredPosition(Vec2 position) {
  SetPlacement(With(placement_, &Placement::anchored_position, position));
}

void SceneObject::SetSizeDelta(Vec2 size) { SetPlacement(With(placement_, &Placement::size_delta, size)); }

void SceneObject::SetScale(Vec2 scale) { SetPlacement(With(placement_, &Placement::scale, scale)); }

void SceneObject::SetRotation(float degrees) { SetPlacement(With(placement_, &Placement::rotation, degrees)); }

Vec2 SceneObject::OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }

Vec2 SceneObject::OffsetMax() const { return OffsetMin() + SizeDelta(); }

void SceneObject::SetOffsets(Vec2 min, Vec2 max) {
  Placement placement = placement_;
  placement.size_delta = max - min;
  placement.anchored_position = min + placement.size_delta * Pivot();
  SetPlacement(placement);
}

void SceneObject::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetOffsets({}, {});
}

void SceneObject::SetSize(Vec2 size) { SetSizeDelta(size - ParentRect().Size() * (AnchorMax() - AnchorMin())); }

const Rect& SceneObject::LocalRect() const {
  if (stale_) Resolve();
  return rect_;
}

const Affine& SceneObject::LocalToWorld() const {
  if (stale_) Resolve();
  return to_world_;
}

Vec2 SceneObject::LocalPosition() const { return AnchorPoint() + AnchoredPosition(); }

void SceneObject::SetLocalPosition(Vec2 position) { SetAnchoredPosition(position - AnchorPoint()); }

void SceneObject::SetWorldPosition(Vec2 position) {
  SetLocalPosition(parent_ != nullptr ? parent_->ToLocal(position) : position);
}

std::array<Vec2, 4> SceneObject::WorldCorners() const {
  const Rect& rect = LocalRect();
  return {ToWorld(rect.min), ToWorld({rect.min.x, rect.max.y}), ToWorld(rect.max), ToWorld({rect.max.x, rect.min.y})};
}

Rect SceneObject::ParentRect() const { return parent_ != nullptr ? parent_->LocalRect() : Rect{}; }

// Where the anchored position is measured from, in the parent's space.
Vec2 SceneObject::AnchorPoint() const {
  const Rect parent = ParentRect();
  return parent.min + parent.Size() * glm::mix(AnchorMin(), AnchorMax(), Pivot());
}

void SceneObject::Invalidate() {
  if (std::exchange(stale_, true)) return;
  for (const auto& child : children_) child->Invalidate();
}

void SceneObject::Resolve() const {
  const Vec2 size = ParentRect().Size() * (AnchorMax() - AnchorMin()) + SizeDelta();
  rect_.min = -size * Pivot();
  rect_.max = rect_.min + size;
  const Affine local = Affine::From(LocalPosition(), Rotation(), Scale());
  to_world_ = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
  stale_ = false;
}

}  // namespace tidemates

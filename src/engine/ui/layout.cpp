/*
 * Runs layout passes over the scene. Enabled controllers enter one shared list; a pass picks the
 * outermost of their objects, those whose parent has no enabled group, and walks down from each
 * through its groups, widths before heights. Passes repeat until the scene revision stands still,
 * up to a fixed limit. The frame hook skips the work while the revision equals the one that the
 * last layout left, so a setter that affects layout has to call `MarkSceneChanged` to be noticed.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <set>

#include "engine/scene/frame.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_groups.h"

namespace tidemates {

REGISTER_COMPONENT(LayoutElement);
REGISTER_COMPONENT(ContentSizeFitter);
REGISTER_COMPONENT(AspectFitter);

namespace {

// In the order of enabling, which says nothing of the tree; `LayOutWithin` does the sorting by
// depth.
std::vector<Ref<LayoutController>> enabled_controllers;
// The scene revision that the last frame's layout left.
std::uint64_t laid_out = 0;

template <class T>
T* FindEnabled(const SceneObject& object) {
  for (const auto& component : object.OwnedComponents()) {
    if (!component->Enabled()) continue;
    if (auto* match = ComponentCast<T>(*component)) return match;
  }
  return nullptr;
}

// Goes on below groups only: whatever lies below another object is laid out as a root of its own.
void Arrange(SceneObject& object, Axis axis) {
  LayoutController* group = nullptr;
  for (const auto& component : object.OwnedComponents()) {
    auto* controller = component->ActiveAndEnabled() ? ComponentCast<LayoutController>(*component) : nullptr;
    if (controller == nullptr) continue;
    // The fitters all run before the group, wherever it stands among the components, because the
    // group shares out the size that they set.
    controller->FitSelf(axis);
    if (ComponentCast<LayoutGroup>(*controller)) group = controller;
  }
  if (group == nullptr) return;

  group->PlaceChildren(axis);
  for (const auto& child : object.OwnedChildren()) {
    if (child->ActiveSelf()) Arrange(*child, axis);
  }
}

int Depth(const SceneObject& object) { return object.ParentPointer() ? Depth(*object.ParentPointer()) + 1 : 0; }

// Outer roots come first, since the inner ones may stretch with them.
void LayOutWithin(const SceneObject* top) {
  // An object with several controllers enters once, since its pairs are equal.
  std::set<std::pair<int, SceneObject*>> roots;
  for (const Ref<LayoutController>& controller : enabled_controllers) {
    SceneObject* object = &controller->ObjectRef();
    if (top && object != top && !object->IsWithin(*top)) continue;
    // `top` counts as parentless, so it is a root even inside a group, and that group is not run.
    // Other objects below a group are left out here, as `Arrange` reaches them through it.
    const SceneObject* parent = object == top ? nullptr : object->ParentPointer();
    if (!parent || !FindEnabled<LayoutGroup>(*parent)) roots.emplace(Depth(*object), object);
  }
  for (const auto& [depth, object] : roots) {
    Arrange(*object, Axis::Horizontal);
    Arrange(*object, Axis::Vertical);
  }
}

// A size found in one pass can matter to an object that the pass had already left, so it runs until nothing moves.
// The limit is for layouts that never settle.
void Settle(const SceneObject* top) {
  constexpr int kMostPasses = 3;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const std::uint64_t before = SceneRevision();
    LayOutWithin(top);
    // Relies on `SetLength` and `Place` returning early when they have nothing new to set; a write
    // of the same value could keep the passes going up to the limit.
    if (SceneRevision() == before) return;
  }
}

void Rebuild(const SceneObject* top) {
  // `Place` skips a child whose place is the same as last time, so the places are forgotten first
  // to have every child written again.
  for (const Ref<LayoutController>& controller : enabled_controllers) {
    const SceneObject& object = controller->ObjectRef();
    if (!top || &object == top || object.IsWithin(*top)) controller->ForgetPlaces();
  }
  Settle(top);
}

void LayOutChangedScene() {
  if (laid_out == SceneRevision()) return;
  Settle(nullptr);
  // Read again after settling, because the layout's own changes raise the revision; the earlier
  // value would bring another layout next frame.
  laid_out = SceneRevision();
}

const FrameHook kLayoutHook(FramePhase::Layout, &LayOutChangedScene);

void SetLength(SceneObject& object, Axis axis, float length) {
  // Sizes come back from the anchors with a rounding error, which must not count as a change.
  constexpr float kTolerance = 0.01f;
  Vec2 size = object.Size();
  if (std::abs(Along(size, axis) - length) < kTolerance) return;
  Along(size, axis) = length;
  object.SetSize(size);
}

}  // namespace

void ForceRebuildLayout(const Ref<SceneObject>& root) {
  if (root) Rebuild(root.Get());
}

void ForceRebuildLayout() { Rebuild(nullptr); }

void UpdateLayout(const Ref<SceneObject>& root) {
  // Leaves `laid_out` as it was: only the part below `root` has been settled, and the frame's
  // layout still has to see to the rest.
  if (root && laid_out != SceneRevision()) Settle(root.Get());
}

LayoutSize MeasureLayout(const SceneObject& object, Axis axis) {
  LayoutSize size;
  if (const auto* group = FindEnabled<LayoutGroup>(object)) {
    size = group->Measure(axis);
  } else if (auto* graphic = FindEnabled<Graphic>(object)) {
    // The preferred height is asked for the width that the object has now, so the width must be
    // set first.
    size.preferred = axis == Axis::Horizontal ? graphic->PreferredWidth() : graphic->PreferredHeight(object.Size().x);
  }
  if (const auto* element = FindEnabled<LayoutElement>(object)) {
    // Negative means unset, so 0 is a real override, and each part is overridden by itself.
    if (element->Min(axis) >= 0) size.min = element->Min(axis);
    if (element->Preferred(axis) >= 0) size.preferred = element->Preferred(axis);
    if (element->Flexible(axis) >= 0) size.flexible = element->Flexible(axis);
  }
  // An element that only raises the minimum lifts the preferred size with it: a minimum of 120
  // over a preferred 100 gives 120 for both.
  size.preferred = std::max(size.preferred, size.min);
  return size;
}

void LayoutController::OnEnabled() {
  enabled_controllers.emplace_back(this);
  // The children may have been moved while the group was off, so the next layout sets them all.
  ForgetPlaces();
  MarkSceneChanged();
}

void LayoutController::OnDisabled() {
  // Takes the chance to drop references that have become empty as well.
  std::erase_if(enabled_controllers, [this](const Ref<LayoutController>& other) { return !other || other == this; });
  MarkSceneChanged();
}

void LayoutElement::Describe(Schema<LayoutElement>& schema) {
  schema.Field("ignoreLayout", &LayoutElement::ignoreLayout_);
  schema.Field("minWidth", &LayoutElement::width_, &LayoutSize::min);
  schema.Field("preferredWidth", &LayoutElement::width_, &LayoutSize::preferred);
  schema.Field("flexibleWidth", &LayoutElement::width_, &LayoutSize::flexible);
  schema.Field("minHeight", &LayoutElement::height_, &LayoutSize::min);
  schema.Field("preferredHeight", &LayoutElement::height_, &LayoutSize::preferred);
  schema.Field("flexibleHeight", &LayoutElement::height_, &LayoutSize::flexible);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  ignoreLayout_ = ignore;
  MarkSceneChanged();
}

// `part` picks the minimum, preferred or flexible member, so one setter serves all six values.
void LayoutElement::Set(Axis axis, float LayoutSize::* part, float value) {
  (axis == Axis::Horizontal ? width_ : height_).*part = value;
  MarkSceneChanged();
}

void ContentSizeFitter::Describe(Schema<ContentSizeFitter>& schema) {
  schema.Field("horizontal", &ContentSizeFitter::horizontal_);
  schema.Field("vertical", &ContentSizeFitter::vertical_);
}

void ContentSizeFitter::SetFit(Axis axis, FitMode mode) {
  (axis == Axis::Horizontal ? horizontal_ : vertical_) = mode;
  MarkSceneChanged();
}

// Can run more than once in a pass: from `Arrange`, and earlier from a parent group that measures
// its children by their own length.
void ContentSizeFitter::FitSelf(Axis axis) {
  const FitMode mode = axis == Axis::Horizontal ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) return;
  const LayoutSize wanted = MeasureLayout(ObjectRef(), axis);
  SetLength(ObjectRef(), axis, mode == FitMode::Min ? wanted.min : wanted.preferred);
}

void AspectFitter::Describe(Schema<AspectFitter>& schema) {
  schema.Field("mode", &AspectFitter::mode_);
  schema.Field("ratio", &AspectFitter::ratio_);
}

void AspectFitter::SetRatio(float ratio) {
  ratio_ = ratio;
  MarkSceneChanged();
}

void AspectFitter::FitSelf(Axis axis) {
  SceneObject& object = ObjectRef();
  // Written this way round to turn away NaN too, besides the zero that would break the divisions
  // below.
  if (!(ratio_ > 0)) return;
  switch (mode_) {
    case AspectMode::WidthControlsHeight:
      // Waits for the vertical half of the pass, when the width has been settled.
      if (axis == Axis::Vertical) SetLength(object, axis, object.Size().x / ratio_);
      break;
    case AspectMode::HeightControlsWidth:
      if (axis == Axis::Horizontal) SetLength(object, axis, object.Size().y * ratio_);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      if (!object.ParentPointer()) break;
      const Vec2 room = object.ParentPointer()->Size();
      // In a parent of 400 by 300 with a ratio of 2, fitting takes min(400, 600) = 400 and so 400
      // by 200; enveloping takes 600 by 300.
      const float width = mode_ == AspectMode::FitInParent ? std::min(room.x, room.y * ratio_)  //
                                                           : std::max(room.x, room.y * ratio_);
      SetLength(object, axis, axis == Axis::Horizontal ? width : width / ratio_);
      break;
    }
  }
}

}  // namespace tidemates

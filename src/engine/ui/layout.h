// Automatic layout. Once a frame, after the late updates, groups place their children and fitters size their objects:
// all widths first, then all heights, so that text can wrap.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/layout_math.h"

namespace tidemates {

enum class Axis { Horizontal, Vertical };
ENUM_NAMES(Axis, Horizontal, Vertical)

inline float& Along(Vec2& vector, Axis axis) { return axis == Axis::Horizontal ? vector.x : vector.y; }
inline float Along(const Vec2& vector, Axis axis) { return axis == Axis::Horizontal ? vector.x : vector.y; }

// Lays out `root` and all below it now, for code that needs the sizes before the frame ends.
void ForceRebuildLayout(const Ref<SceneObject>& root);
// The same for every object.
void ForceRebuildLayout();

// Like `ForceRebuildLayout`, but leaves alone children that were moved from a place that has not changed, and costs
// nothing while the scene stands still.
void UpdateLayout(const Ref<SceneObject>& root);

// What `object` asks for: its `LayoutElement`'s values, and for the rest its group's, or else its graphic's.
LayoutSize MeasureLayout(const SceneObject& object, Axis axis);

// The base of groups and fitters.
class LayoutController : public Component {
 public:
  // A fitter sizes its own object, which has to happen before a group places that object's children.
  virtual void FitSelf(Axis) {}
  virtual void PlaceChildren(Axis) {}
  // Makes the next layout set every child again, even one whose place has not changed.
  virtual void ForgetPlaces() {}

  void OnFieldsChanged() override { MarkSceneChanged(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

// Overrides what its object asks of a group or a fitter, or takes the object out of its parent's layout.
class LayoutElement final : public Component {
 public:
  static constexpr float kUnset = -1;

  static void Describe(Schema<LayoutElement>& schema);

  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);

  // Each may be `kUnset`.
  float Min(Axis axis) const { return Sizes(axis).min; }
  float Preferred(Axis axis) const { return Sizes(axis).preferred; }
  float Flexible(Axis axis) const { return Sizes(axis).flexible; }
  void SetMin(Axis axis, float size) { Set(axis, &LayoutSize::min, size); }
  void SetPreferred(Axis axis, float size) { Set(axis, &LayoutSize::preferred, size); }
  void SetFlexible(Axis axis, float share) { Set(axis, &LayoutSize::flexible, share); }

  void OnFieldsChanged() override { MarkSceneChanged(); }

 private:
  void OnEnabled() override { MarkSceneChanged(); }
  void OnDisabled() override { MarkSceneChanged(); }

  const LayoutSize& Sizes(Axis axis) const { return axis == Axis::Horizontal ? width_ : height_; }
  void Set(Axis axis, float LayoutSize::* part, float value);

  bool ignoreLayout_ = false;
  LayoutSize width_{kUnset, kUnset, kUnset};
  LayoutSize height_{kUnset, kUnset, kUnset};
};

enum class FitMode { Unconstrained, Min, Preferred };
ENUM_NAMES(FitMode, Unconstrained, Min, Preferred)

// Gives its object the size that its group, text or picture asks for.
class ContentSizeFitter final : public LayoutController {
 public:
  static void Describe(Schema<ContentSizeFitter>& schema);

  void SetFit(Axis axis, FitMode mode);
  void FitSelf(Axis axis) override;

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

enum class AspectMode { WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
ENUM_NAMES(AspectMode, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent)

// Keeps its object at one shape. `EnvelopeParent` covers the parent, as a background should.
class AspectFitter final : public LayoutController {
 public:
  static void Describe(Schema<AspectFitter>& schema);

  // Width over height.
  float Ratio() const { return ratio_; }
  void SetRatio(float ratio);
  void FitSelf(Axis axis) override;

 private:
  AspectMode mode_ = AspectMode::FitInParent;
  float ratio_ = 1;
};

}  // namespace tidemates

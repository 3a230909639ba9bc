// Widgets that fit a layout to the screen: to its safe area, or to its class of shape.
#pragma once

#include "core/app/app.h"
#include "engine/scene/component.h"

namespace tidemates {

// Anchors its object to the safe area. Above a tall bottom bar it is lifted by a further quarter of that bar.
class SafeAreaPadding : public Component {
 public:
  // In pixels from the bottom-left corner.
  void Refresh(float x, float y, float width, float height);

 private:
  void OnEnabled() override;
  void FixedUpdate() override;
  void Apply(const Rect& area);

  Rect safeArea_;
};

// Deactivates some objects on one shape of screen.
class AspectRatioHide : public Component {
 public:
  static void Describe(Schema<AspectRatioHide>& schema);

 private:
  void OnEnabled() override;

  AspectRatio aspectRatio_ = AspectRatio::iPad_34;
  std::vector<Ref<SceneObject>> hideList_;
};

// Gives `dst` the place of `src` on one shape of screen, when asked to.
class AspectRatioSelector : public Component {
 public:
  static void Describe(Schema<AspectRatioSelector>& schema);

  void Apply();

 private:
  AspectRatio aspectRatio_ = AspectRatio::fullHD_916;
  Ref<SceneObject> dst_;
  Ref<SceneObject> src_;
  bool includeScale_ = false;
};

// Puts `src` at a fixed height on one shape of screen.
class RectUtil : public Component {
 public:
  static void Describe(Schema<RectUtil>& schema);

 private:
  void OnStarted() override;
  void LateUpdate() override;
  bool Place();

  AspectRatio aspectRatio_ = AspectRatio::None;
  Ref<SceneObject> src_;
  bool runInUpdate_ = false;
  float offsetY_ = -195;
};

}  // namespace tidemates

// Widgets that keep an object turning, pulsing or following another for as long as it shows.
#pragma once

#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

class Camera;
class Graphic;
class ScrollView;

class ConstantRotator : public Component {
 public:
  static void Describe(Schema<ConstantRotator>& schema);

 private:
  void Update() override;

  float rotationSpeed_ = 30;  // degrees a second
  // x, y and z. The scene is flat, so only the turn about z shows.
  std::vector<float> rotationAxis_{0, 0, 1};
};

// Whole turns: evenly, or with `pulseRotation` eased and with a rest after each.
class UIRotate : public Component {
 public:
  static void Describe(Schema<UIRotate>& schema);

 private:
  void OnCreated() override;

  Seconds rotationDuration_ = 1s;
  bool pulseRotation_ = true;
};

// Turns its object about the vertical axis towards a camera. In the flat scene that shows as a narrowing.
class UtilFaceCamera : public Component {
 public:
  static void Describe(Schema<UtilFaceCamera>& schema);

 private:
  void OnCreated() override { width_scale_ = Object()->Scale().x; }
  void LateUpdate() override;

  Ref<Camera> lookCamera_;
  // How far in front of the scene the camera counts as standing, in world units.
  float distance_ = 1000;
  float width_scale_ = 1;
};

// Moves by a fraction of what `root` has moved from `zero`.
class Parallax : public Component {
 public:
  static void Describe(Schema<Parallax>& schema);

  void SetRoot(const Ref<SceneObject>& root) { root_ = root; }

 private:
  void FixedUpdate() override;

  Ref<SceneObject> root_;
  Vec2 scale_;
  Vec2 offset_;
  Vec2 zero_;
};

// Moves from height `minMaxPosition.x` to `.y` while a list scrolls through its first `minMaxContentPos.y` units.
class ScrollParallax : public Component {
 public:
  static void Describe(Schema<ScrollParallax>& schema);

 private:
  void OnStarted() override;

  Vec2 minMaxPosition_;
  Vec2 minMaxContentPos_{0, 1};
  Ref<SceneObject> contentToFollow_;
  Ref<ScrollView> scrollView_;
};

// Fades a graphic along a curve and back, `duration` each way.
class OpacityFluctuator : public Component {
 public:
  static void Describe(Schema<OpacityFluctuator>& schema);

 private:
  void OnCreated() override;
  void Update() override;

  // Left out, it is the first on or below this object.
  Ref<Graphic> graphic_;
  Curve opacityCurve_;
  Seconds duration_ = 2s;
  Seconds elapsedTime_{};
};

}  // namespace tidemates

// Widgets that show one page or card at a time.
#pragma once

#include "engine/anim/ease.h"
#include "engine/ui/bound_event.h"

namespace tidemates {

class CanvasGroup;

// Keeps exactly one child active.
class IsolateChildObject : public Component {
 public:
  static void Describe(Schema<IsolateChildObject>& schema);

  // An index outside the children leaves none active.
  void SetActiveChild(int index);

  // Followed every frame, and kept within the children.
  int targetChildIndex = 0;

 private:
  void OnStarted() override { SetActiveChild(targetChildIndex); }
  void Update() override;

  int currentChildIndex_ = 0;
};

// Fades in and out.
class UIContentCard : public Component {
 public:
  static void Describe(Schema<UIContentCard>& schema);

  void Show() { Fade(1, 0.25s, Ease::OutQuart); }
  void Hide() { Fade(0, 0.1s, Ease::InSine); }

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void Fade(float alpha, Seconds duration, Ease ease);

  bool autoShow_ = false;
  // Left out, it is the one on this object.
  Ref<CanvasGroup> canvasGroup_;
};

// The page of a tab. It begins deselected.
class UITabContent : public Component {
 public:
  static void Describe(Schema<UITabContent>& schema);

  void Select() { Selected.Raise(); }
  void Deselect() { Deselected.Raise(); }

  BoundEvent<> Selected;
  BoundEvent<> Deselected;

 private:
  void OnCreated() override { Deselect(); }
};

// Slides a tab's page in when it is selected, and hides it when it is not.
class UITabContentAnimator : public Component {
 public:
  static void Describe(Schema<UITabContentAnimator>& schema);

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnSelected();
  void OnDeselected() { SetShown(false); }
  void SetShown(bool shown);

  // Left out, these two are the ones on this object.
  Ref<CanvasGroup> canvasGroup_;
  Ref<UITabContent> contentTab_;
  Curve enterCurve_ = Ease::OutCubic;
  Vec2 enterDisplacement_;
  Seconds enterDuration_ = 0.25s;
};

}  // namespace tidemates

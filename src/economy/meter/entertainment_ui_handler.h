// The entertainment meter of the story screen: an eye that fills in seven stages with the points of the running
// episode. The story waits while it fills, and while the hint after the first point is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class Animator;
class Canvas;
class CollectingCoin;
class HWeye;

class EntertainmentUIHandler : public Component {
 public:
  // Empty outside the story scene.
  static inline Ref<EntertainmentUIHandler> instance;

  static void Describe(Schema<EntertainmentUIHandler>& schema);

  // A value of 0 counts as 1. `on_complete` runs once the points are shown, unless a later call replaces it.
  void Command_Affinity(std::string_view name, int value, bool force_show, Action on_complete);
  // Also moves the audience's affinity, saves and reports.
  void AddEntertainmentPoints(int points);
  void SetEntertainmentPoints(int points);
  int GetEntertainmentPoints() const { return entertainmentPoints_; }
  // The story's alert has closed: runs the waiting completion a moment later.
  void CompleteActions();

  bool IsVisible() const { return isVisible_; }
  void SlideIn();
  void SlideOut();

  // The second eye, which warns of an eviction.

  // Reads the step from which it shows.
  void LoadVarsETData();
  void ShowRedEye();
  void ChangeGreeEyeForEP12(bool normal_eye);

  // Hints, in the story's alert. Each callback runs when that closes, or at once in a scene without one.

  void ShowETPopup();
  void ShowEp12PopupInfo(Action callback);
  void ShowEntertainmentMissed(Action callback);
  void ShowETResetStep();
  void DismissETInfo();

  void TestEntertainmentFeature() { AddEntertainmentPoints(1); }
  void ShowETInfo() {}
  void CompleteAnim() { Log::Info("complete anim"); }

 private:
  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override { KillTweens(mainPanel_); }

  void RecordAudienceAffinity(int points);
  void UpdateLayerFillsBasedOnPoints(bool with_animation);
  Routine ShowAnimation(bool with_animation, std::string_view state);
  void PlayOnEyes(std::string_view state, float normalized_time);
  Routine PerformTweenAction();
  void ShowFinalLayer();
  bool IsFirstPointHintDue() const;
  void RunPendingCompletion();
  void DisableAnimators();
  void RaiseDialogPlayer();
  void LowerDialogPlayer();

  // This object when left out.
  Ref<SceneObject> mainPanel_;
  Seconds slideDuration_ = 0.5s;
  Ease slideEase_ = Ease::OutExpo;
  // The editions in whose books the meter comes in unasked; in the others it waits for a point. All when empty.
  std::vector<std::string> editions_;
  Ref<Animator> eyeTravelAnim_;
  // Drawn above the meter while points are shown.
  Ref<SceneObject> dialogPlayer_;
  Ref<SceneObject> eyeParticleSystem_;
  Ref<SceneObject> etHudParticleObject_;
  Ref<Animator> eyeAnimationInstance_;
  Ref<Animator> greenEyeAnimationInstance_;
  Ref<SceneObject> greenEyeObject_;
  Ref<CollectingCoin> coinAnimInstance_;
  Ref<HWeye> etInfoPopup_;
  Ref<SceneObject> etPanel_;
  int audienceAffinity_ = 0;

  int entertainmentPoints_ = 0;
  // Since the first-point hint was last scheduled.
  bool entertainmentPointsUpdated_ = false;
  Action onCompleteAction_;
  // -1 for none.
  float redEyeStep_ = -1;
  // The second eye has taken over.
  bool istriggeered_ = false;

  bool isVisible_ = false;
  Vec2 onScreenPosition_{};
  Vec2 offScreenPosition_{};
  Ref<Canvas> dialogPlayerCanvas_;
  Tween currentSequence_;
  Tween coinReactionTween_;
  RoutineHandle showing_;
  RoutineHandle resting_;
};

}  // namespace tidemates

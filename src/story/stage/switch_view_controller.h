// Switches the stage between the full view and a close view of whoever speaks. It lies on the story player's object.
#pragma once

#include <vector>

#include "engine/base/enums.h"
#include "story/stage/switch_view_transition.h"

namespace tidemates {

class Image;
class NarrativeCanvas;

enum class SwitchViewStatus { CLOSE, BODY };
ENUM_NAMES(SwitchViewStatus, CLOSE, BODY)

class SwitchViewController : public Component {
 public:
  using SwitchViewStatus = tidemates::SwitchViewStatus;

  static void Describe(Schema<SwitchViewController>& schema);

  // Skipped, with a warning, in the story screen's first two seconds.
  void SwitchView(SwitchViewStatus status);
  // Only in the close view. Empty stands for a speaker whose slot has no transition.
  void SetCurrentFocus(const Ref<SwitchViewTransition>& new_focus);
  bool IsInitialized() const { return player_->Initialized() && !initializing_; }
  void CheckInitialized();

  SwitchViewStatus CurrentStatus() const { return currentStatus_; }
  Ref<SwitchViewTransition> CurrentFocus() const { return currentFocus_; }

 private:
  void OnCreated() override;
  void OnStarted() override;
  void InitTransitions();
  void InterfaceTransition(bool zoom_in);
  Ref<SwitchViewTransition> ResolveFocus(const Ref<SwitchViewTransition>& speaker) const;

  SwitchViewStatus currentStatus_ = SwitchViewStatus::BODY;
  Ref<SwitchViewTransition> currentFocus_;
  Ref<SwitchViewTransition> player_, tidemate1_, tidemate2_, narrator_;
  std::vector<Ref<SwitchViewTransition>> outscreens_;
  Ref<SceneObject> background_;  // Its first child is the scene.
  std::vector<Ref<Image>> separatorImages_;
  Seconds transitionDuration_ = 0.4s;
  Ref<SceneObject> playerDialogTransform_, playerDialogFocusTransform_;
  std::vector<Ref<SceneObject>> outOfFocusDialogItems_, focusDialogItems_;
  Vec2 startDialoguePosition_{};
  bool initializing_ = false;
};

// Switches the view and records it for the autosave.
void SwitchStoryView(NarrativeCanvas& canvas, SwitchViewStatus status);

}  // namespace tidemates

/*
 * Drives the stage's two layouts. `SwitchView` moves what the layouts share (dialogue box,
 * background, separators), and for the full view also sends the player and both tidemates back to
 * rest. For the close view it stops there: the caller follows it with `SetCurrentFocus`, which
 * moves the slots according to who speaks. Both rely on the transitions having been initialised,
 * which `OnStarted` does after a delay.
 */
#include "story/stage/switch_view_controller.h"

#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/image.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/runtime_save.h"
#include "story/stage/narrative_scene.h"

namespace tidemates {
namespace {

// `CR_TryOutfit` waits for the same two seconds before it asks again whether the views are ready,
// so a longer delay here needs a longer wait there.
constexpr Seconds kStartUpTime = 2s;
constexpr float kCloseBackgroundScale = 1.2f;

}  // namespace

REGISTER_COMPONENT(SwitchViewController);

void SwitchViewController::Describe(Schema<SwitchViewController>& schema) {
  using Self = SwitchViewController;
  schema.Field("player", &Self::player_).Required();
  schema.Field("tidemate1", &Self::tidemate1_).Required();
  schema.Field("tidemate2", &Self::tidemate2_).Required();
  schema.Field("narrator", &Self::narrator_).Required();
  schema.Field("outscreens", &Self::outscreens_);
  schema.Field("background", &Self::background_).Required();
  schema.Field("separatorImages", &Self::separatorImages_);
  schema.Field("transitionDuration", &Self::transitionDuration_);
  schema.Field("playerDialogTransform", &Self::playerDialogTransform_).Required();
  schema.Field("playerDialogFocusTransform", &Self::playerDialogFocusTransform_).Required();
  schema.Field("outOfFocusDialogItems", &Self::outOfFocusDialogItems_);
  schema.Field("focusDialogItems", &Self::focusDialogItems_);
}

// Before the first scene, which may be a diary room.
void SwitchViewController::OnCreated() { startDialoguePosition_ = playerDialogTransform_->AnchoredPosition(); }

void SwitchViewController::OnStarted() {
  Log::Info("SwitchView Started...");
  initializing_ = true;
  CallAfter(this, kStartUpTime, [this] {
    InitTransitions();
    initializing_ = false;
    Log::Info("...SwitchView Initialized");
  });
}

void SwitchViewController::InitTransitions() {
  for (const auto& transition : {player_, tidemate1_, tidemate2_, narrator_}) transition->Init(transitionDuration_);
  for (const auto& transition : outscreens_) transition->Init(transitionDuration_);
}

// The player's slot answers for all of them, because `InitTransitions` initialises them together.
// During the start-up delay `initializing_` holds this back.
void SwitchViewController::CheckInitialized() {
  if (!player_->Initialized() && !initializing_) InitTransitions();
}

// A skipped call leaves `currentStatus_` as it was, so `SetCurrentFocus` goes on obeying the
// earlier view.
void SwitchViewController::SwitchView(SwitchViewStatus status) {
  CheckInitialized();
  if (!IsInitialized()) return Log::Warning("Skip SwitchView due is initializing...");
  currentStatus_ = status;
  InterfaceTransition(status == SwitchViewStatus::CLOSE);
  if (status == SwitchViewStatus::CLOSE) return;

  // Forgotten here so that the next close view, if it opens without a speaker, falls to the player
  // and not to whoever spoke last time.
  currentFocus_ = nullptr;
  tidemate1_->StartTransition(false);
  tidemate2_->StartTransition(false);
  // The argument is the zoom: in a scene whose name contains "diary_room", in any case, the player
  // goes to the close-up instead of to rest.
  player_->StartTransition(Contains(ToLower(NarrativeScene::currentSceneName), "diary_room"));
}

void SwitchViewController::InterfaceTransition(bool zoom_in) {
  for (const auto& item : outOfFocusDialogItems_) item->SetActive(!zoom_in);
  for (const auto& item : focusDialogItems_) item->SetActive(zoom_in);
  // The dialogue box jumps at once, while the background and the separators take
  // `transitionDuration_`.
  playerDialogTransform_->SetAnchoredPosition(zoom_in ? playerDialogFocusTransform_->AnchoredPosition()
                                                      : startDialoguePosition_);
  if (const auto scene = background_->Child(0)) {
    // A quick second switch can find the first still running; two scalings would pull the same
    // scene towards 1.2 and 1.0.
    KillTweens(scene);
    ScaleTo(scene, zoom_in ? kCloseBackgroundScale : 1.0f, transitionDuration_);
  }
  for (const auto& image : separatorImages_) {
    KillTweens(image);
    FadeTo(image, zoom_in ? 0.0f : 1.0f, transitionDuration_);
  }
}

// A speaker other than the two tidemates counts as the player. Without one, the focus stays where
// it is while that slot still shows dialogue.
Ref<SwitchViewTransition> SwitchViewController::ResolveFocus(const Ref<SwitchViewTransition>& speaker) const {
  if (speaker) return speaker == tidemate1_ || speaker == tidemate2_ ? speaker : player_;
  const bool still_there = currentFocus_ && !currentFocus_->GetComponent<NarrativeDialogGroup>()->IsEmpty();
  return still_there ? currentFocus_ : player_;
}

void SwitchViewController::SetCurrentFocus(const Ref<SwitchViewTransition>& new_focus) {
  CheckInitialized();
  if (currentStatus_ != SwitchViewStatus::CLOSE) return;
  currentFocus_ = ResolveFocus(new_focus);
  // Exactly the slot in focus gets true; the others move to their out-of-focus markers.
  for (const auto& slot : {player_, tidemate1_, tidemate2_}) slot->StartFocusTranstition(slot == currentFocus_);
}

void SwitchStoryView(NarrativeCanvas& canvas, SwitchViewStatus status) {
  // Recorded first, so the save holds the requested view even when the switch itself is skipped.
  canvas.runtimeSave->view = EnumName(status);
  canvas.GetComponent<SwitchViewController>()->SwitchView(status);
}

}  // namespace tidemates

/*
 * Moves the texts and the cast into place for a television scene, and puts the texts back when it
 * ends. OnCreated notes the normal positions, OnZoomInPlayer switches between the two
 * arrangements, and ChangeLayout slides the television according to who is speaking. A slot counts
 * as speaking while its text is active.
 */
#include "story/stage/secret_house_living_room_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"

namespace tidemates {
namespace {

// Local positions.
constexpr Vec2 kNarratorText{0, 95};
constexpr Vec2 kCastText{0, 130};
constexpr Vec2 kOffscreenText{0, 80};
constexpr float kWallRaised = -168;
constexpr float kWallLowered = -220;

constexpr float kCastScale = 0.85f;

bool IsSpeaking(const SpeakerSlot& slot) { return slot->textRoot->ActiveSelf(); }

}  // namespace

REGISTER_COMPONENT(SecretHouseLivingRoomController);

void SecretHouseLivingRoomController::Describe(Schema<SecretHouseLivingRoomController>& schema) {
  schema.Field("narratorDot", &SecretHouseLivingRoomController::narratorDot_);
  schema.Method("ChangeLayout", &SecretHouseLivingRoomController::ChangeLayout);
}

void SecretHouseLivingRoomController::OnCreated() {
  canvas_ = GetComponentInParent<NarrativeCanvas>();
  // These positions are what leaving restores, so they must be read while the normal layout still
  // stands.
  narratorPosition_ = canvas_->groupNarrator->textRoot->LocalPosition();
  for (const SpeakerSlot& slot : canvas_->groupOutscreens)
    outGroupInitialPositions_.push_back(slot->textRoot->LocalPosition());
}

void SecretHouseLivingRoomController::OnZoomInPlayer(bool zoom_in) {
  // Leaving does nothing unless the layout was applied, but entering again applies everything
  // anew.
  if (!zoom_in && !isSecretRoomZoomInTriggerd) return;
  isSecretRoomZoomInTriggerd = zoom_in;
  canvas_->groupTvTidematesRoot->SetActive(zoom_in);
  canvas_->groupNarrator->textRoot->SetLocalPosition(zoom_in ? kNarratorText : narratorPosition_);
  // Positions and slots are matched by index, so `groupOutscreens` must keep its order and length
  // after OnCreated.
  for (std::size_t i = 0; i < outGroupInitialPositions_.size(); ++i)
    canvas_->groupOutscreens[i]->textRoot->SetLocalPosition(zoom_in ? kOffscreenText : outGroupInitialPositions_[i]);
  for (const auto& dot : narratorDot_) dot->SetActive(!zoom_in);
  if (!zoom_in) return;

  for (const SpeakerSlot& slot : canvas_->groupTvTidemates) {
    slot->Object()->SetScale(kCastScale);
    // A running animator could write its own position over the one set next.
    if (const auto animator = slot->textRoot->GetComponent<Animator>()) animator->SetEnabled(false);
    slot->textRoot->SetLocalPosition(kCastText);
  }
}

void SecretHouseLivingRoomController::ChangeLayout() {
  const bool on_screen = std::ranges::any_of(canvas_->groupTvTidemates, IsSpeaking);
  // The cast on the television comes before the narrator: if both speak, the target is -168; the
  // narrator alone gives -220. With nobody speaking, the television stays where it is.
  const bool narrating = !on_screen && IsSpeaking(canvas_->groupNarrator);
  const bool in_room = IsSpeaking(canvas_->groupPlayer) || std::ranges::any_of(canvas_->groupOutscreens, IsSpeaking);
  if (!on_screen && !narrating && !in_room) return;

  const float target = narrating ? kWallLowered : kWallRaised;
  // `wallTarget_` starts empty, so the first speaker always sets off a move; after that, the same
  // target again starts none.
  if (std::exchange(wallTarget_, target) == target) return;
  // Otherwise an unfinished slide would pull against the new one.
  KillTweens(canvas_->groupTvTidematesRoot);
  MoveLocalTo(canvas_->groupTvTidematesRoot, {0, target}, 0.3s);
}

}  // namespace tidemates

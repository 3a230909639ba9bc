/*
 * Turns a chosen section into a close or a full view. SectionSelected starts the tweens of size_
 * and position_, and LateUpdate turns those two into the subject's scale and offset.
 */
#include "characters/closet/closet_camera.h"

#include "engine/anim/clip_player.h"
#include "engine/anim/tween.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetCamera);

void ClosetCamera::Describe(Schema<ClosetCamera>& schema) {
  schema.Field("subject", &ClosetCamera::subject_).Required();
  schema.Field("myAnimation", &ClosetCamera::myAnimation_).Required();
  schema.Field("isCloset", &ClosetCamera::isCloset_);
  schema.Field("easeTime", &ClosetCamera::easeTime_);
  schema.Field("easeMode", &ClosetCamera::easeMode_);
  schema.Field("zoomInValue", &ClosetCamera::zoomInValue_);
  schema.Field("zoomInPos", &ClosetCamera::zoomInPos_);
  schema.Field("zoomOutValue", &ClosetCamera::zoomOutValue_);
  schema.Field("zoomOutPos", &ClosetCamera::zoomOutPos_);
}

void ClosetCamera::OnCreated() {
  size_ = zoomOutValue_;
  position_ = zoomOutPos_;
}

bool ClosetCamera::isCloseViewSection(ClosetSection section) {
  using enum ClosetSection;
  // Compares by the order of the ClosetSection values, so moving a section into or out of the run
  // from hair to necklace changes its view.
  return (section >= hair && section <= necklace && section != skin) || section == glasses || section == piercing;
}

void ClosetCamera::SectionSelected(ClosetSection section) {
  zoomedIn_ = isCloseViewSection(section);

  const std::string_view clip = isCloset_ ? "NavigationClosetZoom" : "CharacterCreationZoom";
  ClipPlayer::State& state = myAnimation_->GetState(clip);
  state.speed = zoomedIn_ ? 1 : -1;
  // Backward play has to start at the clip's end; from 0 there would be nothing left to play.
  state.time = zoomedIn_ ? 0s : state.Length();
  myAnimation_->Play(clip);

  KillTweens(this);
  // Starts at the current size_, so a zoom turned round halfway does not jump.
  TweenValue(this, size_, zoomedIn_ ? zoomInValue_ : zoomOutValue_, easeTime_, [this](float size) {
    size_ = size;
  }).WithEase(easeMode_);
  TweenValue(this, position_, zoomedIn_ ? zoomInPos_ : zoomOutPos_, 1s, [this](Vec2 position) {
    position_ = position;
  }).WithEase(easeMode_);
}

void ClosetCamera::LateUpdate() {
  // A height of 880 and a size_ of 2.2 give a scale of 200; a position_ of (-0.55, 2.1) then puts
  // the subject at (110, -420).
  const float scale = Object()->Size().y / (2 * size_);
  subject_->SetScale(scale);
  subject_->SetAnchoredPosition(position_ * -scale);
}

}  // namespace tidemates

/*
 * Drives a popup from hidden to shown and back, with `state` as the shared record of where it
 * stands. `ShowPopup` activates the object and plays the entry, and `OnShowed` marks it idle;
 * `Hide` plays the exit, then deactivates or destroys the object. The exit depends on how far the
 * entry got: an unfinished entry is played backwards, a finished one gives way to the hide clip if
 * there is one.
 */
#include "core/popups/popup.h"

#include <algorithm>

#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/util/routine_extensions.h"
#include "engine/base/strings.h"

namespace tidemates {

using RoutineExtensions::DoAfterAnimation;

REGISTER_COMPONENT(Popup);

void Popup::Describe(Schema<Popup>& schema) {
  schema.Field("destroyAfterAnim", &Popup::destroyAfterAnim);
  schema.Field("closeOnBackgroundClicked", &Popup::closeOnBackgroundClicked);
  schema.Field("showOverPrevious", &Popup::showOverPrevious);
  schema.Field("blockInput", &Popup::blockInput);
  schema.Field("showAnimation", &Popup::showAnimation);
  schema.Field("hideAnimation", &Popup::hideAnimation);
  schema.Field("frameCompleted", &Popup::frameCompleted);
}

void Popup::ShowPopup() {
  if (IsOpen()) return;
  Object()->SetActive(true);
  // Set before `OnShowing`, so that the check after it can tell whether the popup closed itself.
  state = State::AnimatingIn;
  OnShowing();
  // A popup may close itself as it begins to show.
  if (state == State::AnimatingIn) AnimateIn([this] { OnShowed(); });
}

void Popup::AnimateIn(Action on_showed) {
  if (!showAnimation) showAnimation = LoadClip("Popups/PopupIn");
  // The clips are added on the first show only, so `hideAnimation` must be set by then:
  // `AnimateOut` plays it by name.
  if (!animation) {
    animation = Object()->GetOrAddComponent<ClipPlayer>();
    animation->SetPlayAutomatically(false);
    // A popup must open and close while the game stands still.
    animation->SetRealTime(true);
    animation->AddClip(showAnimation, std::string(SHOW_ANIM_NAME));
    if (hideAnimation) animation->AddClip(hideAnimation, std::string(HIDE_ANIM_NAME));
  }
  OnAnimateIn.Raise(this);
  DoAfterAnimation(this, animation, SHOW_ANIM_NAME, 1, std::move(on_showed));
  AudioManager::Play("Ui_Panel_In");
}

void Popup::Hide(Action on_hide) {
  const Action finish = Owned(this, [this] {
    state = State::Hidden;
    destroyAfterAnim ? Destroy(Object()) : Object()->SetActive(false);
  });
  const Action finish_and_tell = [finish, on_hide = std::move(on_hide)] {
    // `finish` goes first, so `on_hide` finds the popup already `Hidden`.
    finish();
    if (on_hide) on_hide();
  };
  // An inactive object plays no clip, so waiting for one would leave the popup half closed.
  if (state == State::Hidden || !Object()->ActiveInHierarchy()) return finish_and_tell();
  state = State::AnimatingOut;
  AnimateOut(finish_and_tell);
}

void Popup::AnimateOut(Action on_hide) {
  OnAnimateOut.Raise(this);
  if (!animation) {
    if (on_hide) on_hide();
  } else if (!EntryAnimOver() || !hideAnimation) {
    DoAfterAnimation(this, animation, SHOW_ANIM_NAME, -1, std::move(on_hide));
    AudioManager::Play("Ui_Panel_In");
  } else {
    DoAfterAnimation(this, animation, HIDE_ANIM_NAME, 1, std::move(on_hide));
    AudioManager::Play("Ui_Panel_Out");
  }
}

// At 30 frames a second, 0.5 s into the entry is frame 15, so the entry is over for a
// `frameCompleted` of 12 and not for 20.
bool Popup::EntryAnimOver() const {
  if (!animation || !animation->IsPlaying()) return true;
  const ClipPlayer::State& entry = animation->GetState(SHOW_ANIM_NAME);
  return frameCompleted != -1 && entry.time.count() * entry.clip->frame_rate >= frameCompleted;
}

Seconds Popup::ExitTime() const {
  if (!animation) return {};
  const ClipPlayer::State& entry = animation->GetState(SHOW_ANIM_NAME);
  // Going backwards takes as long as the entry has played: 0.2 s in, 0.2 s out.
  if (!EntryAnimOver()) return entry.time;
  return hideAnimation ? hideAnimation->length : entry.Length();
}

std::string Popup::ButtonKey(std::string_view button_tag) { return ToLower(Trim(button_tag)); }

// Only the tag is trimmed and put in lower case, so an id in `ButtonIds` with a capital never
// matches.
bool Popup::Answers(std::string_view button_tag) const {
  const std::vector<std::string_view> ids = ButtonIds();
  return std::ranges::count(ids, "*") > 0 || std::ranges::count(ids, ButtonKey(button_tag)) > 0;
}

void Popup::Done(Action callback) { PopupManager::Instance()->Done(this, std::move(callback)); }

}  // namespace tidemates

/*
 * Keeps the open popups in a vector whose last entry is the newest, and decides which one is in
 * front. Show and Done change that vector, Hide frees the front, and all of them end up in
 * ShowFront, which makes the last entry the front and raises the background. The background fades
 * out only when a popup hides while the stack is empty. Initialize must come before any popup is
 * created, because new popups become children of the single instance.
 */
#include "core/popups/popup_manager.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_background.h"
#include "core/util/routine_extensions.h"
#include "engine/platform/input.h"
#include "engine/scene/templates.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr std::string_view kBackgroundClip = "PopupBGIn";

Ref<PopupManager> instance;

// Null for a background that has no such clip.
const ClipPlayer::State* FadeOf(const PopupBackground& background) {
  const Ref<ClipPlayer> player = background.GetComponentInChildren<ClipPlayer>();
  return player && player->HasClip(kBackgroundClip) ? &player->GetState(kBackgroundClip) : nullptr;
}

}  // namespace

REGISTER_COMPONENT(PopupManager);

void PopupManager::Describe(Schema<PopupManager>& schema) {
  schema.Field("background", &PopupManager::background_).Required();
  schema.Field("overlayTransform", &PopupManager::overlayTransform_).Required();
}

Ref<PopupManager> PopupManager::Instance() { return instance; }

void PopupManager::Initialize() { InstantiateTemplate("ui/PopupsUI")->SetName("PopupsUI"); }

Ref<Popup> PopupManager::CreatePopupFromName(std::string_view popup_name, bool from_build) {
  const std::string name(popup_name);
  const Ref<SceneObject> found =
      from_build ? App::LoadTemplate(name, {"Popups"}) : ResourcesEx::LoadTemplate("popups/" + name);
  if (found) return CreatePopupFromTemplate(found);
  Log::Error("Popup not found: {}", name);
  return nullptr;
}

Ref<Popup> PopupManager::CreatePopupFromTemplate(const Ref<SceneObject>& popup_template) {
  const Ref<SceneObject> object = Instantiate(popup_template, instance->Object());
  object->SetLocalPosition({0, 0});
  object->SetScale(1);
  object->SetName(popup_template->Name());
  return object->GetComponent<Popup>();
}

void PopupManager::Show(const Ref<Popup>& popup) {
  popup->Object()->SetActive(false);
  activePopups_.push_back(popup);
  ShowFront();
  SortBackground();
}

void PopupManager::Done(Ref<Popup> popup, Action on_hide) {
  AudioManager::Play("Ui_Tap_Close");
  // Taken off before Hide, which starts the background fade only on an empty stack, and whose
  // ShowFront would otherwise bring this popup back.
  std::erase_if(activePopups_, [&](const Ref<Popup>& other) { return !other || other == popup; });
  if (popup) popup->destroyAfterAnim = true;
  Hide(popup, std::move(on_hide));
}

void PopupManager::Hide(Ref<Popup> popup, Action on_hide) {
  if (!popup) return;
  if (activePopups_.empty() && IsShowingPopups()) FadeOutBackground(popup->ExitTime());
  popup->Hide(Owned(this, [this] { SortBackground(); }));
  // Were the old front left in place, ShowFront could ask to hide it again, without end.
  if (frontPopup_ == popup) frontPopup_ = nullptr;
  // Whatever the caller's action does, the next popup must come forward: the background blocks everything else.
  if (on_hide) Guarded("a popup's callback", on_hide);
  ShowFront();
}

bool PopupManager::CloseFront() {
  const Ref<Popup> front = frontPopup_;
  if (!front || front->state != Popup::State::Idle || !front->closeOnBackgroundClicked) return false;
  // Goes through the popup's own handler, so that its close action runs. The button is null here,
  // which handlers must allow for.
  front->OnPopupPanelButtonClick("close", nullptr);
  return true;
}

bool PopupManager::ShowingPopup() { return instance && instance->frontPopup_; }

bool PopupManager::IsShowingPopups() const { return background_->Object()->ActiveSelf(); }

bool PopupManager::IsOnStack(std::string_view popup_name) const {
  return std::ranges::any_of(activePopups_,
                             [&](const Ref<Popup>& popup) { return popup && popup->Object()->Name() == popup_name; });
}

void PopupManager::OnCreated() {
  if (instance) {
    SetEnabled(false);
    // A second manager leaves the first in charge and removes its own layer, two levels up.
    Destroy(Object()->Parent()->Parent());
    return;
  }
  instance = this;
  KeepAcrossScenes(Object());
}

void PopupManager::Update() {
  // The screen beneath may update later in this frame, and would take the same press for its own.
  if (Input::KeyPressed(Key::Back) && CloseFront()) Input::ConsumeKey(Key::Back);
}

// With A in front and B added without showOverPrevious, the first pass hides A, and Hide calls
// back here with the front free, so B takes it. A stays on the stack and returns once B is done.
void PopupManager::ShowFront() {
  std::erase_if(activePopups_, [](const Ref<Popup>& popup) { return !popup; });
  if (activePopups_.empty() || frontPopup_ == activePopups_.back()) return;
  // A copy: a popup may open or close others as it shows.
  const std::vector<Ref<Popup>> stack = activePopups_;
  const Ref<Popup>& top = stack.back();
  // Hiding comes back here once the front is free.
  if (frontPopup_ && !top->showOverPrevious) return Hide(frontPopup_);

  frontPopup_ = top;
  if (top->IsOpen() || (top->state == Popup::State::AnimatingOut && top->destroyAfterAnim)) return;
  top->ShowPopup();
  // Showing the popup may have moved the front, and this older pass must not go on with a stale
  // stack.
  if (frontPopup_ != top) return;
  // Walks down while each popup lies over the one before. In A, B, C, if B and C have
  // showOverPrevious, B and A are shown too; if only C has it, just B.
  for (std::size_t i = stack.size() - 1; i >= 1 && stack[i]->showOverPrevious; --i) stack[i - 1]->ShowPopup();
  ShowBackground();
}

void PopupManager::ShowBackground() {
  const bool was_active = IsShowingPopups();
  if (!was_active) OnShowingPopups.Raise(true);
  background_->SetBlocking(IsFrontPopupBlocking());
  const ClipPlayer::State* fade = FadeOf(*background_);
  // A negative speed means the background is fading out, so it must be played forwards again even
  // though it is still active.
  if (was_active && fade && fade->speed >= 0) return;
  background_->Object()->SetActive(true);
  RoutineExtensions::DoAfterAnimation(background_, kBackgroundClip);
}

void PopupManager::FadeOutBackground(Seconds exit_time) {
  const ClipPlayer::State* fade = FadeOf(*background_);
  // Makes the fade end together with the exit: 0.5 s of exit and a clip of 0.3 s give a delay of
  // 0.2 s. A longer clip starts at once.
  const Seconds delay = fade ? std::max(exit_time - fade->Length(), Seconds()) : Seconds();
  // Deactivated first, so that a listener may show the next popup.
  const auto on_faded = [this] {
    background_->Object()->SetActive(false);
    OnShowingPopups.Raise(false);
  };
  RoutineExtensions::DoAfterAnimation(background_, kBackgroundClip, -1, Owned(this, on_faded), delay);
}

void PopupManager::SortBackground() {
  if (!frontPopup_) return;
  const Ref<SceneObject> background = background_->Object();
  const int front = frontPopup_->Object()->SiblingIndex();
  // Moving the background up from below shifts the front down by one. With the background at 1 and
  // the front at 3, the target is 2, just beneath the popup; from 5 it is 3, and the popup moves
  // to 4.
  background->SetSiblingIndex(background->SiblingIndex() < front ? front - 1 : front);
}

}  // namespace tidemates

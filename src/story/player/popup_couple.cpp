/*
 * Builds the popup for a new couple and holds the caller's on_close until the player closes it.
 * Show fills in photos and names and hides the panel, then hands the popup to the PopupManager.
 * ShowPopup animates it in, and Reveal plays the clip, shows the panel and starts the wait that
 * unlocks the close button.
 */
#include "story/player/popup_couple.h"

#include "characters/cast/capture_avatar_screen.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/util/routine_extensions.h"
#include "core/util/util.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr char kRevealClip[] = "PopupCouple_IN";
constexpr char kPlayer[] = "player";

void ShowPhoto(const Ref<Image>& image, const Sprite& photo) {
  image->SetSprite(photo);
  SetActive(image, bool(photo));
}

}  // namespace

REGISTER_COMPONENT(PopupCouple);

void PopupCouple::Describe(Schema<PopupCouple>& schema) {
  schema.Base<Popup>();
  schema.Field("panel", &PopupCouple::panel_).Required();
  schema.Field("touchToContinue", &PopupCouple::touchToContinue_);
  schema.Field("customAnim", &PopupCouple::customAnim_).Required();
  schema.Field("photoRoot", &PopupCouple::photoRoot_);
  schema.Field("avatar1", &PopupCouple::avatar1_).Required();
  schema.Field("avatar2", &PopupCouple::avatar2_).Required();
  schema.Field("avatar3", &PopupCouple::avatar3_).Required();
  schema.Field("labelCouple", &PopupCouple::labelCouple_).Required();
}

void PopupCouple::Show(const std::string& book_key, const std::string& tidemate_a, const std::string& tidemate_b,
                       Action on_close) {
  const auto popup = PopupManager::Create<PopupCouple>("PopupCouple");
  // Without a popup nothing could be closed later, so the caller goes on at once. An empty
  // on_close is allowed.
  if (!popup) return on_close ? on_close() : void();

  popup->ShowPhotos(book_key, tidemate_a, tidemate_b);
  // The player's picture is taken of her as she looks now; until it is ready, the last one or the stand-in shows.
  if (tidemate_a == kPlayer || tidemate_b == kPlayer) {
    CaptureAvatarScreen::Capture({kPlayer}, [popup, book_key, tidemate_a, tidemate_b] {
      // The capture may finish after the popup has gone, hence the test. Both photos are loaded
      // again, not just the player's.
      if (popup) popup->ShowPhotos(book_key, tidemate_a, tidemate_b);
    });
  }
  const Ref<Tidemates> cast = App::GetTidemates();
  popup->labelCouple_->SetText(cast->GetInGameName(tidemate_a) + " & " + cast->GetInGameName(tidemate_b));
  popup->panel_->SetActive(false);
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
}

void PopupCouple::ShowPhotos(const std::string& book_key, const std::string& tidemate_a,
                             const std::string& tidemate_b) {
  const Sprite photo_a = Core::Util::LoadTidematePIC(book_key, tidemate_a);
  const Sprite photo_b = Core::Util::LoadTidematePIC(book_key, tidemate_b);
  ShowPhoto(avatar1_, photo_a);
  // Two photos fill avatar1_ and avatar2_. If only the first exists it stays in avatar1_, and if
  // only the second exists it goes to avatar3_. With neither, all three images are hidden.
  ShowPhoto(avatar2_, photo_a ? photo_b : Sprite());
  ShowPhoto(avatar3_, photo_a ? Sprite() : photo_b);
}

void PopupCouple::ShowPopup() {
  // A second call while open would start the entry animation again.
  if (IsOpen()) return;
  Object()->SetActive(true);
  state = State::AnimatingIn;
  AnimateIn([this] { Reveal(); });
}

void PopupCouple::Reveal() {
  state = State::Idle;
  // The clip is added under its fixed name just once per animation component.
  if (!animation->HasClip(kRevealClip)) animation->AddClip(customAnim_, kRevealClip);
  animation->Play(kRevealClip);
  AudioManager::Play("new_couple");
  panel_->SetActive(true);
  // The lock lasts as long as the clip, counted from its start.
  RoutineExtensions::DoAfterSeconds(this, customAnim_->length, [this] { locked_ = false; });
}

void PopupCouple::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (locked_ || ButtonKey(button_tag) != "close") return;
  PlayerPrefsEx::Set(Constants::PREFS_STARS_TUTORIAL_SHOWN, true);
  // The action is moved out of the member before Done gets it, so a further tap finds it empty and
  // cannot run it twice.
  Done(std::exchange(onClose_, nullptr));
}

}  // namespace tidemates

/*
 * Runs the gallery of the current book's cast, from a grid of photos that are already in the scene
 * to a bio. TidematesManager shows the photos of members who were met, locks itself on a tap and,
 * after the press motion, hands the name to TidematesBio. That one needs Initialize first, which
 * loads the narrative variables and hides or shows the portraits; its Select then fills in the
 * texts, avatar, couple and marker. Names are compared without regard to case or put in lower
 * case, so callers may pass either.
 */
#include "home/cast/met_gallery.h"

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/routine_extensions.h"
#include "core/util/util.h"
#include "core/widgets/autofocus_scroll.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "home/cast/cast_motion.h"
#include "home/cast/tidemate_bio_info.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

// False also for a name that no definition matches.
bool InCurrentSeason(const std::string& name) {
  const TidemateDefinition* definition = App::GetTidemates()->GetByName(name);
  return definition != nullptr && definition->season == App::BookIntId();
}

}  // namespace

REGISTER_COMPONENT(TidematePhoto);
REGISTER_COMPONENT(TidematesBio);
REGISTER_COMPONENT(TidematesManager);

void TidematesBio::Describe(Schema<TidematesBio>& schema) {
  schema.Field("tidematesBioInfo", &TidematesBio::tidematesBioInfo_);
  schema.Field("photos", &TidematesBio::photos_);
  schema.Field("tidemateName", &TidematesBio::tidemateName_).Required();
  schema.Field("age", &TidematesBio::age_).Required();
  schema.Field("job", &TidematesBio::job_).Required();
  schema.Field("interests", &TidematesBio::interests_).Required();
  schema.Field("avatarParent", &TidematesBio::avatarParent_).Required();
  schema.Field("selection", &TidematesBio::selection_).Required();
  schema.Field("shadow", &TidematesBio::shadow_);
  schema.Field("panelRoot", &TidematesBio::panelRoot_).Required();
  schema.Field("autofocus", &TidematesBio::autofocus_);
  schema.Field("couple", &TidematesBio::couple_);
  schema.Method("SelectAndCenter", &TidematesBio::SelectAndCenter);
}

void TidematesBio::Initialize() try {
  const std::string book = App::Book();
  // Drops the references only; the avatar objects are not destroyed here.
  avatars_.clear();
  varsRAM_ = NarrativeVarsRAM::NewFromStoredVars(Object(), book, App::Game()->PlayingEpisodeGet(book));
  for (const auto& portrait : tidematesBioInfo_) {
    // The portrait's object name serves as the member's name, so renaming the object in the scene
    // breaks the link.
    portrait->GetButton()->onClick.Subscribe(this, [this, name = portrait->Object()->Name()] { Select(name, false); });
    // All portraits and photos are hidden first, and the loop over the character list then brings
    // back the portraits of this season.
    SetActive(portrait, false);
  }
  for (const auto& photo : photos_) SetActive(photo, false);
  for (const std::string& name : App::Game()->CharactersList(book)) {
    if (name.empty() || !InCurrentSeason(name)) continue;
    const auto portrait = FindPortrait(name);
    if (!portrait) Log::Warning("The gallery has no portrait of {}", name);
    SetActive(portrait, true);
  }
} catch (const std::exception& error) {
  Log::Error(error.what());
}

Ref<TidemateBioInfo> TidematesBio::FindPortrait(const std::string& name) const {
  for (const auto& portrait : tidematesBioInfo_) {
    // Ignores case because Select looks up a lower-case key, whatever the case of the object's
    // name.
    if (EqualsIgnoreCase(portrait->Object()->Name(), name)) return portrait;
  }
  return nullptr;
}

// An exception leaves the rest of the panel as it was and is logged. The current member changes
// only in ShowAvatar, so a failure in the texts lets the same name be tried again.
void TidematesBio::Select(const std::string& name, bool do_auto_focus) try {
  const std::string key = ToLower(name);
  if (key.empty() || key == currentAvatar_) return;
  if (do_auto_focus && autofocus_) autofocus_->Focus(key);
  AudioManager::Play("Ui_Tap_Basic");
  CastMotion::Refresh(panelRoot_);
  ShowTexts(key);
  ShowAvatar(key);
  ShowCouple(key);
  if (const auto portrait = FindPortrait(key)) MarkPortrait(portrait);
} catch (const std::exception& error) {
  Log::Error("ERROR:{}", error.what());
}

void TidematesBio::ShowTexts(const std::string& key) {
  tidemateName_->SetText(App::T(key));
  if (const auto* definition = App::GetTidemates()->GetByName(key)) age_->SetText(std::to_string(definition->age));
  job_->SetText(App::T("job_" + key));
  interests_->SetText(App::T("interests_" + key));
}

void TidematesBio::ShowAvatar(const std::string& key) {
  // Makes the key current and hides the previous avatar at once, without the slide that the cast
  // page uses.
  SetActive(avatars_[std::exchange(currentAvatar_, key)], false);
  // An avatar that was made before is shown again rather than made twice.
  if (avatars_[key]) return avatars_[key]->SetActive(true);
  if (const auto avatar = AvatarTidemate::InstanceTemplate(App::Book(), key, avatarParent_, true)) {
    avatar->Object()->SetLayer("UI");
    avatars_[key] = avatar->Object();
  }
}

void TidematesBio::ShowCouple(const std::string& key) {
  // Reads the variables that Initialize loaded, so it must have run.
  const auto partner = couple_.Show(App::Book(), varsRAM_->GetTidemate(key).get());
  if (!partner) return;
  couple_.coupleName->SetText(App::T(ToLower(*partner)));
  if (!couple_.coupleBtt) return;
  // The button is shared by all members. Without this each visit would add a handler, and one tap
  // would select former partners too.
  couple_.coupleBtt->onClick.Unsubscribe(this);
  // Goes to the partner's bio and scrolls the strip there, since the portrait may be out of view.
  couple_.coupleBtt->onClick.Subscribe(this, [this, name = *partner] { Select(name, true); });
}

void TidematesBio::MarkPortrait(const Ref<TidemateBioInfo>& portrait) {
  if (shadow_ && portrait->shadowRC) Core::Util::CopyRect(shadow_, portrait->shadowRC);
  // Read at the end of the frame, after the strip has had its chance to move. A button that is
  // hidden by then leaves the marker where it was.
  RoutineExtensions::DoOnEndOfFrame(this, [this, button = portrait->GetButton()->Object()] {
    if (button->ActiveInHierarchy()) selection_->SetWorldPosition(button->WorldPosition());
  });
}

void TidematesManager::Describe(Schema<TidematesManager>& schema) {
  schema.Field("photos", &TidematesManager::photos_).Required();
  schema.Field("bio", &TidematesManager::bio_).Required();
  schema.Field("tidematesBio", &TidematesManager::tidematesBio_).Required();
  schema.Field("photoList", &TidematesManager::photoList_);
  schema.Method("Select", &TidematesManager::Select);
  schema.Method("BackToPhotos", &TidematesManager::BackToPhotos);
}

void TidematesManager::OnStarted() {
  ShowBio(false);
  tidematesBio_->Initialize();
}

void TidematesManager::OnEnabled() {
  // A selection cut short when the gallery was hidden would otherwise leave it locked.
  lockedUI_ = false;
  Seconds delay = CastMotion::kStagger;
  for (const auto& photo : photoList_) {
    if (App::GetTidemates()->GetByName(photo->tidemateKey) == nullptr) {
      Log::Warning("The gallery has a photo of {}, who is in no cast", photo->tidemateKey);
    }
    const bool met =
        InCurrentSeason(photo->tidemateKey) && App::Game()->HasMetCharacter(App::Book(), photo->tidemateKey);
    // A photo from another season or of someone not yet met stays hidden.
    SetActive(photo, met);
    // Only photos that are shown add to the delay, so there are no gaps: the first waits 0.1 s,
    // the second 0.15 s.
    if (met) CastMotion::PopIn(photo->Object(), delay += CastMotion::kStagger);
  }
}

void TidematesManager::ShowBio(bool shown) {
  photos_->SetActive(!shown);
  bio_->SetActive(shown);
}

void TidematesManager::Select(const std::string& name) {
  // Sets the lock and tests its old value in one step, so a second tap during the press is
  // dropped.
  if (std::exchange(lockedUI_, true)) return;
  AudioManager::Play("Ui_Tap_Basic");
  StartRoutine(CR_Select(name));
}

// The name is a copy, as the routine is still running after Select has returned.
Routine TidematesManager::CR_Select(std::string name) {
  for (const auto& photo : photoList_) {
    if (EqualsIgnoreCase(photo->tidemateKey, name)) CastMotion::Press(photo->Object());
  }
  co_await Wait(CastMotion::kPress);
  // The bio is opened first, so that the portraits are active when the marker looks for its place.
  ShowBio(true);
  tidematesBio_->Select(name, true);
  lockedUI_ = false;
}

}  // namespace tidemates

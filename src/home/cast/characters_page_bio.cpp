/*
 * Fills the bio view for one book and switches it between members. Load clears what the last book
 * left, copies the card table and makes a portrait for each member with a card; Select then
 * changes the notes, the avatar and the couple, and leaves the selection marker to the end of the
 * frame. Avatars are made when first selected and kept for later visits. ClearCache, which also
 * runs when the view is disabled, destroys what was made and forgets who was selected.
 */
#include "home/cast/characters_page_bio.h"

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/util/routine_extensions.h"
#include "core/util/util.h"
#include "core/widgets/autofocus_scroll.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/cast/cast_motion.h"
#include "home/cast/notes_custom.h"
#include "home/cast/tidemate_bio_info.h"
#include "home/catalogue/book_paths.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

// The local x from which an avatar comes in and to which it leaves.
constexpr float kOffStage = -1000;

Tween Slide(const Ref<SceneObject>& avatar, float from, float to) {
  // Ends a slide still running on this avatar, so that two do not move it at once when the player
  // switches back quickly.
  KillTweens(avatar);
  return MoveLocalXTo(avatar, to, 0.5s).From(from).WithEase(Ease::InOutExpo);
}

}  // namespace

REGISTER_COMPONENT(CharactersPageBio);

std::string CastTemplatePath(std::string_view book, std::string_view name) {
  return BookResource(book, "Prefabs/").append(name);
}

Ref<SceneObject> InstantiateBehind(std::string_view path, const Ref<SceneObject>& parent) {
  const Ref<SceneObject> original = ResourcesEx::LoadTemplate(path);
  if (!original) return nullptr;
  const Ref<SceneObject> copy = Instantiate(original, parent);
  copy->SetAsFirstSibling();
  return copy;
}

void CharactersPageBio::Describe(Schema<CharactersPageBio>& schema) {
  using Self = CharactersPageBio;
  schema.Field("photosParent", &Self::photosParent_).Required();
  schema.Field("selection", &Self::selection_).Required();
  schema.Field("shadow", &Self::shadow_).Required();
  schema.Field("autofocus", &Self::autofocus_).Required();
  schema.Field("avatarBgParent", &Self::avatarBgParent_).Required();
  schema.Field("avatarParent", &Self::avatarParent_).Required();
  schema.Field("notesRoot", &Self::notesRoot_).Required();
  schema.Field("notesDefault", &Self::notesDefault_).Required();
  schema.Field("characterName", &Self::characterName_).Required();
  schema.Field("status", &Self::status_).Required();
  schema.Field("occupation", &Self::occupation_).Required();
  schema.Field("observations", &Self::observations_).Required();
  schema.Field("couple", &Self::couple_);
  schema.Field("gradientColor", &Self::gradientColor_);
}

// Runs before anything was loaded as well as after, so each reference may be empty here.
void CharactersPageBio::ClearCache() {
  if (Constants::VERBOSE()) Log::Info("CLEAR CACHE: CharactersPageBio");
  if (avatarParent_) DestroyChildren(avatarParent_);
  // Destroys the portraits one by one, which leaves other children of their parent alone.
  for (const auto& [character, portrait] : photos_) Destroy(portrait);
  Destroy(std::exchange(avatarBg_, nullptr));
  Destroy(std::exchange(notesCustom_, nullptr));
  avatars_.clear();
  photos_.clear();
  // Without this, Select would take the same member in the next load for one already on show and
  // do nothing.
  currentAvatar_.clear();
}

void CharactersPageBio::Load() {
  ClearCache();
  book_ = BookPreviewCanvasUI::book;
  notesCustom_ = InstantiateBehind(CastTemplatePath(book_, "notesCustom"), notesRoot_);
  // The default notes stand in only when the book brings none of its own.
  notesDefault_->SetActive(!notesCustom_);

  const auto runner = RunnerLibrary::GetInstance();
  // Without a library the table is empty, so there are no portraits and Select turns every name
  // away.
  characterCards_ = runner ? runner->GetCharacterCards(book_) : CharacterCardTable::Cards();
  for (const auto& [key, entry] : characterCards_) {
    if (!key.empty() && entry.card) AddPortrait(key);
  }
  Log::Info("Load AvatarBG---");
  avatarBg_ = InstantiateBehind(CastTemplatePath(book_, "Bg/AvatarBg"), avatarBgParent_);
}

void CharactersPageBio::AddPortrait(const std::string& character) {
  const std::string path = CastTemplatePath(book_, "BioTemplate");
  const Ref<SceneObject> original = ResourcesEx::LoadTemplate(path);
  if (!original) return Log::Warning("UNABLE TO LOAD <color=white>{}</color>", path);

  const Ref<SceneObject> portrait = Instantiate(original, photosParent_);
  portrait->SetName(character);
  photos_[character] = portrait;
  if (const auto info = portrait->GetComponent<TidemateBioInfo>()) {
    info->LoadCharacter(book_, character);
    // The name is captured by value, since the handler outlives this call. A tap here needs no
    // autofocus but does make a sound, the reverse of a selection from the grid.
    info->GetButton()->onClick.Subscribe(this, [this, character] { Select(character, false, true); });
    if (info->gradientBgSprite) info->gradientBgSprite->SetColor(GetNextGradientBgSprite());
  }
  // Each new portrait is added as a child, so the marker is put last again.
  selection_->SetAsLastSibling();
  // Leaves the portrait added last at full size until a selection is placed.
  Emphasise(character);
}

void CharactersPageBio::Emphasise(const std::string& character) {
  for (const auto& [key, portrait] : photos_) portrait->SetScale(key == character ? 1.0f : 0.9f);
}

Color CharactersPageBio::GetNextGradientBgSprite() {
  // Has to come first, as the remainder below cannot be taken with a size of 0.
  if (gradientColor_.empty()) {
    Log::Warning("No gradient background colors assigned.");
    return {1, 0.92156863f, 0.015686275f, 1};
  }
  // Starts from -1, so three colours come as 0, 1, 2 and 0 again. ClearCache does not reset it,
  // and the next load carries on from there.
  lastGradientIndex_ = (lastGradientIndex_ + 1) % static_cast<int>(gradientColor_.size());
  return gradientColor_[lastGradientIndex_];
}

Ref<SceneObject> CharactersPageBio::ShadowRC(const std::string& character) const {
  const auto portrait = photos_.find(character);
  // Gives nothing as well when the character has no portrait or the portrait has no info
  // component.
  const auto info = portrait != photos_.end() ? portrait->second->GetComponent<TidemateBioInfo>() : nullptr;
  return info ? info->shadowRC : nullptr;
}

bool CharactersPageBio::HasCard(const std::string& character) const {
  const LibraryCharacterCard* entry = characterCards_.Find(character);
  // An entry alone is not enough: the table also lists members whose card is absent.
  return entry != nullptr && entry->card;
}

void CharactersPageBio::Select(const std::string& character, bool do_auto_focus, bool sound) {
  // HasCard is what allows the lookup and the dereference of the card below without further
  // checks. Selecting the member on show changes nothing.
  if (character.empty() || character == currentAvatar_ || !HasCard(character)) return;
  if (Constants::VERBOSE()) Log::Info("Select Character Bio <b>{}</b>", character);
  if (do_auto_focus) autofocus_->Focus(character);
  if (sound) AudioManager::Play("Ui_Tap_Basic");

  const LibraryCharacterCard& entry = characterCards_.at(character);
  ShowNotes(character, *entry.card);
  SwapAvatar(character);
  if (const auto partner = couple_.Show(book_, entry.narrativeInfo.get())) {
    // CoupleView leaves the partner's name to its owner, so it is written here.
    couple_.coupleName->SetText(App::GetTidemates()->GetInGameName(*partner));
  }
  // Waits until the frame's other work is done, so that the portrait's position is read after it.
  // The name is copied for the same reason.
  RoutineExtensions::DoOnEndOfFrame(this, [this, character] { PlaceSelection(character); });
}

void CharactersPageBio::ShowNotes(const std::string& character, const BookCharacterCard& card) {
  CastMotion::Refresh(notesRoot_);
  characterName_->SetText(App::GetTidemates()->GetInGameName(character));
  status_->SetText(card.GetLine(0));
  occupation_->SetText(card.GetLine(1));
  observations_->SetText(card.GetLine(2));
  if (const auto notes = notesCustom_ ? notesCustom_->GetComponent<NotesCustom>() : nullptr) notes->Init(card);
}

void CharactersPageBio::SwapAvatar(const std::string& character) {
  // Makes the new member current and takes the previous one's avatar in one step; there is none on
  // the first selection after a load.
  if (const Ref<SceneObject> leaving = avatars_[std::exchange(currentAvatar_, character)]) {
    // Stays active until the slide ends, or it would vanish instead of leaving.
    Slide(leaving, 0, kOffStage).OnComplete(leaving, [leaving] { leaving->SetActive(false); });
  }
  if (!avatars_[character]) {
    // Dressed before its first drawing, as the cards show them: a skeletal avatar only records a later dress.
    const std::string key = ToLower(character);
    const auto avatar = AvatarTidemate::InstanceTemplate(book_, key, avatarParent_, false);
    // The slot stays empty, so a later selection of this member tries again.
    if (!avatar) return;
    avatar->InitWithDress(book_, key, AvatarDress::DAYWEAR);
    avatars_[character] = avatar->Object();
  }
  // An avatar kept from an earlier visit was made inactive when it left.
  avatars_[character]->SetActive(true);
  Slide(avatars_[character], kOffStage, 0);
}

void CharactersPageBio::PlaceSelection(const std::string& character) {
  if (const auto place = ShadowRC(character)) Core::Util::CopyRect(shadow_, place);
  const auto portrait = photos_.find(character);
  // The cache may have been cleared or the strip hidden since the selection; the marker and the
  // sizes then stay as they are.
  if (portrait == photos_.end() || !portrait->second->ActiveInHierarchy()) return;
  selection_->SetAnchoredPosition(portrait->second->AnchoredPosition());
  Emphasise(character);
}

}  // namespace tidemates

/*
 * Carries a cut-scene from its start to its closing callbacks behind a transition overlay. `Begin`
 * stores the callbacks and activates the object; being enabled starts `CR_Load`, which waits for
 * the cover, shows the scene and has the derived class load its character. The shots then act on
 * the avatar that `ShowAvatar` kept. Finishing or skipping covers the screen again and destroys
 * the object a little later, and `OnDestroyed` reports the end.
 */
#include "characters/cast/cast_cutscene.h"

#include "characters/avatars/avatar_tidemate.h"
#include "core/screens/transition_fx.h"
#include "engine/audio/audio_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

using namespace std::chrono_literals;

// How long the transition overlay takes to cover the screen, on the way in and on the way out.
constexpr Seconds kCoverIn = 0.5s;
constexpr Seconds kCoverOut = 0.2s;

void Call(const Action& callback) {
  if (callback) Guarded("a cut-scene's callback", callback);
}

}  // namespace

void CastCutscene::Describe(Schema<CastCutscene>& schema) {
  schema.Field("canvasRoot", &CastCutscene::canvasRoot_).Required();
  schema.Field("rootCamera", &CastCutscene::rootCamera_);
  schema.Field("nameGraphic", &CastCutscene::nameGraphic_);
  schema.Field("skip", &CastCutscene::skip_);
}

void CastCutscene::Begin(std::string name, std::string_view book_key, Action on_show, Action on_hide,
                         Action on_complete) {
  Object()->SetName(std::move(name));
  bookKey_ = book_key;
  onShow_ = std::move(on_show);
  onHide_ = std::move(on_hide);
  onComplete_ = std::move(on_complete);
  // Activation comes last because it leads to `OnEnabled` and the loading, which read the book key
  // and the callbacks set above.
  Object()->SetActive(true);
}

void CastCutscene::OnStarted() {
  if (skip_) skip_->onClick.Subscribe(this, &CastCutscene::Skip);
}

void CastCutscene::OnEnabled() {
  // The scene stays hidden until the overlay has had its half second to cover the screen.
  SetVisible(false);
  StartRoutine(CR_Load());
}

void CastCutscene::SetVisible(bool visible) {
  SetActive(rootCamera_, visible);
  SetActive(canvasRoot_, visible);
}

Routine CastCutscene::CR_Load() {
  TransitionFX::Start(0);
  co_await Wait(kCoverIn);
  SetVisible(true);
  // Runs while the overlay is still up, so whatever the caller changes beneath it is not seen
  // changing.
  Call(onShow_);
  co_await NextFrame();
  Guarded("loading a cut-scene's character", [this] { LoadCharacter(); });
  TransitionFX::Stop();
}

void CastCutscene::ShowAvatar(const Ref<SceneObject>& root, std::string_view key, AvatarDress dress) {
  DestroyChildren(root);
  tidemateInstance_ = AvatarTidemate::InstanceTemplate(bookKey_, key, root, true);
  // The null reference is kept: the shots test for it, so the cut-scene still runs to its end
  // without a figure.
  if (!tidemateInstance_) return;
  // A scale of -1 across mirrors the figure, so it faces the other way.
  tidemateInstance_->Object()->SetScale({-1, 1});
  tidemateInstance_->SetDress(dress);
  tidemateInstance_->RefreshSkin(true);
}

bool CastCutscene::ShowName(std::string_view path) {
  const Sprite name = ResourcesEx::LoadSprite(path);
  if (nameGraphic_) nameGraphic_->SetSprite(name);
  if (!name) SetActive(nameGraphic_, false);
  return static_cast<bool>(name);
}

void CastCutscene::PlayAnimCTS_Shot1() {
  if (!tidemateInstance_) {
    Log::Warning("Skip Shot1...");
    return;
  }
  tidemateInstance_->PlayAnim("idle", 1, false);
  tidemateInstance_->SetExpression(AvatarExpresion::IDLE);
}

void CastCutscene::PlayAnimCTS_Shot2() {
  if (tidemateInstance_) tidemateInstance_->SetExpression(AvatarExpresion::CTS_FLIRTY);
}

void CastCutscene::PlayAnimCTS_Shot3() {
  if (tidemateInstance_) tidemateInstance_->PlayAnimNoMix("CTS_LevelIn", 1, false);
}

void CastCutscene::PlayAnimCTS_RestoreNarrative() { Call(onHide_); }

void CastCutscene::PlayAnimCTS_Finish() {
  TransitionFX::Start(0);
  // The delay gives the overlay its 0.2 seconds to cover the screen before the scene vanishes;
  // `OnDestroyed` then lifts it.
  Destroy(Object(), kCoverOut);
}

void CastCutscene::Skip() {
  PlayAnimCTS_Finish();
  AudioController::Stop(kSound);
}

void CastCutscene::OnDestroyed() {
  // After `PlayAnimCTS_RestoreNarrative` this is the second run of `onHide_`, so the callback must
  // bear repeating. After an early skip it is the first.
  Call(onHide_);
  Call(TransitionFX::Stop);
  Call(onComplete_);
}

void CutsceneRelay::Describe(Schema<CutsceneRelay>& schema) {
  schema.Method("PlayAnimCTS_Shot1", &CutsceneRelay::PlayAnimCTS_Shot1);
  schema.Method("PlayAnimCTS_Shot2", &CutsceneRelay::PlayAnimCTS_Shot2);
  schema.Method("PlayAnimCTS_Shot3", &CutsceneRelay::PlayAnimCTS_Shot3);
  schema.Method("PlayAnimCTS_RestoreNarrative", &CutsceneRelay::PlayAnimCTS_RestoreNarrative);
  schema.Method("PlayAnimCTS_Finish", &CutsceneRelay::PlayAnimCTS_Finish);
}

}  // namespace tidemates

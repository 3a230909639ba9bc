/*
 * Introduces a cast member with a template of their own or a shared one. `Instance` records the
 * meeting, makes the object and calls `Begin`, after which the base class drives the scene and
 * calls back into `LoadCharacter`. This class adds a sound that lasts as long as the scene, and a
 * flag that lets the finish take effect once.
 */
#include "characters/cast/tidemate_cts.h"

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/strings.h"
#include "engine/scene/templates.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

Ref<SceneObject> InstantiateIntroduction(std::string_view book_key, std::string_view key) {
  // The key goes in upper case here: "coral" looks for "Prefabs/TidemateCTS_CORAL" in the book.
  const std::string path = BookResource(book_key, "Prefabs/TidemateCTS_" + ToUpper(key));
  if (const Ref<SceneObject> own = ResourcesEx::LoadTemplate(path)) return Instantiate(own);
  Log::Info("USING DEFAULT TIDEMATE INTRO FOR {}...", key);
  return InstantiateTemplate("Cutscenes/TidemateCTS");
}

}  // namespace

REGISTER_COMPONENT(TidemateCTS);
REGISTER_COMPONENT(TidemateCTS_Anim);

void TidemateCTS::Describe(Schema<TidemateCTS>& schema) {
  schema.Base<CastCutscene>();
  schema.Field("tidemateRoot", &TidemateCTS::tidemateRoot_).Required();
  schema.Field("tidemateDress", &TidemateCTS::tidemateDress_);
}

Ref<TidemateCTS> TidemateCTS::Instance(std::string_view book_key, std::string_view tidemate_key, Action on_show,
                                       Action on_hide, Action on_complete) {
  Ref<SceneObject> object;
  try {
    // Recorded before anything is loaded, so a cut-scene that fails afterwards still leaves the
    // member met.
    App::Game()->CharactersAdd(App::Book(), tidemate_key, true);
    object = InstantiateIntroduction(book_key, tidemate_key);
    const auto cutscene = object->GetComponent<TidemateCTS>();
    cutscene->tidemateKey_ = tidemate_key;
    // `on_complete` is copied, not moved like the others, because the failure path below still has
    // to call it.
    cutscene->Begin("Runtime - TidemateCTS", book_key, std::move(on_show), std::move(on_hide), on_complete);
    return cutscene;
  } catch (const std::exception&) {
    Log::Warning("Unable to instance CutScene Tidemate: {}", tidemate_key);
    Destroy(object);
  }
  if (on_complete) on_complete();
  return nullptr;
}

void TidemateCTS::OnStarted() {
  AudioManager::Play(kSound);
  // The base connects the skip button, so leaving out this call would leave the button dead.
  CastCutscene::OnStarted();
}

void TidemateCTS::LoadCharacter() {
  ShowAvatar(tidemateRoot_, tidemateKey_, tidemateDress_);
  const std::string path = AvatarsFolder(bookKey_) + "Names/" + tidemateKey_;
  if (!ShowName(path)) Log::Warning("Not found Tidemate Name: {}", path);
  PlayAnimCTS_Shot1();
}

void TidemateCTS::PlayAnimCTS_Finish() {
  // The first call reads false and goes on. A second, such as the clip's own finish event after a
  // skip, reads true and stops, so overlay and destruction are not started again.
  if (std::exchange(isFinishing_, true)) {
    Log::Info("SKIP Finishing...");
    return;
  }
  CastCutscene::PlayAnimCTS_Finish();
}

void TidemateCTS::OnDestroyed() {
  CastCutscene::OnDestroyed();
  // `Skip` stops the sound itself; this covers a scene that ends in any other way.
  AudioController::Stop(kSound);
}

void TidemateCTS_Anim::Describe(Schema<TidemateCTS_Anim>& schema) {
  schema.Base<CutsceneRelay>();
  schema.Field("tidemateCTS", &TidemateCTS_Anim::cutscene_).Required();
}

}  // namespace tidemates

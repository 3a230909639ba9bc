/*
 * Changes scenes under an overlay that outlives the scene it was opened in. `Open` puts up a fresh
 * overlay; `CR_Enter` plays the way in, waits `timeIn_` and loads the scene, and `CR_Exit` plays
 * the way out and destroys the overlay. With a manual fade-out that last step waits for `FadeOut`.
 * The current overlay is shared through `open_overlay`, which may still refer to a doomed object,
 * so `IsOpen` is the test to use.
 */
#include "core/screens/screen_loader.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeletal_view.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

Ref<ScreenLoader> open_overlay;

}  // namespace

REGISTER_COMPONENT(ScreenLoader);

void ScreenLoader::Describe(Schema<ScreenLoader>& schema) {
  schema.Field("timeIn", &ScreenLoader::timeIn_);
  schema.Field("timeOut", &ScreenLoader::timeOut_);
  schema.Field("speedIn", &ScreenLoader::speedIn_);
  schema.Field("speedOut", &ScreenLoader::speedOut_);
  schema.Field("skeleton", &ScreenLoader::skeleton_);
  schema.Field("anim", &ScreenLoader::anim_);
}

void ScreenLoader::Open(const std::string& new_screen, bool manual_fade_out) {
  const Ref<ScreenLoader> loader = InstantiateTemplate("Core/ScreenLoader")->GetComponent<ScreenLoader>();
  // Read before `CloseNow`, which dooms the old overlay: asked afterwards, `IsOpen` would give
  // null and the entry would play again over a screen that was covered already.
  const bool was_covered = bool(IsOpen());
  CloseNow();
  open_overlay = loader;
  loader->Object()->SetName("ScreenLoader");
  KeepAcrossScenes(loader->Object());
  loader->sceneName_ = new_screen;
  loader->manualFadeOut_ = manual_fade_out;
  if (loader->skeleton_) loader->skeleton_->InitializeView();

  if (was_covered) {
    loader->PlayAnim("still");
    loader->LoadScene();
  } else {
    loader->StartRoutine(loader->CR_Enter());
  }
  onSceneLoaded.Raise(new_screen);
}

void ScreenLoader::FadeOut() {
  try {
    if (const Ref<ScreenLoader> loader = IsOpen()) loader->StartRoutine(loader->CR_Exit());
  } catch (const std::exception&) {
    Log::Warning("Exception ScreenLoader.FadeOut");
  }
}

Ref<ScreenLoader> ScreenLoader::IsOpen() {
  return open_overlay && !open_overlay->Object()->Doomed() ? open_overlay : nullptr;
}

void ScreenLoader::CloseNow() {
  if (!open_overlay) return;
  open_overlay->StopAllRoutines();
  Destroy(open_overlay->Object());
}

void ScreenLoader::PlayAnim(std::string_view name, std::optional<float> skeletal_speed) {
  if (anim_) anim_->Play(name);
  if (!skeleton_) return;
  skeleton_->ClearTrack(0);
  // Without a speed, as for "still", nothing is put on the cleared track, so no skeletal animation
  // plays.
  if (skeletal_speed) skeleton_->PlayOnce(0, name, *skeletal_speed);
  skeleton_->ShowPose();
}

void ScreenLoader::LoadScene() {
  Scenes::Load(sceneName_);
  if (!manualFadeOut_) StartRoutine(CR_Exit());
}

Routine ScreenLoader::CR_Enter() {
  PlayAnim("in", speedIn_);
  co_await Wait(timeIn_);
  LoadScene();
}

Routine ScreenLoader::CR_Exit() {
  co_await EndOfFrame();
  co_await Renderer::UntilPicturesDecoded();
  PlayAnim("out", speedOut_);
  co_await Wait(timeOut_);
  Destroy(Object());
}

}  // namespace tidemates

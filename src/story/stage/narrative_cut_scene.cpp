/*
 * Plays a book's cut-scene over the story and hands control back when it ends. Instance creates
 * the scene and stores the callbacks; the scene's own animation then calls OnFinish, directly or
 * through CTS_AnimRedirect. An intro may lead into character creation first, and both routes meet
 * in Close, which destroys the objects and resumes the story. The screen is kept awake from the
 * opening until OnFinish or destruction.
 */
#include "story/stage/narrative_cut_scene.h"

#include "characters/creation/character_creation_manager.h"
#include "core/app/app.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "engine/platform/platform.h"
#include "engine/scene/templates.h"
#include "home/catalogue/book_paths.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "story/stage/stage_helpers.h"

namespace tidemates {
namespace {

// Looks for the plain name, then the prefixed one: "intro", then "CTS_intro". It throws before
// anything is instantiated, so a failed search leaves no object behind.
Ref<NarrativeCutScene> Create(const std::string& book_key, const std::string& name) {
  const std::string folder = BookResource(book_key, "Prefabs/");
  Ref<SceneObject> original = LoadTemplate(folder + name);
  if (!original) original = LoadTemplate(folder + "CTS_" + name);
  if (!original || !original->GetComponent<NarrativeCutScene>())
    throw std::runtime_error("the book has no such cut-scene");

  const Ref<SceneObject> object = Instantiate(original);
  object->SetName("Runtime - Cutscene");
  return object->GetComponent<NarrativeCutScene>();
}

void ResumeStory(const Action& on_hide, const Action& on_complete) {
  if (on_hide) on_hide();
  TransitionFX::Stop();
  if (on_complete) on_complete();
}

}  // namespace

REGISTER_COMPONENT(NarrativeCutScene);
REGISTER_COMPONENT(CTS_AnimRedirect);

void NarrativeCutScene::Describe(Schema<NarrativeCutScene>& schema) {
  schema.Field("isCreationIntro", &NarrativeCutScene::isCreationIntro_);
  schema.Method("OnFinish", &NarrativeCutScene::OnFinish);
  schema.Method("OnRestoreNarrative", &NarrativeCutScene::OnRestoreNarrative);
}

void NarrativeCutScene::Instance(const std::string& book_key, const std::string& cutscene, Action on_show,
                                 Action on_hide, Action on_complete) {
  Ref<NarrativeCutScene> created;
  try {
    created = Create(book_key, cutscene);
    if (created->isCreationIntro_) {
      Analytics::Send_FTUE(FTUE_Steps::STEP_007_INTRO);
      Analytics::Send_FTUEEvent("intro_shown");
    }
    created->onHide_ = on_hide;
    created->onComplete_ = on_complete;
    Platform::Current().SetKeepAwake(true);
    if (on_show) on_show();
  } catch (const std::exception& error) {
    Log::Warning("EXCEPTION opening CutScene: <b><color=lightred>{}</color></b>\n{}", cutscene, error.what());
    // A failed cut-scene must not block the story, so it is removed and the story resumes as if it
    // had ended. The callbacks were copied into the object, so the arguments are still usable
    // here.
    if (created) Destroy(created->Object());
    ResumeStory(on_hide, on_complete);
  }
}

// Leaves the callback set, so Close calls it again; it must bear being called twice.
void NarrativeCutScene::OnRestoreNarrative() {
  if (onHide_) onHide_();
}

void NarrativeCutScene::OnFinish() {
  Platform::Current().SetKeepAwake(false);
  // Only the first call goes on. A repeated finish event would otherwise open character creation
  // or close the scene a second time.
  if (std::exchange(isFinishing_, true)) return;
  Time::SetScale(1);

  if (isCreationIntro_) {
    if (!App::Game()->PlayedBook(App::Book())) {
      TransitionFX::Start(kBlackCover);
      // Gives the cover time to close before the creation screen opens.
      CallAfter(this, 0.25s, [this] { OpenCreation(); });
      return;
    }
    Log::Info("Skip Intro Character Creation, due already created for book: <color=orange>{}</color>", App::Book());
  }
  Log::Info("Destroy Cutscene");
  Close();
}

void NarrativeCutScene::OpenCreation() {
  const auto on_loaded = [this] {
    TransitionFX::Stop();
    // Hidden, not destroyed: this object still has to handle the return from character creation.
    Object()->SetActive(false);
  };
  const auto on_return = [this](const Ref<SceneObject>& screen) {
    TransitionFX::Start(kPlainCover);
    Log::Info("Destroy Cutscene-2");
    Close(screen);
  };
  CharacterCreationManager::Show(App::Book(), Owned(this, on_loaded), Owned(this, on_return), false);
}

void NarrativeCutScene::Close(const Ref<SceneObject>& creation_screen) {
  CallAfter(this, 0.1s, [this, creation_screen] {
    Destroy(creation_screen);
    Destroy(Object());
    // Both callbacks are taken out of the members as they are passed on, so neither can run again
    // from here.
    ResumeStory(std::exchange(onHide_, nullptr), std::exchange(onComplete_, nullptr));
  });
}

void NarrativeCutScene::OnDestroyed() {
  // Covers a scene destroyed before it finished; otherwise OnFinish has already let the screen
  // sleep.
  if (!isFinishing_) Platform::Current().SetKeepAwake(false);
}

void CTS_AnimRedirect::Describe(Schema<CTS_AnimRedirect>& schema) {
  schema.Field("narrativeCutscene", &CTS_AnimRedirect::narrativeCutscene_);
  schema.Method("OnFinish", &CTS_AnimRedirect::OnFinish);
}

// Lets an animation on another object finish the cut-scene; with no target set it does nothing.
void CTS_AnimRedirect::OnFinish() {
  if (narrativeCutscene_) narrativeCutscene_->OnFinish();
}

}  // namespace tidemates

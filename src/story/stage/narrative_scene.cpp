/*
 * Makes a scene's background from a book's templates, starts its clip, and passes the clip's
 * events on to the story canvas. InstanceTemplate loads the template, notes the scene's name,
 * switches the stage layout and then makes the object under the given root. When the clip calls
 * EndCutscene, the canvas flag `waitingSceneAnim` is cleared, which is what the waiting scene
 * command polls.
 */
#include "story/stage/narrative_scene.h"

#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "home/catalogue/book_paths.h"
#include "story/player/narrative_canvas.h"
#include "story/stage/scene_layout.h"

namespace tidemates {
namespace {

// The prefix is joined as it stands, so a folder brings its own slash: "TV/" and "pool" give
// "Scenes/TV/pool".
std::string ScenePath(std::string_view book_key, std::string_view prefix, std::string_view scene_name) {
  return BookResource(book_key, fmt::format("Scenes/{}{}", prefix, scene_name));
}

}  // namespace

REGISTER_COMPONENT(NarrativeScene);

void NarrativeScene::Describe(Schema<NarrativeScene>& schema) {
  schema.Method("EndCutscene", &NarrativeScene::EndCutscene);
  schema.Method("ShowSeparator", &NarrativeScene::ShowSeparator);
}

Ref<NarrativeScene> NarrativeScene::InstanceTemplate(const std::string& book_key, const std::string& scene_name,
                                                     const std::string& anim_name, const Ref<SceneObject>& root) {
  const std::string path = ScenePath(book_key, "", scene_name);
  Ref<SceneObject> object;
  try {
    // The prefixed template wins: for "pool", "Scenes/Scene_pool" is tried before "Scenes/pool".
    Ref<SceneObject> original = LoadTemplate(ScenePath(book_key, "Scene_", scene_name));
    if (!original) original = LoadTemplate(path);
    if (!original) {
      Log::Warning("Not found Scene <color=white>{}</color>", path);
      return nullptr;
    }
    // Must be set before the layout call below, because the television wall is built from this
    // name and not from the argument.
    currentSceneName = scene_name;
    if (const auto canvas = NarrativeCanvas::GetInstance()) IsCustomScene_Command(*canvas, scene_name);
    object = Instantiate(original, root);
  } catch (const std::exception& error) {
    Log::Warning("Can't instance Narrative Scene to instance: {}\n{}", path, error.what());
    return nullptr;
  }

  // Deleting a scene and ending the narrator's background both find their objects by this name.
  object->SetName(scene_name);
  const auto scene = object->GetComponent<NarrativeScene>();
  if (scene && !anim_name.empty()) scene->PlayAnim(anim_name);
  return scene;
}

Ref<SceneObject> NarrativeScene::GetOneNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name) {
  return LoadTemplate(ScenePath(book_key, "TV/", scene_name));
}

Ref<SceneObject> NarrativeScene::GetTwoNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name) {
  return LoadTemplate(ScenePath(book_key, "TWONPCTV/", scene_name));
}

void NarrativeScene::PlayAnim(const std::string& name) {
  const auto anm = GetComponent<Animator>();
  if (!anm) return Log::Warning("Error. Animator not found!\nScene:{}", Object()->Name());
  anm->Play(name);
}

void NarrativeScene::EndCutscene() {
  const auto canvas = NarrativeCanvas::GetInstance();
  if (!canvas) return Log::Warning("Error. Not found narrative!\nScene:{}", Object()->Name());
  // The story is released a quarter of a second after the clip's event, not at the event itself.
  CallAfter(this, 0.25s, [canvas] { canvas->waitingSceneAnim = false; });
}

void NarrativeScene::ShowSeparator() {
  if (const auto canvas = NarrativeCanvas::GetInstance()) canvas->ShowSeparator();
}

}  // namespace tidemates

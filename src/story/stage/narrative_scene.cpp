#include "story/stage/narrative_scene.h"

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/util/util.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/story_commands.h"

namespace tidemates {

namespace {

// Incomplete: cuts straight to the background, and clears the stage without motion.
void Command_Scene(NarrativeCanvas& canvas, const Words& words) {
  canvas.sceneDress = Core::Util::StringToAvatarDress(words.at(0));
  canvas.OnRegisterRuntimeScene(words.at(1), "In", EnumName(canvas.sceneDress), ++canvas.numSceneChanges);
  if (canvas.IsReplaying()) return;
  DestroyChildren(canvas.sceneRoot);
  NarrativeScene::InstanceTemplate(NarrativeCanvas::sharedParams.bookKey, words.at(1), "In", canvas.sceneRoot);
  for (const SpeakerSlot& slot : canvas.groupTidemates) slot->ReleaseNow();
  canvas.groupPlayer->SetTidemate("player", canvas.sceneDress);
  canvas.separatorUI->SetActive(true);
  canvas.ShowSeparator();
}

const StoryCommands kCommands{{"scene", Command_Scene}};

}  // namespace

REGISTER_COMPONENT(NarrativeScene);

// Incomplete: shows the scene's picture in place of its template, and switches no layout.
Ref<NarrativeScene> NarrativeScene::InstanceTemplate(const std::string& book_key, const std::string& scene_name,
                                                     const std::string&, const Ref<SceneObject>& root) {
  currentSceneName = scene_name;
  const Ref<SceneObject> object = SceneObject::Create(scene_name, root);
  object->Stretch();
  const Ref<Image> picture = object->AddComponent<Image>();
  picture->SetSprite(Sprite::Load(fmt::format("Books/BooksData/{}/Art/{}", book_key, scene_name)));
  picture->SetCover(true);
  return object->AddComponent<NarrativeScene>();
}

Ref<SceneObject> NarrativeScene::GetOneNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name) {
  return LoadTemplate(fmt::format("Books/BooksData/{}/Scenes/TV/{}", book_key, scene_name));
}

}  // namespace tidemates

/*
 * Works out from a scene's name how the stage is laid out, and applies it to the canvas.
 * IsCustomScene_Command runs as a background is made and again when the narrator's ends; it sets
 * the two close-up controllers and picks the cast slots in use. The television is rebuilt from
 * `currentSceneName`, so that must be set before the call.
 */
#include "story/stage/scene_layout.h"

#include "characters/avatars/avatar_tidemate.h"
#include "engine/anim/animator.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/stage/diary_room_controller.h"
#include "story/stage/narrative_scene.h"
#include "story/stage/secret_house_living_room_controller.h"
#include "story/stage/stage_helpers.h"

namespace tidemates {
namespace {

constexpr Vec2 kLoneNarratorPosition{0, -250};
constexpr float kHurriedSpeed = 100;

struct TvWallState {
  std::string twoNpcTvLastSceneName;
};

// "Diary_Room_night" counts, "diary_room_group_2" does not.
bool IsDiaryRoom(std::string_view scene_name) {
  const std::string name = ToLower(scene_name);
  return Contains(name, "diary_room") && !Contains(name, "diary_room_group");
}

void MoveOntoScreen(NarrativeDialogGroup& slot, const Ref<SceneObject>& root) {
  slot.avatarRoot = root;
  if (slot.avatarInstance) slot.avatarInstance->Object()->SetParent(root);
}

void RefreshTvWall(NarrativeCanvas& canvas) {
  const std::string& name = NarrativeScene::currentSceneName;
  // Stores the new name and compares the old one in one step. Other scenes do not come here, so
  // "pool_tv", "garden", "pool_tv" keeps the same television.
  if (std::exchange(canvas.State<TvWallState>().twoNpcTvLastSceneName, name) == name) return;

  // Entry 0 is the standard television; entry 1 is the scene's own, or empty.
  const Ref<SceneObject> standard = canvas.twoNPCTVSceneRef[0];
  const Ref<SceneObject> stale = canvas.twoNPCTVSceneRef[1];
  const auto own = NarrativeScene::GetTwoNpcTvSceneTvImage(PlayingBook(), name);
  canvas.twoNPCTVSceneRef[1] = own ? Instantiate(own, standard->Parent()) : nullptr;
  standard->SetActive(!own);

  const Ref<SceneObject> screen = own ? canvas.twoNPCTVSceneRef[1] : standard;
  screen->SetAsFirstSibling();
  // The slots are crossed: slot 1 takes the first screen and slot 0 the second. A template
  // therefore needs a first child with at least two children.
  MoveOntoScreen(*canvas.groupTvTidemates.at(1), screen->Child(0)->Child(0));
  MoveOntoScreen(*canvas.groupTvTidemates.at(0), screen->Child(0)->Child(1));
  // Comes last, because avatars still parented to the old television would be destroyed with it.
  Destroy(stale);
}

}  // namespace

bool IsNarratorScene(std::string_view scene_name) { return ToLower(scene_name).starts_with("narrator_"); }

bool IsTvScene(std::string_view scene_name) { return ToLower(scene_name).ends_with("_tv"); }

bool IsCustomScene_Command(NarrativeCanvas& canvas, std::string_view scene_name) {
  const bool diary = IsDiaryRoom(scene_name);
  // The diary room wins: "diary_room_tv" is not treated as a television scene.
  const bool tv = !diary && IsTvScene(scene_name);
  canvas.separatorUI->SetActive(!diary && !tv);
  canvas.groupPlayer->GetComponent<DiaryRoomController>()->OnZoomInPlayer(diary);
  // The empty television must not hang in the diary room.
  canvas.groupPlayer->GetComponent<SecretHouseLivingRoomController>()->OnZoomInPlayer(tv);

  if (tv) RefreshTvWall(canvas);
  canvas.groupTidemates = tv ? canvas.groupTvTidemates : canvas.groupnonTvTidemates;
  canvas.SetCanvasBook(PlayingBook());
  return diary || tv;
}

void SetNarratorLayout(NarrativeCanvas& canvas, bool narrator_alone) {
  canvas.groupPlayer->ShowGroup(!narrator_alone);
  // The separator is only ever hidden here; callers show it again themselves.
  if (narrator_alone) canvas.separatorUI->SetActive(false);
  canvas.groupNarrator->Object()->SetAnchoredPosition(narrator_alone ? kLoneNarratorPosition : Vec2{0, 0});
}

void FinishSceneAnim(NarrativeCanvas& canvas) {
  // At 100 times the speed, a clip of two seconds ends in 0.02.
  if (const auto animator = canvas.sceneRoot->GetComponentInChildren<Animator>()) animator->SetSpeed(kHurriedSpeed);
}

}  // namespace tidemates

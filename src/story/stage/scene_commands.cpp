/*
 * Runs the story commands that change the background, bring in the narrator's own, or hand the
 * screen to a cut-scene. A scene command reads its words, sets the dress, and then either records
 * the change during a replay or starts a routine on the canvas. That routine may cover the screen
 * and clear the cast, then swaps the background, waits for its entry clip and calls `complete`.
 * SceneState, kept on the canvas, remembers the last background for later changes and for the
 * narrator's end.
 */
#include "story/stage/scene_commands.h"

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/config/config.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/scene_change_ad.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/relationship_commands.h"
#include "story/stage/narrative_cut_scene.h"
#include "story/stage/narrative_scene.h"
#include "story/stage/popup_out_fit_alert.h"
#include "story/stage/scene_layout.h"
#include "story/stage/stage_helpers.h"
#include "story/stage/switch_view_controller.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr char kStoryMusic[] = "Play_Music_Story";
constexpr char kEntryAnim[] = "In";
constexpr char kNarratorScene[] = "narrator_night";
constexpr Seconds kEntryTimeLimit = 8s;
constexpr Seconds kEntryPoll = 0.05s;
constexpr float kCoveredSpeedUp = 4;

struct Background {
  std::string name;
  std::string anim;
};

// Lives with the canvas, and its address is also the key under which the ad's dismiss event is
// subscribed.
struct SceneState : Tracked {
  std::optional<Background> last;  // Of the last "scene" or "sceneFlash".
  int sceneCounter = 0;
};

// Also when the story is left or restarted in the middle of a change.
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(float scale) { Time::SetScale(scale); }
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;
  // Puts back 1, not the scale found at the start, so these scopes must not be nested.
  ~ScopedTimeScale() { Time::SetScale(1); }
};

// Files the step under the current `numSceneChanges`, so a command that counts as a change must
// raise the number first. "sceneFlash" does not raise it and records under the number already
// reached.
void RecordScene(NarrativeCanvas& canvas, const Background& background) {
  canvas.OnRegisterRuntimeScene(background.name, background.anim, EnumName(canvas.sceneDress), canvas.numSceneChanges);
}

void DressPlayerForScene(NarrativeCanvas& canvas) {
  // RedressPlayer changes an avatar only if there is one, so an empty slot is filled first.
  if (!canvas.groupPlayer->avatarInstance) canvas.groupPlayer->SetTidemate("player", canvas.sceneDress);
  RedressPlayer(canvas, canvas.sceneDress);
}

// The background and the cast come back from the last recorded step instead.
void ReplayScene(NarrativeCanvas& canvas, const Background& background) {
  // Kept in a replay too, so that a later "narratorBackground end" knows which background to make.
  canvas.State<SceneState>().last = background;
  RecordScene(canvas, background);
  DressPlayerForScene(canvas);
  RefreshPlayerSkin(canvas);
}

void HideDialogue(NarrativeCanvas& canvas) {
  canvas.dialogCanvas->SetActive(false);
  canvas.topTidematesBar->SetActive(false);
  canvas.HideTexts();
}

void DelayPopUpOutfitAlert() {
  if (!PopupOutFitAlert::Instance) return;
  PopupOutFitAlert::Instance->ShowEMPointAlert(
      TextOr("ETmeterReset",
             "Refill the <b>HW Eye</b> each episode to entertain the public.\n\n Your season entertainment score will "
             "decide if you win Highward!"),
      nullptr);
}

void AnnounceMeterReset(NarrativeCanvas& canvas, const std::string& scene_name) {
  if (Config::IsResetPopupTriggerScene(scene_name, App::Book()) &&
      App::Game()->PlayingEpisode() == Config::ResetPopupTriggerEpisode(App::Book())) {
    CallAfter(&canvas, 1.5s, DelayPopUpOutfitAlert);
  }
}

void ShowSceneChangeAd(SceneState& state) {
  if (!SceneChangeAd::ShowAd(NarrativeCanvas::sharedParams.episodeID, state.sceneCounter)) return;
  // Drops a subscription left by an earlier ad that was never dismissed, so the handler is not
  // registered twice. The handler also removes itself, and so runs once for an ad.
  App::Ads()->OnInterstitialDismiss.Unsubscribe(&state);
  App::Ads()->OnInterstitialDismiss.Subscribe(&state, [&state](bool) {
    App::Ads()->OnInterstitialDismiss.Unsubscribe(&state);
    Prefs::SetString("QOVA2_Last_Ad_Time", std::to_string(NetworkTime::NowTS()));
  });
  App::Ads()->ShowInterstitial("scene_change");
}

// Nobody can walk off a television, so there the cast leaves at once.
Routine CR_ClearStage(NarrativeCanvas& canvas, bool at_once) {
  const Seconds move_time = at_once ? Seconds(0.01) : kExitMove;
  const Seconds wait_time = at_once ? Seconds(0.02) : kExitWait;
  co_await Wait(at_once ? 0.1s : 0.15s);
  for (const SpeakerSlot& slot : canvas.CharacterSlots()) {
    // Awaited one by one, so the cast leaves in slot order. The player's slot is passed over
    // because the player stays on and is redressed for the new scene.
    if (slot != canvas.groupPlayer) co_await slot->CR_Goout(move_time, wait_time);
  }
  for (const auto& card : canvas.groupSnapshot) card->ReleaseNow();
}

Routine CR_AwaitEntry(NarrativeCanvas& canvas) {
  // Keeps a clip without an `EndCutscene` event from holding the story forever. When the flag is
  // already false, the loop ends without waiting.
  const Seconds limit = Time::Now() + kEntryTimeLimit;
  while (canvas.waitingSceneAnim && Time::Now() < limit) co_await Wait(kEntryPoll);
}

// False, with the old background still there, when not even the placeholder can be made.
bool ReplaceBackground(NarrativeCanvas& canvas, const Background& background) {
  // Taken before the new background is made, so the list holds the old objects alone and the loop
  // below cannot destroy the new one.
  const auto old_objects = canvas.sceneRoot->Children();
  // If the book lacks the scene, the placeholder stands in. `currentSceneName` is then
  // "placeholder", which gets the normal layout, while SceneState still holds the name the story
  // asked for.
  if (!NarrativeScene::InstanceTemplate(PlayingBook(), background.name, background.anim, canvas.sceneRoot) &&
      !NarrativeScene::InstanceTemplate("common", "placeholder", background.anim, canvas.sceneRoot)) {
    return false;
  }
  // The short delay lets the new background appear before the old one goes, so no empty stage
  // shows between them.
  for (const auto& object : old_objects) Destroy(object, 0.1s);
  return true;
}

// `do_fade` is false for the first scene and for a flash: no cover, no clearing of the cast, and
// the entry clip at normal speed. The background is taken by value because the coroutine goes on
// after its caller has returned.
Routine CR_Scene(NarrativeCanvas& canvas, bool do_fade, Background background, Action complete) {
  SceneState& state = canvas.State<SceneState>();
  AnnounceMeterReset(canvas, background.name);
  if (do_fade) {
    TransitionFX::Start(kPlainCover);
    // Must come before `state.last` is overwritten, as it tests the old background as well as the
    // new: going from "lounge_tv" to "pool" also sends the cast off at once.
    co_await CR_ClearStage(canvas, IsTvScene(background.name) || (state.last && IsTvScene(state.last->name)));
  }
  state.last = background;
  DressPlayerForScene(canvas);
  HideDialogue(canvas);

  if (!ReplaceBackground(canvas, background)) {
    // The dialogue was hidden just above and the cover may be up, so both are undone and the story
    // goes on over the old background.
    ShowStage(canvas);
    TransitionFX::Stop();
    co_return complete();
  }
  const bool narrator = IsNarratorScene(background.name);
  SetNarratorLayout(canvas, narrator);
  RecordScene(canvas, background);
  {
    // Under the cover nobody sees the entry clip, so it runs at four times the speed. The braces
    // end this before the wait below, which runs at normal speed again.
    const ScopedTimeScale speed_up(do_fade ? kCoveredSpeedUp : 1);
    co_await CR_AwaitEntry(canvas);
  }
  canvas.separatorUI->SetActive(!narrator);
  canvas.dialogCanvas->SetActive(true);
  co_await Wait(0.1s);

  if (narrator) {
    if (do_fade) TransitionFX::Stop();
    co_return complete();
  }
  // With `sceneStruckEnabled` off, the story is released before the cover lifts; with it on, the
  // matching line further down releases it once the cover has been told to stop and the old texts
  // are hidden.
  if (!canvas.sceneStruckEnabled) complete();
  if (do_fade) {
    HideCastTexts(canvas);
    canvas.HideOptionButtons();
    TransitionFX::Stop();
    RemoveAffinityGFX(canvas);
  }
  if (canvas.sceneStruckEnabled) complete();
  // Narrator scenes and failed changes have returned by now, so they show no ad, although
  // Command_Scene has counted them.
  ShowSceneChangeAd(state);
}

// The words are the dress, the background and, if given, its animation: with two words the
// animation is "In". The counter for ads goes up even for a replayed or faulty command.
void Command_Scene(NarrativeCanvas& canvas, const Words& words, Action complete) {
  ++canvas.State<SceneState>().sceneCounter;
  AudioManager::PlayMusic(kStoryMusic);
  if (words.size() < 2) {
    Log::Warning("SCENE: Invalid Parameters");
    return complete();
  }
  const Background background{words[1], WordOr(words, 2, kEntryAnim)};
  // Set before the background is made, because the background's clip clears it. A replay makes no
  // background here, so nothing would clear it and it stays false.
  canvas.waitingSceneAnim = !canvas.IsReplaying();
  canvas.sceneDress = Core::Util::StringToAvatarDress(words[0]);
  ++canvas.numSceneChanges;
  canvas.S6_ClearScreenLockedActors();
  if (canvas.IsReplaying()) {
    ReplayScene(canvas, background);
    return complete();
  }
  RecordScene(canvas, background);
  // The first scene gives 1 and appears without a cover; the second gives 2 and is covered.
  // Replayed changes count too, so the first live scene after a resume is normally covered.
  RunStaged(canvas, CR_Scene(canvas, canvas.numSceneChanges > 1, background, complete), complete);
}

// Covers the screen for a quarter of a second, empties the stage and uncovers it before CR_Scene
// makes the new background, so its entry clip is seen from the start. The cast is not sent away.
Routine CR_SceneFlash(NarrativeCanvas& canvas, Background background, Action complete) {
  TransitionFX::Start(kPlainCover);
  canvas.dialogCanvas->SetActive(false);
  co_await Wait(0.25s);
  DestroyChildren(canvas.sceneRoot);
  TransitionFX::Stop();
  co_await CR_Scene(canvas, false, std::move(background), std::move(complete));
}

void Command_SceneFlash(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (words.size() < 2) {
    Log::Warning("SCENE FLASH: Invalid Parameters");
    return complete();
  }
  const Background background{words[1], WordOr(words, 2, kEntryAnim)};
  canvas.sceneDress = Core::Util::StringToAvatarDress(words[0]);
  if (canvas.IsReplaying()) {
    ReplayScene(canvas, background);
    return complete();
  }
  // Set only past the replay branch, which makes no background whose clip could clear it.
  canvas.waitingSceneAnim = true;
  if (!canvas.groupPlayer->avatarInstance) canvas.groupPlayer->SetTidemate("player", canvas.sceneDress);
  canvas.groupPlayer->SetDress(canvas.sceneDress);
  RunStaged(canvas, CR_SceneFlash(canvas, background, complete), complete);
}

void Command_SceneDress(NarrativeCanvas& canvas, const Words& words) {
  // Changes the stored dress alone; the player on stage is not redressed here. `at` throws when
  // the command has no word.
  canvas.sceneDress = Core::Util::StringToAvatarDress(words.at(0));
}

void ShowNarratorUI(NarrativeCanvas& canvas, bool narrator_alone) {
  if (narrator_alone) {
    HideDialogue(canvas);
  } else {
    canvas.dialogCanvas->SetActive(true);
  }
  for (const SpeakerSlot& slot : canvas.CharacterSlots()) slot->ShowGroup(!narrator_alone);
  // The cards are hidden, not released as in CR_ClearStage, so the same cards come back when the
  // narrator ends.
  for (const auto& card : canvas.groupSnapshot) SetActive(card, !narrator_alone);
  SetNarratorLayout(canvas, narrator_alone);
}

Routine CR_StartNarrator(NarrativeCanvas& canvas) {
  Log::Info("Narrative NarratorBackground Mode START...");
  // Collected before the narrator's background is made, so the loop below does not switch that one
  // off too. The earlier ones are switched off and not destroyed, since CR_EndNarrator shows them
  // again.
  const auto earlier = canvas.sceneRoot->GetComponentsInChildren<NarrativeScene>(Inactive::Include);
  if (!NarrativeScene::InstanceTemplate(PlayingBook(), kNarratorScene, kEntryAnim, canvas.sceneRoot)) co_return;
  ShowNarratorUI(canvas, true);
  for (const auto& scene : earlier) SetActive(scene, false);
  co_await CR_AwaitEntry(canvas);
  co_await Wait(0.1s);
}

Routine CR_EndNarrator(NarrativeCanvas& canvas) {
  std::vector<Ref<SceneObject>> narrators, previous;
  // Inactive objects have to be included, because CR_StartNarrator switched the earlier
  // backgrounds off.
  for (const auto& scene : canvas.sceneRoot->GetComponentsInChildren<NarrativeScene>(Inactive::Include)) {
    (scene->Object()->Name() == kNarratorScene ? narrators : previous).push_back(scene->Object());
  }
  // A run that was resumed under the narrator's background has never made the one beneath it.
  const std::optional<Background>& last = canvas.State<SceneState>().last;
  if (previous.empty() && last && last->name != kNarratorScene) {
    // The empty animation name brings the background back without playing its entry clip.
    if (const auto scene = NarrativeScene::InstanceTemplate(PlayingBook(), last->name, "", canvas.sceneRoot))
      previous.push_back(scene->Object());
  }

  ShowNarratorUI(canvas, false);
  // With nothing to go back to, the narrator's background stays and only the narrator's group is
  // hidden.
  if (previous.empty()) {
    Log::Info("Narrative NarratorBackground Mode END (No Previous)...");
    co_return canvas.groupNarrator->ShowGroup(false);
  }
  for (const auto& scene : previous) {
    Log::Info("!FoundPrevious Background:{}", scene->Name());
    scene->SetActive(true);
  }
  Log::Info("Narrative NarratorBackground Mode END (Previous Restore)...");
  for (const auto& scene : narrators) Destroy(scene, 0.01s);
  // InstanceTemplate last set this to the narrator's scene. It must be put right before the layout
  // call, which reads it: with "pool_tv" beneath, the television comes back.
  NarrativeScene::currentSceneName = previous.back()->Name();
  IsCustomScene_Command(canvas, NarrativeScene::currentSceneName);
  canvas.separatorUI->SetActive(true);
  co_await Wait(0.1s);
}

// The words are taken by value because the coroutine may still need them after the caller's list
// is gone.
Routine Command_NarratorBackground(NarrativeCanvas& canvas, Words words) {
  AudioManager::PlayMusic(kStoryMusic);
  if (words.empty()) co_return Log::Warning("NarratorBackground: Invalid Parameters");
  const std::string mode = ToLower(words[0]);
  const std::optional<Background>& last = canvas.State<SceneState>().last;
  ++canvas.numSceneChanges;
  // For "end" the step holds the background returned to, so a resume does not land on the
  // narrator's. `last` still names it, as this command never changes `last`.
  RecordScene(canvas, mode == "end" && last ? *last : Background{kNarratorScene, kEntryAnim});
  if (canvas.IsReplaying()) co_return;

  if (mode == "start") {
    co_await CR_StartNarrator(canvas);
  } else if (mode == "end") {
    co_await CR_EndNarrator(canvas);
  } else {
    co_await Wait(0.1s);
  }
}

void OnShowCutscene(NarrativeCanvas& canvas) { canvas.Object()->SetActive(false); }

// The hide callback may come twice, so this sets fixed states and toggles nothing.
void OnHideCutscene(NarrativeCanvas& canvas) {
  for (const SpeakerSlot& slot : {canvas.groupNarrator, canvas.groupSNText, canvas.groupTV}) slot->ShowGroup(false);
  canvas.Object()->SetActive(true);
  // The cut-scene may have led through character creation.
  const std::string name = PlayingBook().empty() ? "" : App::Game()->PlayerNameGet(PlayingBook());
  canvas.varsRAM->SetValue("$playername", Tessel::Value(name));
}

void Command_CutScene(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (canvas.RuntimeProgress_IsPlaying(complete)) return;
  if (words.empty()) {
    Log::Warning("Unknown CutScene!");
    return complete();
  }
  NarrativeCutScene::Instance(PlayingBook(), words[0], Owned(&canvas, [&canvas] { OnShowCutscene(canvas); }),
                              Owned(&canvas, [&canvas] { OnHideCutscene(canvas); }), std::move(complete));
}

// The word is compared in any case; one that is neither "body" nor "close" does nothing.
void Command_SwitchView(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.empty()) return Log::Error("Command_Switchview has no parameters!");
  if (EqualsIgnoreCase(words[0], "body")) SwitchStoryView(canvas, SwitchViewStatus::BODY);
  if (EqualsIgnoreCase(words[0], "close")) SwitchStoryView(canvas, SwitchViewStatus::CLOSE);
}

// A handler that takes `complete` has to call it or pass it on in every branch; the others are not
// given one.
const StoryCommands kCommands{{"scene", Command_Scene},           {"sceneFlash", Command_SceneFlash},
                              {"sceneDress", Command_SceneDress}, {"narratorBackground", Command_NarratorBackground},
                              {"cutscene", Command_CutScene},     {"switchView", Command_SwitchView}};

}  // namespace

void Command_DeleteScene(NarrativeCanvas& canvas, const Words& words) {
  const std::string& name = words.at(0);
  for (const auto& object : canvas.sceneRoot->Children()) {
    if (EqualsIgnoreCase(name, "all") || EqualsIgnoreCase(name, object->Name())) Destroy(object);
  }
}

}  // namespace tidemates

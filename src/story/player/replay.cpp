// The step history of a run, and taking an episode up again by replaying one without showing it.
#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "core/app/app.h"
#include "core/screens/transition_fx.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "story/choices/option_copies.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/runtime_save.h"
#include "story/player/step_count.h"
#include "story/runner/dialogue_runner.h"
#include "story/stage/narrative_scene.h"
#include "story/stage/scene_layout.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

using SceneLooks = decltype(SceneSkinManager::GetCopy());

// Writes down who stands where, so that RestoreCast can set the stage again from this one step.
// Empty holders are left out. A card's id is kFirstCard plus its index, which keeps cards apart
// from the slots.
void RecordStage(const NarrativeCanvas& canvas, RuntimeSaveItem& step) {
  const auto record = [&](int first_id, std::size_t limit, const auto& holders) {
    for (std::size_t i = 0; i < std::min(limit, holders.size()); ++i) {
      if (holders[i]->IsEmpty()) continue;
      const RuntimeSaveGroup entry{first_id + static_cast<int>(i), holders[i]->GetTidemate(),
                                   EnumName(holders[i]->GetDress())};
      step.groups.push_back(entry.Pack());
    }
  };
  // On-stage and off-screen slots share the ids 0 and 1, and RestoreCast puts both back into
  // groupTidemates.
  record(0, 2, canvas.groupTidemates);
  record(0, 2, canvas.groupOutscreens);
  record(RuntimeSaveGroup::kFirstCard, canvas.groupSnapshot.size(), canvas.groupSnapshot);
  // With no looks the field stays null, which RestoreScene takes to mean that nothing is to be
  // loaded.
  if (const SceneLooks looks = SceneSkinManager::GetCopy(); !looks.empty()) step.skins = ToJson(looks);
  step.scn = canvas.nextScene;
}

void RestoreScene(NarrativeCanvas& canvas, const RuntimeSaveItem& step) {
  // Looks come first, because the cards filled later by RestoreCast ask SceneSkinManager for their
  // dress.
  if (!step.skins.is_null()) SceneSkinManager::LoadFrom(FromJson<SceneLooks>(step.skins));
  const RuntimeSceneItem scene = step.getScene();
  canvas.numSceneChanges = scene.numChanges;
  canvas.sceneDress = Core::Util::StringToAvatarDress(scene.dress);

  // Before the background, whose kind of room may hide some of them again.
  for (const auto& shown : {canvas.groupPlayer->Object(), canvas.separatorUI, canvas.dialogCanvas})
    shown->SetActive(true);
  DestroyChildren(canvas.sceneRoot);
  NarrativeScene::InstanceTemplate(NarrativeCanvas::sharedParams.bookKey, scene.name, "", canvas.sceneRoot);

  NarrativeDialogGroup& player = *canvas.groupPlayer;
  // A slot that has an avatar keeps it, so the old one must go before the player is made anew.
  player.ReleaseNow();
  SetNarratorLayout(canvas, IsNarratorScene(scene.name));
  player.SetTidemate("player", canvas.sceneDress);
  if (player.avatarInstance) player.avatarInstance->RefreshSkin(false);
}

void RestoreCast(NarrativeCanvas& canvas, const RuntimeSaveItem& step) {
  for (const std::string& packed : step.groups) {
    const RuntimeSaveGroup entry = RuntimeSaveGroup::Unpack(packed);
    if (entry.id < 0) continue;
    const AvatarDress dress = Core::Util::StringToAvatarDress(entry.skin);
    if (entry.id < RuntimeSaveGroup::kFirstCard) {
      // at() throws on an id beyond the slots. RuntimeProgress_RestoreStatus catches that, and the
      // entries after it are not restored.
      canvas.groupTidemates.at(entry.id)->SetTidemate(entry.name, dress);
      continue;
    }
    const int card = entry.id - RuntimeSaveGroup::kFirstCard;
    // Cards were recorded in rising order, so the bar is asked to grow just when the next card is
    // one past its end. With three cards, index 3 asks for more room, and is skipped if the bar
    // did not grow.
    if (card == std::ssize(canvas.groupSnapshot)) canvas.ExpandTopBar();
    if (card >= std::ssize(canvas.groupSnapshot)) continue;
    canvas.topTidematesBar->SetActive(true);
    canvas.groupSnapshot[card]->Init(NarrativeCanvas::sharedParams.bookKey, entry.name, dress);
  }
}

Routine CR_PlaybackOption(Tessel::SelectOption select, int option) {
  // Waits so that the choice is not made from inside the call that is still offering the options.
  // The callback is held by value, as the routine outlives the caller's reference.
  co_await EndOfFrame();
  select(option);
}

}  // namespace

void NarrativeCanvas::RegisterCommands_RuntimeProgress(const std::string& full_path, const std::string& md5) {
  const TimePoint now = DeviceClock().Now();
  // A new run starts with an empty history, even when it replays: the replayed steps are added to
  // it again one by one.
  runtimeSave = std::make_shared<RuntimeSave>(RuntimeSave{.bookKey = sharedParams.bookKey,
                                                          .bookID = sharedParams.bookID,
                                                          .episodeID = sharedParams.episodeID,
                                                          .timestamp = FormatValue(now + DeviceClock().UtcOffset(now)),
                                                          .fullPath = full_path,
                                                          .md5 = md5,
                                                          .version = std::string(Constants::RUNTIME_VERSION)});
  if (runtimePlayback) Log::Info("<color=white>== REPLAY SAVED PROGRESS [{}] == </color>", runtimePlayback->timestamp);
}

// The number of steps recorded so far, which during a replay is how far the replay has come.
int NarrativeCanvas::GetCurrentStepCount() const { return runtimeSave ? static_cast<int>(runtimeSave->VM.size()) : 0; }

int StoryStepCount() {
  const Ref<NarrativeCanvas> story = NarrativeCanvas::GetInstance();
  return story ? story->GetCurrentStepCount() : 0;
}

void NarrativeCanvas::OnRegisterRuntimeProgress(const Tessel::Line& line, const std::string& text, int option_id) {
  RuntimeSaveItem step{.id = line.ID, .option = option_id, .tag = text};
  const RuntimeSaveItem* recorded = runtimePlayback ? runtimePlayback->GetCurrentStep() : nullptr;
  // While replaying, the stage is not built up as it was, so the recorded groups, looks and scene
  // are copied instead of being read from the empty slots. The ids must match, or the stage as it
  // stands is recorded.
  if (recorded && recorded->id == line.ID) {
    step.groups = recorded->groups;
    step.skins = recorded->skins;
    step.scn = recorded->scn;
  } else {
    RecordStage(*this, step);
  }
  runtimeSave->VM.push_back(std::move(step));
}

void NarrativeCanvas::OnRegisterRuntimeScene(const std::string& scene_name, const std::string& scene_anim,
                                             const std::string& dress, int scene_changes) {
  // Kept until the next scene replaces it. RecordStage copies it into each step, so any step can
  // restore its scene alone.
  nextScene = RuntimeSceneItem{scene_name, scene_anim, dress, scene_changes}.Pack();
}

// Runs on_complete itself when it returns true, so the caller must then return without running it
// again.
bool NarrativeCanvas::RuntimeProgress_IsPlaying(const Action& on_complete, std::string_view) const {
  if (!IsReplaying()) return false;
  on_complete();
  return true;
}

bool NarrativeCanvas::RuntimeProgress_IsPlayingLine(const Tessel::Line& line) {
  if (!runtimePlayback) return false;
  const RuntimeSaveItem* step = runtimePlayback->GetNextStep();
  // With three recorded lines the first two are passed over, and the third ends the replay and is
  // shown.
  if (step && runtimePlayback->HasStep()) {  // The last recorded line is shown again.
    if (step->id == line.ID) {
      if (Constants::VERBOSE()) Log::Info("<color=#555555>▶️ PLAYBACK [{}]</color>", step->tag);
      return true;
    }
    Log::Warning("? INVALID PLAYBACK LINE. SHOULD BE: [${}] SAVED: [${}]", line.ID, step->id);
    // Only notes the reset. The replay stops below, and the next update cuts the history back to
    // before the step that did not fit.
    RuntimeProgress_SetPendingReset(runtimePlayback->progressID, "Invalid Playback Line");
  }
  StopPlayback();
  return false;
}

// Makes a recorded choice for the player. Unlike a line, the last recorded choice is not offered
// again, since it was already made. A choice that does not fit ends the replay, and false tells
// the caller that nothing was chosen.
bool NarrativeCanvas::RuntimeProgress_IsPlayingOptions(const Tessel::OptionSet& options,
                                                       const Tessel::SelectOption& select) {
  if (!runtimePlayback) return false;
  if (const RuntimeSaveItem* step = runtimePlayback->GetNextStep()) {
    // The range is tested before the index is used: a recorded option 2 in a set of two is
    // refused.
    if (step->option < 0 || step->option >= std::ssize(options.Options)) {
      Log::Info("? INVALID PLAYBACK OPTION. EXCEPTION the set has no option {}", step->option);
    } else if (const std::string& found = options.Options[step->option].Line.ID; found != step->id) {
      Log::Info("? INVALID PLAYBACK OPTION [${}.{}] [Found:{}]", step->id, step->option, found);
    } else {
      Log::Info("▶️ PLAYBACK OPTION [${}]", step->tag);
      runtimeSave->VM.push_back(*step);
      StartRoutine(CR_PlaybackOption(select, step->option));
      // The step points into the playback, so it must not be used once this has let go of it.
      if (!runtimePlayback->HasStep()) StopPlayback();
      return true;
    }
  }
  StopPlayback();
  return false;
}

void NarrativeCanvas::StopPlayback() {
  if (!runtimePlayback) return;
  TransitionFX::Stop();
  OnFinishedSceneLoading();
  // Dropped last, so that the calls above can still read the playback. A second stop finds it null
  // and does nothing.
  runtimePlayback = nullptr;
}

void NarrativeCanvas::RuntimeProgress_RestoreStatus() {
  for (const auto& hidden : {separatorUI, dialogCanvas}) hidden->SetActive(false);
  for (const SpeakerSlot& slot : {groupPlayer, groupNarrator, groupSNText}) slot->ShowGroup(false);
  HideTexts();

  // Needs a playback with at least one step. Only the last matters, because each step holds the
  // whole stage.
  const RuntimeSaveItem& step = *runtimePlayback->getLast();
  Log::Info("PLAYBACK: Restore Status CB ({})", step.id);
  Guarded("restoring a story's scene", [&] { RestoreScene(*this, step); });
  try {
    RestoreCast(*this, step);
  } catch (const std::exception& error) {
    Log::Warning("Unable to restore groups...{}", error.what());
  }
}

void NarrativeCanvas::RuntimeProgress_SetPendingReset(int id, std::string_view tag) {
  Log::Info("Set Pending Reset: {} {}", id, tag);
  runtimeProgressQueryReset = id;
}

// The reset waits for an update because it stops all routines and resets the runner, which may be
// in the middle of a call when the fault in the replay is found. An id of 0 or less means none is
// pending.
bool NarrativeCanvas::RuntimeProgress_OnUpdate() {
  if (runtimeProgressQueryReset <= 0) return false;
  // A pending id of 5 keeps the first 4 steps.
  RuntimeProgress_ResetToStep(runtimeProgressQueryReset - 1, true);
  Log::Warning("RESET PROGRESS...");
  return true;
}

void NarrativeCanvas::RuntimeProgress_ResetToStep(int id, bool save) {
  Log::Warning("<color=orange><b>RESET TO STEP {}</b></color>", id);
  runtimePlayback = std::make_shared<RuntimeSave>(*runtimeSave);
  // The clamp keeps the length within the recorded history: with 5 steps, an id of 7 keeps 5 and
  // -1 keeps none.
  runtimePlayback->VM.resize(std::clamp(id, 0, GetCurrentStepCount()));
  if (save) {
    runtimeSave = runtimePlayback;
    RuntimeProgress_Save(GetAutoSaveName());
  }
  SceneSkinManager::Reset();
  RuntimeProgress_Restart();
}

void NarrativeCanvas::RuntimeProgress_Restart() {
  Log::Warning("<color=orange><b>RESTART</b></color>");
  // Clears the pending id, or every update would reset the story again.
  RuntimeProgress_SetPendingReset(-1, "Restart");
  StopAllRoutines();
  ++run_;
  tryAutoloadProgress = false;
  // Rewinds the playback, so that the replay begins at its first step.
  if (runtimePlayback) runtimePlayback->progressID = 0;
  if (runtimePlayback && !runtimePlayback->HasStep()) runtimePlayback = nullptr;  // Nothing to replay: a fresh run.

  HideOptionButtons();
  DropPresenters(*this);
  TransitionFX::Stop();
  for (const auto* slots : {&groupTidemates, &groupOutscreens}) {
    for (const SpeakerSlot& slot : *slots) slot->ReleaseNow();
  }
  for (const auto& card : groupSnapshot) card->ReleaseNow();
  for (const auto& hidden : {topTidematesBar, clickScreen, separatorUI, dialogCanvas}) hidden->SetActive(false);
  waitingForLineContinue = waitingForOptionSelection = waitingSceneAnim = false;
  openVilla = graphicButtons = false;
  lastNode.clear();

  varsRAM->HideDebugView();
  // The replayed commands add their changes again. If old values stayed, an affinity of 2 would
  // come out as 4.
  varsRAM->Reset();
  tesselRunner->ResetAll();
  // Comes last, when slots, variables and runner are all empty.
  Initialize();
}

}  // namespace tidemates

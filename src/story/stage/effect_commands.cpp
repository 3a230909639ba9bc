/*
 * Implements the story commands that decorate the stage, and binds each to its script word in the
 * table at the end. Handlers take the canvas and the command's words; those that must hold up the
 * story are coroutines or receive a completion callback, which has to be called on each path. Most
 * do nothing while the canvas replays, so that past effects are not shown or counted again. The
 * divider helpers and the day banners keep their state on the canvas, so later commands can
 * interrupt or finish earlier ones.
 */
#include "story/stage/effect_commands.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/screens/screen_loader.h"
#include "economy/meter/entertainment_ui_handler.h"
#include "economy/quests/quest.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/tutorial/ftue.h"
#include "home/tutorial/popup_ftue.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/stage/popup_out_fit_alert.h"
#include "story/stage/stage_helpers.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr float kDividerAway = -1000;

// Kills the slide in progress first, so the latest command decides where the divider ends. The
// tween is returned so that a caller can attach a completion.
Tween SlideDivider(NarrativeCanvas& canvas, float y) {
  KillTweens(canvas.separatorUI);
  return MoveYTo(canvas.separatorUI, y, 0.7s).WithEase(Ease::InOutQuart);
}

// Callers turn the animator off before a slide, so that it does not drive the divider against the
// tween.
void StopDividerAnimation(NarrativeCanvas& canvas) {
  if (const auto animator = canvas.separatorUI->GetComponent<Animator>()) animator->SetEnabled(false);
}

// Fades the scene picture to a grey level and moves the divider with it. The picture's animator is
// disabled before the fade, as it could otherwise keep writing to the picture.
void Command_Lights(NarrativeCanvas& canvas, const Words& words) {
  struct Level {
    std::string_view word;
    float brightness;
    float divider;
  };
  // "lights Off" is lowercased and matches the second row: the picture fades to (0.2, 0.2, 0.2) at
  // full alpha and the divider slides to -1000.
  constexpr Level kLevels[] = {{"on", 1, 0}, {"off", 0.2f, kDividerAway}, {"black", 0, kDividerAway}};

  if (canvas.IsReplaying()) return;
  StopDividerAnimation(canvas);
  const auto animator = canvas.sceneRoot->GetComponentInChildren<Animator>();
  const auto picture = canvas.sceneRoot->GetComponentInChildren<Image>();
  if (!animator || !picture) return;
  animator->SetEnabled(false);

  const std::string word = ToLower(WordOr(words, 0));
  const auto level = std::ranges::find(kLevels, word, &Level::word);
  if (level == std::end(kLevels)) return Log::Warning("Command Lights. Unknown parameter {}", WordOr(words, 0));
  SlideDivider(canvas, level->divider);
  KillTweens(picture);
  ColorTo(picture, Color{level->brightness, level->brightness, level->brightness, 1}, 0.75s);
}

void Command_HideText(NarrativeCanvas& canvas, const Words&) {
  if (!canvas.IsReplaying()) canvas.HideTexts();
}

void Command_HidePanel(NarrativeCanvas& canvas, const Words&) {
  if (canvas.IsReplaying()) return;
  StopDividerAnimation(canvas);
  SlideDivider(canvas, kDividerAway);
}

// Unlike the hiding commands this also runs in a replay. The divider is activated first because
// Command_HideDivider leaves it inactive.
void Command_ShowDivider(NarrativeCanvas& canvas, const Words&) {
  canvas.separatorUI->SetActive(true);
  SlideDivider(canvas, 0);
}

void Command_HideDivider(NarrativeCanvas& canvas, const Words&) {
  if (canvas.IsReplaying()) return;
  StopDividerAnimation(canvas);
  // Deactivation waits for the slide to end; done at once, it would make the divider vanish
  // instead of leave.
  SlideDivider(canvas, kDividerAway).OnComplete(&canvas, [&canvas] { canvas.separatorUI->SetActive(false); });
}

// The callback of a hideDayTime command that still waits for its banners to go. It is empty when
// none waits.
struct DayTimeState {
  Action completeAction;
};

// Activates the banner and its animator before playing the clip, since DisableDayUI switches both
// off.
void ShowBanner(const Ref<SceneObject>& banner, const Ref<Label>& label, const std::string& text) {
  banner->SetActive(true);
  const auto animator = banner->GetComponent<Animator>();
  animator->SetEnabled(true);
  animator->Play("TIMER_Enter");
  label->SetText(text);
}

void DisplayHWDayTime(NarrativeCanvas& canvas, const Words& words) {
  ShowBanner(canvas.hwTimeUI, canvas.timeText, ToUpper(words.at(0)));
}

// "hwDay 3 morning" shows "DAY 3" and the time banner "MORNING"; without a second word the time
// banner is left as it is. The first word is required, as at() throws without it.
void DisplayHWDay(NarrativeCanvas& canvas, const Words& words) {
  ShowBanner(canvas.hwDayUI, canvas.dayText, "DAY " + words.at(0));
  if (words.size() > 1) DisplayHWDayTime(canvas, {words[1]});
}

void DisableDayUI(NarrativeCanvas& canvas) {
  for (const auto& banner : {canvas.hwDayUI, canvas.hwTimeUI}) {
    banner->GetComponent<Animator>()->SetEnabled(false);
    banner->SetActive(false);
  }
  // The slot is emptied before the call, so a callback that leads to another hideDayTime finds it
  // free.
  if (const Action pending = std::exchange(canvas.State<DayTimeState>().completeAction, nullptr)) pending();
}

void HideHWDayTime(NarrativeCanvas& canvas, const Words&, Action complete) {
  for (const auto& banner : {canvas.hwDayUI, canvas.hwTimeUI}) {
    if (banner->ActiveSelf()) banner->GetComponent<Animator>()->Play("TIMER_Exit");
  }
  // The second's delay leaves time for the exit clips, which disabling the animators would cut
  // off.
  CallAfter(&canvas, 1s, [&canvas] { DisableDayUI(canvas); });
  Action& pending = canvas.State<DayTimeState>().completeAction;
  // Only one callback can wait. If a second command comes 0.4 s after the first, it completes at
  // once, while the first still completes at 1 s.
  if (pending) return complete();
  pending = std::move(complete);
}

// False when the slot has no such effect.
bool Burst(const Ref<SceneObject>& effect, const Ref<SceneObject>& root, const std::string& sound) {
  if (!effect || !root) return false;
  const Ref<SceneObject> burst = Instantiate(effect, root);
  AudioManager::Play(sound);
  burst->SetActive(true);
  // Nothing keeps a reference to the new object, so the particle system has to destroy it when it
  // stops.
  if (const auto particles = burst->GetComponent<ParticleSystem>())
    particles->SetStopAction(ParticleStopAction::Destroy);
  return true;
}

// Gives the ending of a sound name, as in "Affinity_One_Male". An unknown member or a missing
// trait falls back to "Female" with a warning, so there is always a sound to ask for.
std::string GenderOf(NarrativeCanvas& canvas, const std::string& name) {
  if (const auto member = canvas.varsRAM->GetTidemate(name)) {
    const Tessel::Value female = member->GetTrait("female");
    if (female.GetType() != Tessel::Value::Type::Null) return female.AsBool() ? "Female" : "Male";
  }
  Log::Warning("Can get trait(female) from tidemate:{}", name);
  return "Female";
}

bool IsShowFlag(const std::string& word) { return word == "show" || word == "true" || word == "1" || word == "yes"; }

// Shared body of both emoji commands; the member pointer picks which effect of the slot to burst.
// The words are taken by value because the coroutine still reads them after it has been suspended.
Routine CR_Emoji(NarrativeCanvas& canvas, Words words, Ref<SceneObject> NarrativeDialogGroup::* effect) {
  if (canvas.IsReplaying()) co_return;
  if (words.size() < 2) co_return Log::Warning("An emoji burst needs a name and an effect: {}", AsJson(words));
  const std::string name = canvas.RemoveBrackets(words[0]);
  const std::string sound = "Affinity_One_" + GenderOf(canvas, name);
  const std::string member = canvas.varsRAM->ReplaceVars(name);

  SpeakerSlot slot = canvas.GetTidemateInGroup(member);
  // A member who is not on stage is brought on only if the third word asks for it, as in "exploji
  // amy HEARTEYES show". Otherwise there is no slot and no burst.
  if (!slot && IsShowFlag(ToLower(WordOr(words, 2)))) {
    const SlotPlacement placement = canvas.FindTidemateGroup(member);
    slot = placement.slot;
    // A newly made group gets a moment to appear before the burst is placed on it.
    if (placement.isNewGroup) co_await Wait(0.125s);
  }
  // The match is exact, capitals included; another effect word ends the command without a sound.
  if (!slot || (words[1] != "STARSTRUCK" && words[1] != "HEARTEYES")) co_return;
  if (Burst((*slot).*effect, slot->affinityRoot, sound)) co_await Wait(0.15s);
}

Routine Command_Explojis(NarrativeCanvas& canvas, Words words) {
  return CR_Emoji(canvas, std::move(words), &NarrativeDialogGroup::affinityPlus1);
}

Routine Command_Eyeplojis(NarrativeCanvas& canvas, Words words) {
  return CR_Emoji(canvas, std::move(words), &NarrativeDialogGroup::affinityEyeploji);
}

void Command_PlaySound(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.empty()) return Log::Error("Invalid call to PLAY SOUND command: {}", AsJson(words));
  // A sound that cannot be played costs only a warning, and the story goes on. The line after Play
  // is logged only if Play did not throw.
  try {
    AudioManager::Play(words[0]);
    Log::Info("<color=lightblue>PLAY SOUND </color>{}", words[0]);
  } catch (const std::exception& error) {
    Log::Warning("Issue found in 'Play Sound' command:{}", error.what());
  }
}

void Command_PlayMusic(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.empty()) return Log::Error("Invalid call to PLAY MUSIC command: {}", AsJson(words));
  try {
    AudioManager::PlayMusic(words[0]);
    Log::Info("<color=lightblue>PLAY Music </color>{}", words[0]);
  } catch (const std::exception& error) {
    Log::Warning("Issue found in 'Play Music' command:{}", error.what());
  }
}

Routine Command_Delay(NarrativeCanvas& canvas, Words words) {
  // "delayMS 250" waits 250 ms; a word that is not a number gives 1 ms.
  if (!canvas.IsReplaying()) co_await WaitRealtime(std::chrono::milliseconds(ParseInt(WordOr(words, 0)).value_or(1)));
}

void Command_CheckQuest(NarrativeCanvas& canvas, const Words& words) {
  if (!canvas.IsReplaying()) App::GetQuests()->OnEventAdd(Quest::GetCategoryFromString(WordOr(words, 0)), 1);
}

void Command_CheckFTUE(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  const std::optional<int> step = ParseInt(WordOr(words, 0));
  if (!step) return Log::Warning("FTUE needs the number of a step: {}", AsJson(words));
  if (FTUE::CheckFTUE(*step)) PopupFTUE::Show(*step, nullptr);
}

// Without an alert to show, the callback runs at once; the story would otherwise wait for a notice
// that never closes.
void ShowNotice(const std::string& text, Action complete) {
  if (!PopupOutFitAlert::Instance) return complete();
  PopupOutFitAlert::Instance->ShowEMPointAlert(text, std::move(complete));
}

// Each path either calls the callback or hands it on, so a popup that cannot be shown does not
// stall the story.
void ShowPopup(NarrativeCanvas& canvas, const Words& words, Action complete) {
  const std::string kind = WordOr(words, 0);
  if (ScreenLoader::IsOpen() || canvas.IsReplaying() || kind.empty()) return complete();

  if (kind == "eviction" || kind == "entertainment_missed") {
    const auto meter = EntertainmentUIHandler::instance;
    if (!meter) return complete();
    if (kind == "entertainment_missed") return meter->ShowEntertainmentMissed(std::move(complete));
    ScreenLoader::FadeOut();
    return meter->ShowEp12PopupInfo(std::move(complete));
  }
  if (kind == "gamefail") {
    return ShowNotice(TextOr("FailedGame",
                             "You failed the last challenge and were evicted from the main house.\n\nReplay the "
                             "episode to earn your place back!"),
                      std::move(complete));
  }
  // A command cannot hold angle brackets, so its tags are written with square ones.
  const std::string text = Join(std::span(words).subspan(1), " ");
  // The first word only selects the kind and is not shown: "showPopup note Well [b]done[/b]" reads
  // "Well <b>done</b>".
  ShowNotice(ReplaceAll(ReplaceAll(text, "[", "<"), "]", ">"), std::move(complete));
}

const StoryCommands kCommands{{"lights", Command_Lights},           {"hideText", Command_HideText},
                              {"hidePanel", Command_HidePanel},     {"showDivider", Command_ShowDivider},
                              {"hideDivider", Command_HideDivider}, {"hwDay", DisplayHWDay},
                              {"hwTime", DisplayHWDayTime},         {"hideDayTime", HideHWDayTime},
                              {"exploji", Command_Explojis},        {"eyeploji", Command_Eyeplojis},
                              {"playSound", Command_PlaySound},     {"playMusic", Command_PlayMusic},
                              {"delayMS", Command_Delay},           {"quest", Command_CheckQuest},
                              {"FTUE", Command_CheckFTUE},          {"showPopup", ShowPopup}};

}  // namespace

// Called from code rather than by a script word. It does not check for a replay and uses one fixed
// sound, whatever the player's traits.
void PlayPlayerExplojis(NarrativeCanvas& canvas) {
  Burst(canvas.groupPlayer->particlesStars2, canvas.groupPlayer->particlesRoot, "Affinity_Two_Female");
}

}  // namespace tidemates

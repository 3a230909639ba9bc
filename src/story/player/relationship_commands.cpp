/*
 * Carries out the story's commands on affinity and couples. Each command first writes its result
 * to the story's variables, and then shows it if the story is not replaying, so a replay rebuilds
 * the same scores and pairs without the show. Affinity for a cast member runs as a routine on the
 * canvas, while the player's goes to the entertainment meter. Every handler takes a complete
 * action, which lets the story go on and must be run or handed on along each path.
 */
#include "story/player/relationship_commands.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "economy/meter/entertainment_ui_handler.h"
#include "engine/anim/particle_system.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/popup_couple.h"
#include "story/player/story_commands.h"
#include "story/stage/diary_room_controller.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr char kAffinity[] = "affinity";
constexpr char kCouple[] = "couple";

// Links a change in affinity to what the speaker's slot shows and plays. The pointer to member
// names a template in whichever slot is passed, so one table serves both sides of the stage.
struct AffinityEffect {
  int change;
  Ref<SceneObject> NarrativeDialogGroup::* effect;
  const char* expression;
  const char* sound;  // followed by the gender word
};

constexpr AffinityEffect kEffects[] = {
    {1, &NarrativeDialogGroup::affinityPlus1, "HAPPY", "Affinity_One_"},
    {2, &NarrativeDialogGroup::affinityPlus2, "HAPPY", "Affinity_Two_"},
    {-1, &NarrativeDialogGroup::affinityMinus1, "SAD", "Affinity_Minus_One_"},
    {-2, &NarrativeDialogGroup::affinityMinus2, "SAD", "Affinity_Minus_Two_"},
};

std::string GenderWord(NarrativeVarsRAM& variables, const std::string& name) {
  const auto state = variables.GetTidemate(name);
  const Tessel::Value female = state ? state->GetTrait("female") : Tessel::Value::kNull;
  // A missing member or a trait that is not a Bool falls through to the warning and counts as
  // "Female", so that the sound name is still complete.
  if (female.GetType() == Tessel::Value::Type::Bool) return female.AsBool() ? "Female" : "Male";
  Log::Warning("Can get trait(female) from tidemate:{}", name);
  return "Female";
}

// False when the change has no effect, or the slot lacks it.
bool ShowAffinityEffect(NarrativeDialogGroup& slot, int change, const std::string& gender) {
  // Only the changes 1, 2, -1 and -2 have a look. A change of 3 is still scored by the caller, but
  // shows nothing.
  const auto* look = std::ranges::find(kEffects, change, &AffinityEffect::change);
  if (look == std::end(kEffects) || !(slot.*look->effect) || !slot.affinityRoot) return false;

  const Ref<SceneObject> effect = Instantiate(slot.*look->effect, slot.affinityRoot);
  effect->SetActive(true);
  if (const auto particles = effect->GetComponent<ParticleSystem>()) {
    // The copy removes itself when its particles end. RemoveAffinityGFX takes away those still
    // there at a change of scene.
    particles->SetStopAction(ParticleStopAction::Destroy);
  }
  Guarded("an affinity effect", [&] { slot.SetTidemateExpression(look->expression, false); });
  // A change of 2 for a man plays "Affinity_Two_Male".
  AudioManager::Play(look->sound + gender);
  return true;
}

// The name is taken by value because the routine outlives the words of the command.
Routine CR_Affinity(NarrativeCanvas& canvas, std::string name, int change, bool show, Action complete) {
  DiaryRoomController::isZoomInTriggerd = false;
  name = canvas.RemoveBrackets(name);
  const std::string gender = GenderWord(*canvas.varsRAM, name);
  // Scored before the replay test, since a replay starts from cleared variables and has to add up
  // every change again.
  canvas.varsRAM->AddTrait(kAffinity, name, change);
  // While replaying, the test has already run complete, so the routine must leave without calling
  // it a second time.
  if (canvas.RuntimeProgress_IsPlaying(complete, "Command Affinity")) co_return;

  // The trait is kept under the name as written, but the stage is searched by the name after its
  // variables are replaced.
  const std::string cast_name = canvas.varsRAM->ReplaceVars(name);
  SlotPlacement place{canvas.GetTidemateInGroup(cast_name)};
  // The flag only decides whether someone off stage is brought on. A member who already has a slot
  // gets the effect either way.
  if (show && !place.slot) Guarded("placing a cast member", [&] { place = canvas.FindTidemateGroup(cast_name); });
  // Gives a newly placed member a moment to come in before the effect starts.
  if (place.isNewGroup) co_await Wait(0.125s);
  if (place.slot && ShowAffinityEffect(*place.slot, change, gender)) co_await Wait(0.15s);
  complete();
}

// The player's own affinity is the audience's, which the entertainment meter counts.
void ScoreAudience(NarrativeCanvas& canvas, int change, bool show, const Action& complete) {
  const auto meter = EntertainmentUIHandler::instance;
  // Steps up to the last saved one have been scored before. With 12 saved, steps 1 to 12 add
  // nothing and step 13 counts.
  const bool counted = canvas.GetCurrentStepCount() <= App::Game()->GetLastSavedEtStep(App::Book());
  if (!meter || counted) return complete();
  // First, because the meter may let the story go on before it returns.
  canvas.varsRAM->AddTrait(kAffinity, Constants::TIDEMATE_PLAYER, change);
  AudioManager::Play("Affinity_One_Female");
  // A replay cannot wait for the meter, whose hint nobody could close under the loading screen.
  const bool replaying = canvas.IsReplaying();
  meter->Command_Affinity(Constants::TIDEMATE_PLAYER, change, show, replaying ? Action() : complete);
  if (replaying) complete();
}

void Command_Affinity(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (words.size() < 2) return complete();
  // "nina 2 show" gives a change of 2 and shows it. A number that cannot be read counts as 0.
  const int change = ParseInt(words[1]).value_or(0);
  const std::string flag = words.size() > 2 ? ToLower(words[2]) : "";
  const bool show = flag == "show" || flag == "true" || flag == "1" || flag == "yes";
  if (words[0] == Constants::TIDEMATE_PLAYER) return ScoreAudience(canvas, change, show, complete);
  canvas.StartRoutine(CR_Affinity(canvas, words[0], change, show, std::move(complete)));
}

void Command_ResetAffinity(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (!words.empty()) canvas.varsRAM->SetTrait(kAffinity, canvas.RemoveBrackets(words[0]), 0);
  complete();
}

// Variables are replaced first and the result lowered, so that names from either source compare
// equal to "player" and to the slots' lower-case names.
std::string CastName(const NarrativeCanvas& canvas, const std::string& word) {
  return ToLower(canvas.varsRAM->ReplaceVars(word));
}

void Command_Couple(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (words.size() < 2) return complete();
  const std::string a = CastName(canvas, words[0]);
  const std::string b = CastName(canvas, words[1]);
  // The game's partner is whichever of the two is not the player: "player" and "nina" store
  // "nina". A pair without the player leaves the partner alone.
  if (a == "player" || b == "player") App::Game()->PartnerSet(App::Book(), a == "player" ? b : a);
  App::Game()->Save();
  canvas.varsRAM->SetStringTrait(kCouple, a, b);
  Log::Info("<b><color=pink>COUPLE</color></b> {} + {}", a, b);

  // The partner, the save and the trait are settled by now, so a replay skips only the popup.
  if (canvas.IsReplaying()) return complete();
  // The popup stands alone: the line that led to it is not left showing through behind it.
  for (const auto& slot : {canvas.groupNarrator, canvas.groupSNText, canvas.currentGroup, canvas.groupTV}) {
    // There may be no current group or no TV group at this point.
    if (!slot) continue;
    slot->ShowText(false);
    slot->ShowThinkingBubble(false);
  }
  PopupCouple::Show(NarrativeCanvas::sharedParams.bookKey, a, b, std::move(complete));
}

// Sets only the story's trait. Unlike the couple command it neither changes the game's partner nor
// saves.
void Command_CoupleNoView(NarrativeCanvas& canvas, const Words& words, Action complete) {
  if (words.size() >= 2) {
    const std::string a = CastName(canvas, words[0]);
    const std::string b = CastName(canvas, words[1]);
    canvas.varsRAM->SetStringTrait(kCouple, a, b);
    Log::Info("<b><color=pink>COUPLE NO VIEW</color></b> {} + {}", a, b);
  }
  complete();
}

// The status takes the partner's place in the couple trait, so that one trait tells whether
// someone is paired, single or out. The verb is for the log alone.
void Separate(NarrativeCanvas& canvas, const Words& words, const char* status, std::string_view verb) {
  if (words.empty()) return;
  const std::string name = CastName(canvas, words[0]);
  canvas.varsRAM->SetStringTrait(kCouple, name, status);
  Log::Info("<b><color=pink>{}</color></b> {}", verb, name);
}

void Command_Uncouple(NarrativeCanvas& canvas, const Words& words, Action complete) {
  Separate(canvas, words, Constants::TIDEMATE_SINGLE, "UNCOUPLE");
  complete();
}

void Command_Leave(NarrativeCanvas& canvas, const Words& words, Action complete) {
  Separate(canvas, words, Constants::TIDEMATE_OUT, "LEAVE");
  complete();
}

const StoryCommands kCommands{
    {"resetAffinity", Command_ResetAffinity}, {"affinity", Command_Affinity}, {"couple", Command_Couple},
    {"coupleNoView", Command_CoupleNoView},   {"uncouple", Command_Uncouple}, {"leave", Command_Leave},
};

}  // namespace

void RemoveAffinityGFX(NarrativeCanvas& canvas) {
  for (const SpeakerSlot& slot : canvas.groupTidemates) {
    if (!slot || !slot->affinityRoot) continue;
    for (const Ref<SceneObject>& child : slot->affinityRoot->Children()) {
      // The suffix marks copies made by Instantiate, so a template under the same root is kept.
      if (!child->Name().ends_with("(Clone)")) continue;
      Log::Info(child->Name());
      Destroy(child, 0.1s);
    }
  }
}

}  // namespace tidemates

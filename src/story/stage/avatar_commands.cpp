// The commands that place, dress and express the people on stage. Those that send them off are in exit_commands.cpp.
#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/cast/tidemate_cts.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/runtime_save.h"
#include "story/stage/scene_layout.h"
#include "story/stage/stage_helpers.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

using Core::Util::StringToAvatarDress;

constexpr Seconds kChangingTime = 1s;
// A player slot further right than this counts as already gone.
constexpr int kFarOffStage = 1400;
constexpr std::size_t kFullTopBar = 7;

void SlidePlayerIn(NarrativeCanvas& canvas) {
  const Ref<SceneObject> slot = canvas.groupPlayer->Object();
  const int x = static_cast<int>(slot->AnchoredPosition().x);
  // A slot that is off 0 but not beyond kFarOffStage is taken to be on its way out: at x 600 its
  // tweens run on and the return waits 1s. At 0 or 1500 its tweens are killed and it moves at
  // once.
  const bool still_leaving = x != 0 && x <= kFarOffStage;
  // A "goout" on this same frame has not moved the slot yet.
  if (!still_leaving) KillTweens(slot);
  MoveXTo(slot, 0, 1s).WithEase(Ease::InOutQuart).WithDelay(still_leaving ? 1s : 0s);
}

void ShowOnTv(NarrativeCanvas& canvas, const std::string& name, const std::string& expression) {
  // A slot keeps the avatar that it has, whatever name it is given.
  if (!canvas.groupTV->IsTidemate(name)) canvas.groupTV->ReleaseNow();
  canvas.groupTV->ShowTVBubbleWithoutText();
  canvas.groupTV->SetTidemate(name, canvas.sceneDress);
  canvas.groupTV->SetTidemateExpression(expression.empty() ? "IDLE" : expression, false);
  canvas.tvHasBeenActiveInSession = true;
  canvas.tv_avatar_name = name;
  canvas.tv_avatar_expression = Core::Util::StringToExpression(expression);
}

// Left is group 1 and right is group 0. "up" puts the person in the snapshot group and gives an
// empty placement, so the caller neither sets an expression nor waits. Another position, or none,
// leaves the choice to FindTidemateGroup.
SlotPlacement Place(NarrativeCanvas& canvas, const std::string& name, const std::string& position) {
  if (position == "l" || position == "left") return canvas.ReplaceTidemateGroup(1, name);
  if (position == "r" || position == "right") return canvas.ReplaceTidemateGroup(0, name);
  if (position != "up") return canvas.FindTidemateGroup(name);
  canvas.InsertInSnapshotGroup(name);
  return {};
}

// "amy happy left" or "amy_happy left".
Routine Command_Actor(NarrativeCanvas& canvas, Words words) {
  if (words.empty()) co_return Log::Error("Invalid call to command:\nActor {}", AsJson(words));
  Log::Info("Command_Actor>>{}", words[0]);
  if (canvas.IsReplaying()) co_return Log::Info("skipping Command_Actor>>{}", words[0]);

  const std::string argument = ToLower(canvas.ReplaceVarsEX(words[0]));
  if (argument == "player") co_return SlidePlayerIn(canvas);

  const Words pieces = Split(argument, '_');
  const std::string name = WordOr(pieces, 0);
  const bool joined = pieces.size() > 1;
  // With a name alone, the expression that Command_SetExpression set aside is asked for, with
  // "IDLE" as the fallback. An expression given as its own word leaves the pending one in place.
  const std::string pending = joined || words.size() < 2 ? canvas.popPendingExpression(argument, "IDLE") : "";
  const std::string expression = joined ? pieces[1] : WordOr(words, 1, pending);
  if (name.ends_with("tv")) co_return ShowOnTv(canvas, ReplaceAll(name, "tv", ""), expression);

  ShowStage(canvas);
  // The position moves up a word when the expression is joined to the name: "amy_happy left" has
  // it at index 1, "amy happy left" at 2.
  const SlotPlacement placement = Place(canvas, name, ToLower(WordOr(words, joined ? 1 : 2)));
  if (placement.slot) placement.slot->SetTidemateExpression(expression, false);
  if (placement.isReplaceGroup) co_await Wait(0.3s);
}

// The sides are the other way round from those of "actor", and stories rely on it.
SpeakerSlot SlotToDress(const NarrativeCanvas& canvas, const std::string& position) {
  if (position == "l" || position == "left" || position == "0") return canvas.groupTidemates.at(0);
  if (position == "r" || position == "right" || position == "1") return canvas.groupTidemates.at(1);
  return position == "player" ? canvas.groupPlayer : nullptr;
}

// Hides the change behind a cover: the dress is swapped only once kChangingTime has passed since
// the cover started. The slot is checked first, so no cover appears where nobody stands.
Routine CR_ChangeDress(SpeakerSlot slot, AvatarDress dress) {
  if (!slot || !slot->avatarInstance) co_return;
  TransitionFX::Start(kPlainCover);
  co_await Wait(kChangingTime);
  Guarded("changing a dress", [&] {
    // A copy, because InitWithDress works on the very avatar that owns the key.
    const std::string key = slot->avatarInstance->key;
    slot->avatarInstance->InitWithDress(slot->bookKey, key, dress);
    slot->SetDress(dress);
  });
  TransitionFX::Stop();
}

// The words are taken by value, as in the other routines, since a reference could dangle once the
// routine has waited. An empty dress word changes nothing.
Routine Command_ActorDress(NarrativeCanvas& canvas, Words words) {
  if (canvas.IsReplaying()) co_return;
  ShowStage(canvas);
  if (words.size() < 2) co_return Log::Error("Invalid call to command: AvatarDress {}", AsJson(words));
  if (!words[1].empty()) co_await CR_ChangeDress(SlotToDress(canvas, ToLower(words[0])), StringToAvatarDress(words[1]));
}

Routine Command_PlayerDress(NarrativeCanvas& canvas, Words words) {
  if (canvas.IsReplaying()) co_return;
  ShowStage(canvas);
  try {
    co_await CR_ChangeDress(canvas.groupPlayer, words.empty() ? canvas.sceneDress : StringToAvatarDress(words[0]));
  } catch (const std::exception&) {
    Log::Error("Invalid call to command: PlayerDress {}", AsJson(words));
  }
}

void Command_ActorSceneSkin(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.size() < 2) return Log::Error("Invalid call to command: ActorSceneSkin {}", AsJson(words));
  // This only records the skin; nothing here redraws the stage.
  SceneSkinManager::SetSkin(ToUpper(canvas.ReplaceVarsEX(words[0])), canvas.ReplaceVarsEX(words[1]));
}

void Command_PlayerExp(NarrativeCanvas& canvas, const Words& words) {
  if (!canvas.IsReplaying() && !words.empty()) canvas.groupPlayer->SetTidemateExpression(words[0], false);
}

void Command_SetExpression(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying() || words.size() < 2) return;
  const std::string name = ToLower(canvas.ReplaceVarsEX(words[0]));
  const std::string expression = ToUpper(words[1]);
  // The "tv" ending is tested first, so "amytv" reaches the TV slot whoever it shows.
  const SpeakerSlot slot = name.ends_with("tv") ? canvas.groupTV
                           : name == "player"   ? canvas.groupPlayer
                                                : canvas.GetTidemateInGroup(name);
  if (!slot) {
    // Someone outside the slots may still have a card at the top, which changes now. The
    // expression is kept pending either way, for the "actor" command that brings the person on.
    if (const auto card = canvas.FindTidemateAtTop(name)) card->SetTidemateExpression(expression);
    return canvas.pushPendingExpression(name, expression);
  }
  slot->SetTidemateExpression(expression, false);
  // The line that follows would otherwise count towards the return to idle.
  if (const auto avatar = slot->avatarInstance) avatar->autoIdleExpressionDelay = avatar->autoIdleExpressionLines + 1;
}

// Unlike Command_SetExpression, this leaves nothing pending when there is no card, and passes the
// expression on in the case it was written.
void Command_TopExp(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying() || words.size() < 2) return;
  if (const auto card = canvas.FindTidemateAtTop(canvas.ReplaceVarsEX(words[0]))) card->SetTidemateExpression(words[1]);
}

enum class GroupChange { Overlay, Wear };

// Gives the names that the words stand for.
Words RecordLooks(GroupChange change, const std::string& skin, const Words& group_words) {
  Words names;
  for (const std::string& word : group_words) {
    // One word can stand for several people. Names may repeat in the result; RedrawLooks only
    // looks them up in it, so nobody is redrawn twice for that.
    for (std::string& name : App::GetTidemates()->GetGroupList(word)) {
      if (change == GroupChange::Wear) {
        SceneSkinManager::SetSkin(name, skin);
      } else {
        SceneSkinManager::SetOverlay(name, "overlay", "overlay/" + skin);
      }
      names.push_back(std::move(name));
    }
  }
  return names;
}

// `worn` is none when only overlays have changed.
void RedrawLooks(NarrativeCanvas& canvas, const Words& names, std::optional<AvatarDress> worn) {
  const auto listed = [&](const std::string& name) { return std::ranges::find(names, name) != names.end(); };
  const AvatarDress dress = worn.value_or(AvatarDress::SWIMWEAR);
  for (const SpeakerSlot& slot : canvas.groupTidemates) {
    if (!listed(slot->GetTidemate()) || !slot->avatarInstance) continue;
    if (worn) slot->SetDress(dress);
    slot->avatarInstance->RefreshSkin(false);
  }
  for (const auto& card : canvas.groupSnapshot) {
    const std::string name = card->GetTidemate();
    if (!listed(name)) continue;
    card->SetTidemate(PlayingBook(), name, dress);
    // The expression is set once more after SetTidemate, and from a copy, as the card being
    // changed owns the original.
    card->SetTidemateExpression(std::string(card->currentExpression));
  }
  if (!canvas.groupPlayer->avatarInstance) return;
  // A wear change puts a dress on the player; an overlay change refreshes only the skin.
  if (listed("player")) worn ? RedressPlayer(canvas, dress) : RefreshPlayerSkin(canvas);
  canvas.groupTV->SetDress(dress);
  canvas.tv_avatar_dress = dress;
}

// "<mode> <skin> <names...>". The modes "flash" and "noflash" show the change now; any other at the next placement.
Routine CR_GroupScene(NarrativeCanvas& canvas, GroupChange change, Words words) {
  const bool wear = change == GroupChange::Wear;
  const char* command = wear ? "GroupSceneWear" : "GroupSceneOverlay";
  if (words.size() < 3) co_return Log::Warning("Error in parameters for: {} (Expected 3 or more)", command);

  const bool flash = words[0] == "flash";
  try {
    // For a wear, "none" means back to the scene's dress, whose name then serves as the skin too.
    const std::string skin = wear && EqualsIgnoreCase(words[1], "none") ? EnumName(canvas.sceneDress) : words[1];
    const auto worn = wear ? std::optional(StringToAvatarDress(skin)) : std::nullopt;
    Words group_words(words.begin() + 2, words.end());
    for (std::string& word : group_words) word = ToLower(canvas.ReplaceVarsEX(word));

    // A replay applies only a wear that names the player outright, with no cover and no wait;
    // group words are not expanded here.
    if (canvas.IsReplaying()) {
      if (worn && std::ranges::count(group_words, "player") > 0 && canvas.groupPlayer->avatarInstance) {
        SceneSkinManager::SetSkin("player", skin);
        RedressPlayer(canvas, *worn);
      }
      co_return;
    }
    // The cover gets half a second before the looks change behind it.
    if (flash) {
      TransitionFX::Start(kPlainCover);
      co_await Wait(0.5s);
    }
    const Words names = RecordLooks(change, skin, group_words);
    if (flash || words[0] == "noflash") RedrawLooks(canvas, names, worn);
  } catch (const std::exception&) {
    Log::Error("Invalid call to command: {} {}", command, AsJson(words));
  }
  // Reached after a failure as well, so that a started cover does not stay up.
  if (flash) TransitionFX::Stop();
}

Routine Command_GroupSceneOverlay(NarrativeCanvas& canvas, Words words) {
  // This function is no coroutine itself: it moves its words into the routine that it returns,
  // which keeps them.
  return CR_GroupScene(canvas, GroupChange::Overlay, std::move(words));
}

Routine Command_GroupSceneWear(NarrativeCanvas& canvas, Words words) {
  return CR_GroupScene(canvas, GroupChange::Wear, std::move(words));
}

void Command_ShowTop7(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.size() >= kFullTopBar) canvas.ExpandTopBar();
  for (const std::string& word : words) {
    const std::string name = canvas.ReplaceVarsEX(word);
    // Someone standing in a slot is sent off while the loop goes on. The exit is spawned and not
    // waited for, so it can overlap with the new card.
    if (const SpeakerSlot slot = canvas.GetTidemateInGroup(name)) Spawn(slot, slot->CR_Goout(kExitMove, kExitWait));
    canvas.InsertInSnapshotGroup(name);
  }
}

// Each path either calls `complete` or hands it on, through `finish` or RuntimeProgress_IsPlaying.
// A new path has to do the same, or whoever waits for it is never told.
void Command_TidemateIntro(NarrativeCanvas& canvas, const Words& words, Action complete) {
  const std::optional<BookCharacterCard> card = canvas.varsRAM->AddCharacterCard(Join(words, " "));
  if (!card) {
    Log::Warning(" + Registered RuntimeProgress Card Error: {}", AsJson(words));
    return complete();
  }
  // Saved before RuntimeProgress_IsPlaying can end the command, so the card is recorded on that
  // path as well.
  canvas.runtimeSave->Cards.push_back(card->GetPack());
  if (Constants::VERBOSE()) Log::Info(" + Registered RuntimeProgress Card for <b>{}</b>", card->keyName);
  if (canvas.RuntimeProgress_IsPlaying(complete)) return;

  const Action finish = Owned(&canvas, [&canvas, complete] {
    FinishSceneAnim(canvas);
    complete();
  });
  if (canvas.debugFastMode) return finish();
  // The two callbacks hold their own reference to the view, as they may run after this function
  // has returned.
  const Ref<SceneObject> view = canvas.Object();
  TidemateCTS::Instance(
      PlayingBook(), card->keyName, [view] { SetActive(view, false); }, [view] { SetActive(view, true); }, finish);
}

void Command_ActorLock(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  if (words.empty()) return Log::Error("Invalid call to LOCK command: {}", AsJson(words));
  // Compared without regard to case, so "end" releases too, and nobody can be locked under that
  // name.
  if (EqualsIgnoreCase(words[0], "END")) return canvas.S6_ClearScreenLockedActors();
  if (const SpeakerSlot slot = canvas.GetTidemateInGroup(canvas.ReplaceVarsEX(words[0]))) {
    slot->locked = true;
    Log::Info("<color=lightblue>LOCKED </color>{}", slot->Object()->Name());
  }
}

void Command_DressUsed(NarrativeCanvas& canvas, const Words&) {
  App::Game()->ClosetUsedItem_Save(WornItemKey(PlayerDressSection(canvas)));
}

// Three shapes of function share the table: routines that can wait, plain functions that are done
// on return, and Command_TidemateIntro, which reports its end through an Action. The key is the
// word a story uses, so "showtop" leads to Command_ShowTop7.
const StoryCommands kCommands{{"actor", Command_Actor},
                              {"actorDress", Command_ActorDress},
                              {"actorSceneSkin", Command_ActorSceneSkin},
                              {"playerDress", Command_PlayerDress},
                              {"playerExp", Command_PlayerExp},
                              {"setExpression", Command_SetExpression},
                              {"topExp", Command_TopExp},
                              {"groupSceneOverlay", Command_GroupSceneOverlay},
                              {"groupSceneWear", Command_GroupSceneWear},
                              {"showtop", Command_ShowTop7},
                              {"tidemateIntro", Command_TidemateIntro},
                              {"lock", Command_ActorLock},
                              {"dressUsed", Command_DressUsed}};

}  // namespace
}  // namespace tidemates

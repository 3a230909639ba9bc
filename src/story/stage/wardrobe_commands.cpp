/*
 * Carries out the story's wardrobe commands and answers its questions about what the player wears.
 * A preview runs from `tryOutfit_start` to `tryOutfit_end`; in between, `SceneSkinManager` holds
 * the outfit on trial, which `GetTryOutfitPrice` and `ApplyTryOutfit` read, so a purchase has to
 * be applied before the preview ends. Played live, the commands change clothes and views behind a
 * cover with timed waits. On replay they set the resulting state at once, or do nothing where only
 * the picture would change.
 */
#include "story/stage/wardrobe_commands.h"

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/closet/closet_manager.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/library_data.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/stage/effect_commands.h"
#include "story/stage/popup_out_fit_alert.h"
#include "story/stage/stage_helpers.h"
#include "story/stage/switch_view_controller.h"

namespace tidemates {
namespace {

using enum SwitchViewStatus;

// How far above its close-up place the avatar comes to rest, so that the outfit shows.
constexpr float kOutfitRaise = 300;

// Which television a preview has put away.
struct HiddenTv {
  // Each flag is true only while its own panel is put away by `HideTvPanel`: this one for
  // `groupTvTidematesRoot`, the next for `groupTV->textRoot`.
  bool istvenable = false;
  bool isoneNpctvenable = false;
};

// Puts away one panel per call, the tidemates' one first. A flag is set only for a panel that was
// showing, so that `RestoreTvPanel` does not bring up one that was hidden already.
void HideTvPanel(NarrativeCanvas& canvas) {
  HiddenTv& hidden = canvas.State<HiddenTv>();
  if (!hidden.istvenable && canvas.groupTvTidematesRoot && canvas.groupTvTidematesRoot->ActiveSelf()) {
    canvas.groupTvTidematesRoot->SetActive(false);
    hidden.istvenable = true;
  } else if (!hidden.isoneNpctvenable && canvas.groupTV->textRoot->ActiveSelf()) {
    canvas.groupTV->textRoot->SetActive(false);
    hidden.isoneNpctvenable = true;
  }
}

void RestoreTvPanel(NarrativeCanvas& canvas) {
  // Taking the flags and clearing them in one step makes a second call do nothing.
  // `tryOutfit_start` depends on that: `CR_ShowOffOutfit` restores the panel and the command
  // restores it again at its end.
  const HiddenTv hidden = std::exchange(canvas.State<HiddenTv>(), {});
  if (hidden.istvenable) canvas.groupTvTidematesRoot->SetActive(true);
  if (hidden.isoneNpctvenable) canvas.groupTV->textRoot->SetActive(true);
}

Ref<SwitchViewController> Views(NarrativeCanvas& canvas) { return canvas.GetComponent<SwitchViewController>(); }

Ref<SwitchViewTransition> PlayerView(NarrativeCanvas& canvas) {
  return canvas.groupPlayer->GetComponent<SwitchViewTransition>();
}

void HideSpeech(NarrativeCanvas& canvas) {
  canvas.groupPlayer->ShowTalk(false);
  HideCastTexts(canvas);
}

// Cuts to the player alone, who sinks from `start_raise` into place.
void PanOverOutfit(NarrativeCanvas& canvas, float start_raise, Seconds duration) {
  // The view has to be close before the focus is set, since `SetCurrentFocus` returns early in any
  // other view.
  SwitchStoryView(canvas, CLOSE);
  Views(canvas)->SetCurrentFocus(PlayerView(canvas));
  const SwitchViewTransition::Info close_up = PlayerView(canvas)->GetInfo(true);
  // Setting the focus has just started a glide to the close-up. Completing it gives the avatar its
  // close-up scale at once and leaves the position free for the pan.
  CompleteTweens(close_up.objective);
  // Both heights are measured from the close-up place: a `start_raise` of 400 sinks by 100 to 300,
  // and the zoom command's 310 sinks by only 10.
  MoveTo(close_up.objective, close_up.position + Vec2{0, kOutfitRaise}, duration)
      .From(close_up.position + Vec2{0, start_raise})
      .WithEase(Ease::OutQuad);
}

// Expects the screen to be covered already, so that the cut to the close view is not seen. Counted
// from the start, the cover lifts at 0.2 s and returns from 3.2 s; the 3.5 s pan ends while it
// closes, and at 3.7 s the full view comes back behind it.
Routine CR_ShowOffOutfit(NarrativeCanvas& canvas) {
  PanOverOutfit(canvas, 400, 3.5s);
  PlayPlayerExplojis(canvas);
  HideSpeech(canvas);
  canvas.groupNarrator->ShowTalk(false);
  co_await Wait(0.2s);
  TransitionFX::Stop();
  co_await Wait(3s);
  TransitionFX::Start(kPlainCover);
  co_await Wait(0.5s);
  SwitchStoryView(canvas, BODY);
  co_await Wait(0.1s);
  PlayerView(canvas)->FinishNow();
  co_await Wait(0.1s);
  TransitionFX::Stop();
  RestoreTvPanel(canvas);
  co_await Wait(0.15s);
}

Routine CR_TryOutfit(NarrativeCanvas& canvas, AvatarDress dress) {
  TransitionFX::Start(kPlainCover);
  co_await Wait(0.5s);
  SceneSkinManager::SetSkin("player", EnumName(dress));
  // Early in a story screen the views may still be starting up. One wait covers that delay; if
  // they are not ready even then, the dress is shown below without the pan.
  if (!Views(canvas)->IsInitialized()) co_await Wait(2s);
  // Done before the branch, so that the player wears the outfit on either path, and while the
  // cover is up.
  RedressPlayer(canvas, dress);
  if (Views(canvas)->IsInitialized()) co_return co_await CR_ShowOffOutfit(canvas);

  Log::Warning("Switch View Controller NOT initialized...");
  TransitionFX::Stop();
  co_await Wait(0.1s);
  SwitchStoryView(canvas, BODY);
  co_await Wait(0.5s);
  PlayerView(canvas)->FinishNow();
}

// `words` is taken by value because the routine still reads it after its waits. A wrong count is
// only logged: surplus words are ignored, while a missing one makes `at` throw into the handler
// below.
Routine Command_TryOutfit(NarrativeCanvas& canvas, Words words) {
  if (words.size() != 2) Log::Warning("TRY OUTFIT: Too many parameters, should be 2");
  HideTvPanel(canvas);
  try {
    const AvatarDress dress = Core::Util::StringToAvatarDress(words.at(0));
    // Lower-case dress name and second word: a dress named `FORMAL` with "3" would give
    // "formal_3".
    canvas.tryOutFitDress = fmt::format("{}_{}", ToLower(EnumName(dress)), words.at(1));
    SceneSkinManager::SetTryPremiumOutfit(dress, words[1]);
    if (canvas.IsReplaying()) {
      // A replay needs the resulting clothes, not the show, so there is no cover, pan or wait.
      SceneSkinManager::SetSkin("player", EnumName(dress));
      RedressPlayer(canvas, dress);
    } else {
      co_await CR_TryOutfit(canvas, dress);
    }
  } catch (const std::exception&) {
    Log::Error("Invalid call to Command: tryOutfit {}", AsJson(words));
    // A failure may come while the cover is up; without this the screen would stay covered.
    TransitionFX::Stop();
  }
  // Reached after success, replay and failure alike, so a panel hidden above does not stay away.
  RestoreTvPanel(canvas);
}

// Ends the trial on both outcomes. Only a refusal puts the scene's own dress back; a bought outfit
// stays on the player.
void EndPreview(NarrativeCanvas& canvas, bool buy) {
  if (!buy) canvas.groupPlayer->SetDress(canvas.sceneDress);
  SceneSkinManager::SetSkin("PLAYER", std::nullopt);
  SceneSkinManager::ResetTryPremiumOutfit();
}

Routine CR_TryOutfitEnd(NarrativeCanvas& canvas, bool buy) {
  // A refusal changes the clothes, which the cover hides. After a purchase nothing on the avatar
  // changes, so the view switches in the open.
  if (!buy) {
    TransitionFX::Start(kPlainCover);
    co_await Wait(0.5s);
  }
  SwitchStoryView(canvas, BODY);
  EndPreview(canvas, buy);
  // The group may have no avatar at the moment; then there is nothing to redraw.
  if (const auto avatar = canvas.groupPlayer->avatarInstance; avatar && !buy) {
    avatar->RefreshSkin(false);
    avatar->SetExpression(AvatarExpresion::IDLE);
  }
  co_await Wait(0.1s);
  TransitionFX::Stop();
  co_await Wait(0.25s);
}

Routine Command_TryOutfitEnd(NarrativeCanvas& canvas, Words words) {
  if (words.size() != 1) co_return Log::Warning("TRY OUTFIT END: Invalid parameters, should be 1");
  // Any word but "BUY", in whatever case and with blanks around it, counts as a refusal.
  const bool buy = EqualsIgnoreCase(Trim(words[0]), "BUY");
  // Logged before the preview ends, as `EndPreview` resets the outfit whose path is read here.
  Log::Info("Finish premium outfit preview -> {}", SceneSkinManager::GetTryPremiumOutfitSkinPath().value_or(""));
  try {
    if (canvas.IsReplaying()) {
      EndPreview(canvas, buy);
      RefreshPlayerSkin(canvas);
    } else {
      co_await CR_TryOutfitEnd(canvas, buy);
    }
  } catch (const std::exception& error) {
    Log::Error("Invalid call to command: endTryOutfit {} e={}", AsJson(words), error.what());
    TransitionFX::Stop();
  }
}

void Command_TryOutfitZoom(NarrativeCanvas& canvas, const Words& words) {
  if (words.empty()) return Log::Warning("TRY OUTFIT ZOOM: Invalid parameters, should be 1 or more");
  // The zoom is only a matter of the picture, so a replay loses nothing by leaving it out. Views
  // that are not ready could not follow it.
  if (canvas.IsReplaying() || !Views(canvas)->IsInitialized()) return;
  if (EqualsIgnoreCase(words[0], "IN")) {
    canvas.groupNarrator->ShowTalk(false);
    HideSpeech(canvas);
    PanOverOutfit(canvas, 310, 1.5s);
    // The panel stays away after this command returns; "OUT" brings it back. Words other than "IN"
    // and "OUT" have no effect.
    HideTvPanel(canvas);
  } else if (EqualsIgnoreCase(words[0], "OUT")) {
    HideSpeech(canvas);
    SwitchStoryView(canvas, BODY);
    RestoreTvPanel(canvas);
  }
}

// `screen` is empty when the book has no closet.
Routine CR_ClosetEnd(NarrativeCanvas& canvas, AvatarDress dress, Ref<SceneObject> screen, Action complete) {
  // Starts behind the black cover that `on_return` put up, and lifts it once the closet screen is
  // gone and the player is redrawn. `complete` comes last, so the story goes on with the stage
  // visible.
  co_await Wait(0.1s);
  canvas.groupPlayer->ShowTalk(false);
  Destroy(screen);
  RedressPlayer(canvas, dress);
  TransitionFX::Stop();
  complete();
}

// Ends as soon as the closet has been asked to open. `complete` is therefore not called here but
// from `on_return`, when the player comes back.
Routine CR_Closet(NarrativeCanvas& canvas, AvatarDress dress, bool should_exit, Action complete) {
  TransitionFX::Start(kPlainCover);
  co_await Wait(0.3s);
  // A preview still in progress is dropped and the avatar redrawn without it before the closet
  // opens.
  SceneSkinManager::ResetTryPremiumOutfit();
  RefreshPlayerSkin(canvas);
  SwitchStoryView(canvas, BODY);
  SceneSkinManager::SetSkin("player", EnumName(dress));

  // Runs after this routine has ended, so everything but the canvas is captured by value.
  const auto on_return = [=, &canvas](const Ref<SceneObject>& screen) {
    TransitionFX::Start(kBlackCover);
    // With "exit" the command completes under the black cover; `CR_ClosetEnd`, which would remove
    // the closet screen and uncover the stage, is not run.
    if (should_exit) return complete();
    RunStaged(canvas, CR_ClosetEnd(canvas, dress, screen, complete), complete);
  };
  ClosetManager::Show(PlayingBook(), dress, TransitionFX::Stop, Owned(&canvas, on_return));
}

void Command_Closet(NarrativeCanvas& canvas, const Words& words, Action complete) {
  const AvatarDress dress = Core::Util::StringToAvatarDress(words.at(0));
  // `complete` is passed twice: the routine calls it in the normal course, and `RunStaged` needs
  // it for a routine that throws.
  if (!canvas.IsReplaying())
    return RunStaged(canvas, CR_Closet(canvas, dress, WordOr(words, 1) == "exit", complete), complete);

  // A replay does not open the closet: the player gets the dress that the story names, and the
  // story goes on at once.
  Log::Info("AutoPlay - Set Dress <b><color=yellow>{}</color></b>", EnumName(dress));
  SceneSkinManager::ResetTryPremiumOutfit();
  SceneSkinManager::SetSkin("player", EnumName(dress));
  canvas.groupPlayer->SetDress(dress);
  RefreshPlayerSkin(canvas);
  complete();
}

// True when the worn dress is listed in the named group. If "partywear.3" is worn and the group
// "party" lists it, the argument "Party" gives true, since the name is lowered first; the book's
// group names must be lower case to be found. A second argument "used" also asks that the item has
// been used. Any other second argument, or a third, gives false.
bool WearsGroup(NarrativeCanvas& canvas, Tessel::Arguments arguments) {
  if (arguments.empty()) throw std::invalid_argument("no group is named");
  const std::string name = ToLower(arguments[0].AsString());
  const auto info = App::Library()->GetBookInfo(App::Book(), false);
  if (!info || !info->closetGroups.contains(name)) {
    Log::Info("Outfit Warning. Group Name: <b>{}</b> not found", name);
    return false;
  }
  const std::string key = WornItemKey(PlayerDressSection(canvas));
  if (std::ranges::count(info->closetGroups.at(name), key) == 0) {
    Log::Info("Outfit Dress <b>{} <color=red>IS NOT</color></b> {}.", key, name);
    return false;
  }
  Log::Info("Outfit <b>{}<color=white> IS</color></b> {}.", key, name);
  if (arguments.size() == 1) return true;
  return arguments.size() == 2 && EqualsIgnoreCase(arguments[1].AsString(), "used") &&
         App::Game()->IsClosetItemUsed(key);
}

Tessel::Value Function_PremiumOutfit(NarrativeCanvas& canvas, Tessel::Arguments arguments) {
  try {
    return Tessel::Value(WearsGroup(canvas, arguments));
  } catch (const std::exception& error) {
    // A bad argument or a failed lookup reads as "not in the group", so the story can carry on.
    Log::Warning("Error getting Premium Status of item. Error: {}", error.what());
    return Tessel::Value(false);
  }
}

Tessel::Value Function_GetPlayerEyeColour(NarrativeCanvas& canvas, Tessel::Arguments) {
  return GetClosetProperty(canvas, "iris", "eyeColour");
}

Tessel::Value Function_GetPlayerDressColour(NarrativeCanvas& canvas, Tessel::Arguments) {
  return GetClosetProperty(canvas, "dress", "dressColour");
}

Tessel::Value Function_GetPlayerHairColour(NarrativeCanvas& canvas, Tessel::Arguments) {
  return GetClosetProperty(canvas, "hair", "hairColour");
}

// Handlers come in three shapes: a routine, a plain function, and one that reports its own end
// through `complete`.
const StoryCommands kCommands{{"tryOutfit_start", Command_TryOutfit},
                              {"tryOutfit_end", Command_TryOutfitEnd},
                              {"tryOutfit_zoom", Command_TryOutfitZoom},
                              {"closet", Command_Closet}};

// One function serves two names. `premiumOutfit` takes exactly one argument, so the "used" test
// can be reached only through `dressClass`.
const StoryFunctions kFunctions{{"premiumOutfit", 1, Function_PremiumOutfit},
                                {"dressClass", Tessel::kAnyParameterCount, Function_PremiumOutfit},
                                {"getPlayerEyeColour", Tessel::kAnyParameterCount, Function_GetPlayerEyeColour},
                                {"getPlayerDressColour", Tessel::kAnyParameterCount, Function_GetPlayerDressColour},
                                {"getPlayerHairColour", Tessel::kAnyParameterCount, Function_GetPlayerHairColour}};

}  // namespace

// Looks up the property first and the worn item second: with "partywear.3" on,
// `closetProperties["dressColour"]["partywear.3"]` is the answer. A section name that does not
// parse gives an empty text in every build.
std::string GetClosetProperty(const NarrativeCanvas& canvas, const std::string& section, const std::string& property) {
  const auto parsed = section == "dress" ? PlayerDressSection(canvas) : ParseEnum<ClosetSection>(section);
  if (!parsed) return {};
  const std::string key = WornItemKey(*parsed);
  const auto info = App::Library()->GetBookInfo(App::Book());
  if (info && info->closetProperties.contains(property) && info->closetProperties.at(property).contains(key)) {
    const std::string& value = info->closetProperties.at(property).at(key);
    Log::Info("GetClosetProperty (Section:{}, Property:{}, Using:{} = {}", EnumName(*parsed), property, key, value);
    return value;
  }
  if (!Platform::Current().IsDevelopmentBuild()) return {};
  // Shows the writer which entry the book lacks, as in "P:dressColour U:partywear.3".
  return fmt::format("?(S:{},P:{} U:{})", EnumName(*parsed), property, key);
}

// Zero has two meanings here, owned and nothing on trial; only the second is logged as an error.
int GetTryOutfitPrice() {
  const auto outfit = SceneSkinManager::GetTryPremiumOutfit();
  if (!outfit) {
    Log::Error("TryPremiumOutfit: Unable to get Item Price: nothing is being tried on");
    return 0;
  }
  return App::Game()->ClosetItem_Owned(outfit->section, outfit->value)
             ? 0
             : Closet::GetPrice(outfit->dataPath, App::Book());
}

// Records `price` with the item but takes no payment here. An item owned already is not saved
// again, so this price is not recorded for it; it is only put on.
bool ApplyTryOutfit(int price) {
  const auto outfit = SceneSkinManager::GetTryPremiumOutfit();
  if (!outfit) {
    Log::Error("TryPremiumOutfit: Not found purchased premium outfit!");
    return false;
  }
  const Ref<Game> game = App::Game();
  if (!game->ClosetItem_Owned(outfit->section, outfit->value))
    game->ClosetItem_Save(outfit->section, outfit->value, price);
  game->SetCloset(outfit->section, outfit->value);
  SceneSkinManager::ResetTryPremiumOutfit();
  // Saved last, so that the ownership and the worn item go into the same save.
  game->Save();
  Log::Info("SceneSkinManager: Save TryPremiumOutfit Preview: {}", outfit->dataPath);
  return true;
}

void OutFitPopUpAlert() {
  if (PopupOutFitAlert::Instance) PopupOutFitAlert::Instance->ShowFreeOutfitAlret();
}

}  // namespace tidemates

// The commands that ask the player for a variable's value: "itemShop name" and "objectName $variable". Each also keeps
// the answer as a preference under the variable's name, because an autosave records only choices.
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/screens/transition_fx.h"
#include "engine/base/preferences.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/story_commands.h"
#include "story/popups/in_game_shop_manager.h"
#include "story/popups/popup_object_name.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr float kAside = 1280;  // clear of the widest screen
constexpr Seconds kSlideTime = 0.5s;

void Remember(NarrativeCanvas& canvas, const std::string& variable, const std::string& value) {
  canvas.varsRAM->SetValue(variable, value);
  Prefs::SetString(variable, value);
  Prefs::Save();
}

// An empty preference counts as no answer: the variable keeps its value, and the false result
// tells Command_ObjectName that it has to ask.
bool Recall(NarrativeCanvas& canvas, const std::string& variable) {
  const std::string value = Prefs::GetString(variable);
  if (!value.empty()) canvas.varsRAM->SetValue(variable, value);
  return !value.empty();
}

// Moves by steps rather than to a goal, so that slides which overlap still cancel out.
void Slide(const Ref<SceneObject>& object, float distance, Seconds duration) {
  if (!object) return;
  // The tween reports the whole distance covered so far, and `moved` keeps the last report, so
  // only the difference is applied. Reports of 300 and then 500 move the object by 300 and then
  // 200.
  TweenValue(object, 0.0f, distance, duration, [object, moved = 0.0f](float x) mutable {
    object->SetAnchoredPosition(object->AnchoredPosition() + Vec2(x - std::exchange(moved, x), 0));
  });
}

// `cast` is the pair of slots that was in use when the stage went aside.
void ItemShopTransition(NarrativeCanvas& canvas, const std::vector<SpeakerSlot>& cast, bool out_of_view,
                        Seconds duration) {
  // The way back is the same set of moves with the sign turned: what went 1280 to the right now
  // goes 1280 to the left. Each call to bring the stage back must therefore match one that sent it
  // away, or the groups end up displaced.
  const float right = out_of_view ? kAside : -kAside;
  if (cast.size() >= 2) {
    Slide(cast[0]->Object(), right, duration);
    Slide(cast[1]->Object(), -right, duration);
  }
  for (const SpeakerSlot& slot : canvas.groupOutscreens) Slide(slot->Object(), right, duration);
  Slide(canvas.groupPlayer->Object(), -right, duration);
  Slide(canvas.groupNarrator->Object(), right, duration);
  Slide(canvas.separatorUI, -right, duration);
}

Routine CR_ItemShopEnd(Ref<Popup> shop, Action bring_stage_back) {
  // The shop stays up for 0.75 s after the answer, and the stage starts back 0.25 s after the shop
  // is told to close.
  co_await Wait(0.75s);
  PopupManager::Instance()->Done(shop);
  co_await Wait(0.25s);
  bring_stage_back();
}

Routine CR_ItemShop(NarrativeCanvas& canvas, std::string shop_name) {
  co_await EndOfFrame();
  // A copy, which bring_stage_back keeps as well, so that the slots that slide back are the ones
  // that went aside, whatever groupTidemates holds by then.
  const std::vector<SpeakerSlot> cast = canvas.groupTidemates;
  SetActive(canvas.clickScreen, false);
  ItemShopTransition(canvas, cast, true, kSlideTime);
  co_await Wait(0.25s);

  const Action bring_stage_back = [&canvas, cast] {
    ItemShopTransition(canvas, cast, false, kSlideTime);
    SetActive(canvas.clickScreen, true);
  };
  const auto on_return = [&canvas, bring_stage_back](const std::string& variable, const std::string& value,
                                                     const Ref<Popup>& shop, const Action& on_close) {
    AudioManager::Play("Ui_Tap_Narrative");
    Remember(canvas, variable, value);
    Log::Info("INGAME SHOP --- SET VALUE --- {} : {}", variable, value);
    on_close();
    canvas.StartRoutine(CR_ItemShopEnd(shop, bring_stage_back));
  };
  // This comes 0.25 s into slides that last 0.5 s. If the shop cannot be shown, the return starts
  // while they are still running, which works because Slide adds steps and the two distances sum
  // to zero.
  if (!InGameShopManager::Show(NarrativeCanvas::sharedParams.bookKey, shop_name, Owned(&canvas, on_return))) {
    bring_stage_back();
  }
}

void Command_ItemShop(NarrativeCanvas& canvas, const Words& words) {
  const std::string shop_name = words.empty() ? "" : words.front();
  if (canvas.IsReplaying()) {
    // The shop's data is loaded here to learn which variable it fills, since the command names
    // only the shop.
    const auto shop = InGameShopData::Load(NarrativeCanvas::sharedParams.bookKey, shop_name);
    if (shop) Recall(canvas, shop->variable);
  }
  canvas.StartRoutine(CR_ItemShop(canvas, shop_name));
}

Routine Command_ObjectName(NarrativeCanvas& canvas, Words words) {
  if (words.empty()) co_return;
  // The reference stays valid across the waits below because `words` is taken by value and lives
  // in the routine itself.
  const std::string& variable = words.front();
  if (canvas.IsReplaying() && Recall(canvas, variable)) co_return;
  if (canvas.IsReplaying()) {
    // A replay runs under cover, which would hide the question.
    TransitionFX::Stop();
    canvas.OnFinishedSceneLoading();
  }

  co_await Wait(0.25s);
  SetActive(canvas.clickScreen, false);
  canvas.waitingForLineContinue = true;
  // Shared between this routine and the popup's callback, which may run long after Show has
  // returned. The wait below ends once the callback has put a name in it.
  const auto name = std::make_shared<std::string>();
  if (PopupObjectName::Show([name](const std::string& accepted, const Ref<Popup>&) { *name = accepted; })) {
    co_await WaitWhile([name] { return name->empty(); });
    Remember(canvas, variable, *name);
    co_await Wait(0.5s);
  }
  // Reached whether or not the popup could be shown, so that the screen takes clicks again in both
  // cases.
  SetActive(canvas.clickScreen, true);
  canvas.waitingForLineContinue = false;
}

const StoryCommands kCommands{{"itemShop", Command_ItemShop}, {"objectName", Command_ObjectName}};

}  // namespace
}  // namespace tidemates

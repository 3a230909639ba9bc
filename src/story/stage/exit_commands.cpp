// "goout": who leaves the stage, the top bar and the television.
//
//   goout             goout girls        goout amy         goout amytv
//   goout all amy     goout boys theo    goout amy theo    goout player
//
// The names after "all", "boys" or "girls" stay.
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/stage/stage_helpers.h"

namespace tidemates {
namespace {

constexpr float kPlayerOffStage = 1500;
constexpr Seconds kPauseAfterExits = 0.3s;

// Ties the plural word of the command to the registry's singular key: "goout girls" looks members
// up under "girl".
struct Group {
  std::string_view word;
  std::string_view key;    // In the cast registry.
  std::string_view label;  // In the log.
};
constexpr Group kGroups[] = {{"all", "all", "Tidemate"}, {"boys", "boy", "Boy"}, {"girls", "girl", "Girl"}};

// These give whether anyone was sent.

Task<bool> SendGroup(NarrativeCanvas& canvas, Group group, Words exceptions) {
  // Exceptions are checked first, so a named member stays whatever the group. An unnamed slot
  // leaves with "all" but never with "boys" or "girls".
  const auto leaves = [&](const std::string& name) {
    if (std::ranges::find(exceptions, name) != exceptions.end()) return false;
    return group.key == "all" || (!name.empty() && App::GetTidemates()->IsInGroup(name, group.key));
  };
  bool sent = false;
  // Walks a copy, because the canvas's list may change while the loop is suspended in an exit. The
  // exits run one after another.
  for (const SpeakerSlot& slot : std::vector(canvas.groupTidemates)) {
    if (leaves(slot->GetTidemate())) {
      co_await slot->CR_Goout(kExitMove, kExitWait);
      sent = true;
    } else {
      Log::Info("Skip Go-out {}: {}", group.label, slot->GetTidemate());
    }
  }
  for (int index = 0; const auto& card : canvas.groupSnapshot) {
    if (group.key != "all") Log::Info("Slot #{}?{}", index++, card->GetTidemate());
    if (!leaves(card->GetTidemate())) continue;
    card->ReleaseNow();
    sent = true;
  }
  co_return sent;
}

// A member can have both a speaker slot and a card at the top, so both are tried. The result is
// true if either was found.
Task<bool> SendMember(NarrativeCanvas& canvas, std::string name) {
  const SpeakerSlot slot = canvas.GetTidemateInGroup(name);
  if (slot) {
    Log::Info("Go-out: {}", name);
    co_await slot->CR_Goout(kExitMove, kExitWait);
  }
  const auto card = canvas.FindTidemateAtTop(name);
  if (card) {
    Log::Info("Go-out Snapshot: {}", name);
    card->ReleaseNow();
  }
  co_return slot || card;
}

// The session is cleared only after the television group has left.
Routine CR_EndTvSession(NarrativeCanvas& canvas) {
  co_await canvas.groupTV->CR_Goout(kExitMove, kExitWait);
  canvas.tvHasBeenActiveInSession = false;
  App::Game()->SetTVIsEnable(App::Book(), 0, "", "", "");
}

// Plain "goout" ends the television session and waits for it. "goout all amy" only sends the
// television off alongside, without clearing the session, and "goout boys" leaves it alone.
Routine CR_GooutGroup(NarrativeCanvas& canvas, Group group, Words exceptions) {
  const bool sent = co_await SendGroup(canvas, group, exceptions);
  const bool everyone = group.key == "all" && exceptions.empty();
  if (everyone) {
    co_await CR_EndTvSession(canvas);
  } else if (group.key == "all") {
    Spawn(canvas.groupTV, canvas.groupTV->CR_Goout(kExitMove, kExitWait));
  }
  if (sent) co_await Wait(kPauseAfterExits);
  // Comes last, since the bar can be empty only once everyone has gone.
  if (everyone) canvas.HideTopBarIfEmpty();
}

Routine CR_GooutOne(NarrativeCanvas& canvas, std::string name) {
  if (name == "player") {
    // The slide is not awaited, so the story goes on while the player is still moving.
    MoveXTo(canvas.groupPlayer->Object(), kPlayerOffStage, 1s).WithEase(Ease::InOutQuart);
  } else if (name.ends_with("tv")) {
    Log::Info("<color=red>Goout TV Character: {} - Resetting TV session</color>", name);
    co_await CR_EndTvSession(canvas);
  } else {
    co_await SendMember(canvas, name);
  }
}

// Expects at least one name, which Command_Goout ensures. "goout amy theo" names no group, so each
// is sent in turn, with a single 0.3 s pause at the end if anyone was found.
Routine CR_Goout(NarrativeCanvas& canvas, Words names) {
  Log::Info("<color=lightblue>EXIT</color> <<{}>>", Join(names, " "));
  if (const auto group = std::ranges::find(kGroups, names[0], &Group::word); group != std::end(kGroups)) {
    co_return co_await CR_GooutGroup(canvas, *group, Words(names.begin() + 1, names.end()));
  }
  if (names.size() == 1) co_return co_await CR_GooutOne(canvas, names[0]);

  bool sent = false;
  for (const std::string& name : names) {
    if (!name.empty() && co_await SendMember(canvas, name)) sent = true;
  }
  if (sent) co_await Wait(kPauseAfterExits);
}

Routine Command_Goout(NarrativeCanvas& canvas, Words words) {
  if (canvas.IsReplaying()) co_return;
  if (words.empty()) words = {"all"};
  try {
    // Names are normalised once here; the comparisons further down are exact, so " Amy" has to
    // become "amy" first.
    for (std::string& word : words) word = Trim(ToLower(canvas.ReplaceVarsEX(word)));
    co_await CR_Goout(canvas, std::move(words));
  } catch (const std::exception&) {
    Log::Warning("Goout exception");
  }
}

const StoryCommands kCommands{{"goout", Command_Goout}};

}  // namespace
}  // namespace tidemates

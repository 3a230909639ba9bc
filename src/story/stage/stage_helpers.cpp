/*
 * Holds small helpers that the stage code shares: reading command words and texts, dressing the
 * player, hiding or showing parts of the stage, and running a stage routine so that a failure does
 * not stop the story.
 */
#include "story/stage/stage_helpers.h"

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"

namespace tidemates {
namespace {

Routine CR_Staged(Routine routine, Action complete) {
  try {
    co_await routine;
  } catch (...) {
    // A routine that threw may have left the cover up and `complete` uncalled, so both are settled
    // here. On success the routine calls `complete` itself.
    ReportUncaught("a change on stage", std::current_exception());
    TransitionFX::Stop();
    complete();
  }
}

}  // namespace

const std::string& PlayingBook() { return NarrativeCanvas::sharedParams.bookKey; }

std::string AsJson(const Words& words) { return Json(words).dump(); }

std::string WordOr(const Words& words, std::size_t index, std::string_view fallback) {
  // With two words, index 2 gives the fallback.
  return index < words.size() ? words[index] : std::string(fallback);
}

std::string TextOr(std::string_view key, std::string_view fallback) {
  // A stored text may spell a line break as a backslash and an "n"; these become real breaks. The
  // fallback is returned unchanged.
  return App::HasTextKey(key) ? ReplaceAll(App::T(key), "\\n", "\n") : std::string(fallback);
}

void RedressPlayer(NarrativeCanvas& canvas, AvatarDress dress) {
  if (const auto avatar = canvas.groupPlayer->avatarInstance) avatar->InitWithDress(PlayingBook(), "Player", dress);
  // Set even without an avatar, because PlayerDressSection reads the dress from the slot.
  canvas.groupPlayer->SetDress(dress);
}

void RefreshPlayerSkin(NarrativeCanvas& canvas) {
  if (const auto avatar = canvas.groupPlayer->avatarInstance) avatar->RefreshSkin(false);
}

ClosetSection PlayerDressSection(const NarrativeCanvas& canvas) {
  return Core::Util::AvatarDressToClosetSection(canvas.groupPlayer->GetDress());
}

std::string WornItemKey(ClosetSection section) {
  return Game::ClosetItem_GetDotKey(section, App::Game()->GetCloset(section));
}

void HideCastTexts(NarrativeCanvas& canvas) {
  // `groupTidemates` is whichever cast set the current layout uses, so the other set is left
  // alone.
  for (const auto* slots : {&canvas.groupTidemates, &canvas.groupOutscreens}) {
    for (const SpeakerSlot& slot : *slots) slot->ShowText(false);
  }
}

void ShowStage(NarrativeCanvas& canvas) {
  canvas.separatorUI->SetActive(true);
  canvas.dialogCanvas->SetActive(true);
}

// `complete` is the same action the routine was given; this copy is used only if the routine
// throws.
void RunStaged(NarrativeCanvas& canvas, Routine routine, Action complete) {
  canvas.StartRoutine(CR_Staged(std::move(routine), std::move(complete)));
}

}  // namespace tidemates

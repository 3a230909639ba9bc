// Who stands in which speaker slot, and who waits on the top bar.
#include <array>

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "engine/ui/layout_groups.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/stage/narrative_scene.h"
#include "story/stage/switch_view_controller.h"

namespace tidemates {
namespace {

// The cards that someone pushed out of slot 0 or slot 1 tries, in order. The seventh exists only in a crowded scene.
constexpr std::array<std::array<std::size_t, 7>, 2> kCardOrder{{{2, 1, 0, 3, 4, 5, 6}, {2, 3, 4, 5, 1, 0, 6}}};
// Added to the text delay when the top bar has to appear first.
constexpr Seconds kTopBarEntry = 0.1s;

// Seats a character in a free slot. Their card on the top bar is released, so that nobody is shown
// in both places, and the text is delayed only if SetTidemate returns true.
SlotPlacement FillEmptySlot(NarrativeCanvas& canvas, const SpeakerSlot& slot, const std::string& name) {
  if (slot->SetTidemate(name, canvas.sceneDress)) canvas.delayText = NarrativeCanvas::DELAY_TEXT_AFTER_NEW_TIDEMATE;
  if (const auto card = canvas.FindTidemateAtTop(name)) card->ReleaseNow();
  return {.slot = slot, .isNewGroup = true};
}

}  // namespace

std::vector<SpeakerSlot> NarrativeCanvas::CharacterSlots() const {
  std::vector<SpeakerSlot> slots{groupPlayer};
  slots.insert(slots.end(), groupTidemates.begin(), groupTidemates.end());
  slots.insert(slots.end(), groupOutscreens.begin(), groupOutscreens.end());
  return slots;
}

// Takes the tidemate slots of both the TV and the non-TV layout, so that HideTexts and
// PrepareDialogGroup reach the texts of either one.
std::vector<SpeakerSlot> NarrativeCanvas::AllSlots() const {
  std::vector<SpeakerSlot> slots{groupNarrator, groupPlayer, groupSNText, groupTV};
  for (const auto* more : {&groupOutscreens, &groupnonTvTidemates, &groupTvTidemates}) {
    slots.insert(slots.end(), more->begin(), more->end());
  }
  return slots;
}

void NarrativeCanvas::HideTexts() {
  for (const SpeakerSlot& slot : AllSlots()) slot->ShowText(false);
}

void NarrativeCanvas::HideAllDialogueUI() {
  for (const SpeakerSlot& slot : {groupNarrator, groupSNText, currentGroup, groupTV}) {
    // No group may have spoken yet, in which case currentGroup is null.
    if (!slot) continue;
    slot->ShowText(false);
    slot->ShowThinkingBubble(false);
    slot->ShowGroup(false);
  }
}

// Element 0 of oneNPCTVSceneRef is the standard screen and stays for good; element 1 is the
// scene's own copy, or null if the scene has no image. Nothing happens until the scene's name
// changes.
void NarrativeCanvas::RefreshTvScreen() {
  if (NarrativeScene::currentSceneName == oneNpcTvLastSceneName) return;
  oneNpcTvLastSceneName = NarrativeScene::currentSceneName;

  const Ref<SceneObject> standard = oneNPCTVSceneRef[0];
  const Ref<SceneObject> stale = oneNPCTVSceneRef[1];
  const auto own = NarrativeScene::GetOneNpcTvSceneTvImage(sharedParams.bookKey, oneNpcTvLastSceneName);
  oneNPCTVSceneRef[1] = own ? Instantiate(own, standard->Parent()) : nullptr;
  standard->SetActive(!own);

  const Ref<SceneObject> screen = own ? oneNPCTVSceneRef[1] : standard;
  screen->SetAsFirstSibling();
  // A scene's own screen must have the same layout as the standard one: the avatar's root as first
  // child of the first child, and the continue item as second child.
  groupTV->avatarRoot = screen->Child(0)->Child(0);
  groupTV->continueItem = screen->Child(1);
  // The avatar has to move to the new screen before the old one is destroyed, or it would go with
  // its parent.
  if (groupTV->avatarInstance) groupTV->avatarInstance->Object()->SetParent(groupTV->avatarRoot);
  Destroy(stale);
}

// Makes a group the current speaker, with the narrator standing in for null, and silences the
// others. The result tells whether the speaker changed.
bool NarrativeCanvas::PrepareDialogGroup(const SpeakerSlot& new_group) {
  const SpeakerSlot previous = std::exchange(currentGroup, new_group ? new_group : groupNarrator);
  RefreshTvScreen();

  const Ref<Game> game = App::Game();
  // Reads and clears the flag in one step, so what depends on `first` happens on one call until
  // something sets the flag again.
  const bool first = std::exchange(firstDialogue, false);
  // This function only ever sets the flag, so once the TV has spoken, later answers of the player
  // keep the screen up too.
  if (currentGroup == groupTV || (first && game->GetTVIsEnable(App::Book()) != 0)) tvHasBeenActiveInSession = true;

  // The screen stays up while the player answers it.
  const bool answers_tv = currentGroup == groupPlayer && tvHasBeenActiveInSession;
  for (const SpeakerSlot& slot : AllSlots()) {
    if (slot != currentGroup && !(slot == groupTV && answers_tv)) slot->ShowText(false);
  }
  if (answers_tv) {
    groupTV->ShowTVBubbleWithoutText();
    // When the player opens the dialogue, no TV line has yet put anyone on the screen, so the
    // game's TV character is set here. An unknown dress name falls back to DAYWEAR.
    if (first) {
      sceneDress = ParseEnum<AvatarDress>(game->GetTVDressName(App::Book())).value_or(AvatarDress::DAYWEAR);
      groupTV->SetTidemate(game->GetTVAvatarName(App::Book()), sceneDress);
    }
  }
  return currentGroup != previous;
}

void NarrativeCanvas::CheckSwitchViewFocus() {
  const auto views = GetComponentInChildren<SwitchViewController>();
  if (views && currentGroup) views->SetCurrentFocus(currentGroup->GetComponent<SwitchViewTransition>());
}

SpeakerSlot NarrativeCanvas::GetTidemateInGroup(const std::string& name) const {
  const auto found = std::ranges::find_if(groupTidemates, [&](const auto& slot) { return slot->IsTidemate(name); });
  return found == groupTidemates.end() ? nullptr : *found;
}

// The order matters: someone already on stage keeps their slot, then the first empty slot is used,
// and only a full stage makes anyone leave. Without the first check a character could stand in two
// slots.
SlotPlacement NarrativeCanvas::FindTidemateGroup(const std::string& name) {
  if (const SpeakerSlot slot = GetTidemateInGroup(name)) return {slot};
  for (const SpeakerSlot& slot : groupTidemates) {
    if (slot->IsEmpty()) return FillEmptySlot(*this, slot, name);
  }
  return {.slot = ReplaceTidemate(name), .isNewGroup = true, .isReplaceGroup = true};
}

SlotPlacement NarrativeCanvas::ReplaceTidemateGroup(int index, const std::string& name) {
  if (const SpeakerSlot slot = GetTidemateInGroup(name)) return {slot};
  const SpeakerSlot wanted = groupTidemates.at(index);
  if (wanted->IsEmpty()) return FillEmptySlot(*this, wanted, name);
  // Without a spawn time the slot counts as the older one, so ReplaceTidemate prefers it. Locks
  // still come first: if slot 1 is wanted but locked, slot 0 is replaced.
  wanted->spawnTS = {};
  return {.slot = ReplaceTidemate(name), .isNewGroup = true, .isReplaceGroup = true};
}

SpeakerSlot NarrativeCanvas::ReplaceTidemate(const std::string& name) {
  const NarrativeDialogGroup& first = *groupTidemates.at(0);
  const NarrativeDialogGroup& second = *groupTidemates.at(1);
  // The slot that has stood longer gives way, unless a lock protects it. Unlocked slots spawned at
  // 5 and 3 give slot 1; equal times, or locks on both, give slot 0.
  const int index = !second.locked && (first.locked || second.spawnTS < first.spawnTS) ? 1 : 0;
  const SpeakerSlot slot = groupTidemates[index];
  // Must be read before Replace puts the new name into the slot.
  const std::string leaving = slot->GetTidemate();

  // Looked up before FNC_AddTidemateSnapshot clears the card, so that the newcomer keeps the
  // expression shown on the top bar.
  const auto card = FindTidemateAtTop(name);
  slot->Replace(name, sceneDress,
                card ? Core::Util::StringToExpression(card->currentExpression) : AvatarExpresion::IDLE, false);
  // The bar's state has to be read before the next line activates it; afterwards the extra time
  // would never be added.
  delayText = DELAY_TEXT_AFTER_REPLACE_TIDEMATE + (topTidematesBar->ActiveSelf() ? 0s : kTopBarEntry);
  topTidematesBar->SetActive(true);
  FNC_AddTidemateSnapshot(name, leaving, index);
  return slot;
}

void NarrativeCanvas::S6_ClearScreenLockedActors() {
  Log::Info("<color=lightblue>CLEAR SCREEN-LOCKED ACTORS </color>");
  for (const SpeakerSlot& slot : groupTidemates) slot->locked = false;
}

void NarrativeCanvas::InsertInSnapshotGroup(const std::string& name) {
  topTidematesBar->SetActive(true);
  // The empty first name asks for no removal, and the cards are tried in the order of slot 0.
  FNC_AddTidemateSnapshot({}, name, 0);
}

void NarrativeCanvas::FNC_AddTidemateSnapshot(const std::string& remove_tidemate, const std::string& up_tidemate,
                                              int slot_id) {
  // Removal comes first, so that the newcomer's old card can take the one who leaves the stage.
  if (const auto card = FindTidemateAtTop(remove_tidemate)) card->SetTidemate(sharedParams.bookKey, {}, sceneDress);
  if (up_tidemate.empty() || FindTidemateAtTop(up_tidemate)) return;
  // With cards 2 and 1 taken, someone from slot 0 gets card 0 and someone from slot 1 gets card 3.
  // If no card is free, none is added.
  for (const std::size_t index : kCardOrder.at(slot_id)) {
    // The size check skips the seventh card, index 6, until ExpandTopBar has added it.
    if (index < groupSnapshot.size() && groupSnapshot[index]->IsEmpty()) {
      return groupSnapshot[index]->Init(sharedParams.bookKey, up_tidemate, sceneDress);
    }
  }
}

Ref<NarrativeDialogSnapshot> NarrativeCanvas::FindTidemateAtTop(const std::string& name) const {
  for (const auto& card : groupSnapshot) {
    if (!card->IsEmpty() && EqualsIgnoreCase(card->GetTidemate(), name)) return card;
  }
  return nullptr;
}

void NarrativeCanvas::HideTopBarIfEmpty() {
  // Once the bar is hidden, the next replacement waits for its entry again.
  if (std::ranges::all_of(groupSnapshot, [](const auto& card) { return card->IsEmpty(); }))
    topTidematesBar->SetActive(false);
}

void NarrativeCanvas::ExpandTopBar() {
  constexpr float kCrowdedSpacing = -22;
  // The rows of kCardOrder set the limit of seven cards, so a further call after the expansion
  // changes nothing.
  if (groupSnapshot.size() >= kCardOrder[0].size()) return;
  Log::Warning("EXPANDING TOP-BAR, 7 TIDEMATES...");
  const Ref<SceneObject> row = groupSnapshot.at(0)->Object()->Parent();
  const Ref<SceneObject> spare = row->Find("Snapshot-6");
  const auto card = spare ? spare->GetComponent<NarrativeDialogSnapshot>() : nullptr;
  if (!card) return;
  groupSnapshot.push_back(card);
  card->Prepare();
  // Negative spacing makes neighbouring cards overlap, which makes room for the extra one.
  row->GetComponent<HorizontalLayout>()->SetSpacing(kCrowdedSpacing);
  Log::Info("EXPANDING TOP-BAR, 7 TIDEMATES DONE!");
}

// Keys are in lower case here and in popPendingExpression, so the spelling of a name in the story
// doesn't matter. A later push replaces an earlier one.
void NarrativeCanvas::pushPendingExpression(const std::string& name, const std::string& expression) {
  if (!name.empty()) pendingExpressions[ToLower(name)] = expression;
}

// The entry isn't removed but set to the default: after a push of "HAPPY", a pop with default
// "SAD" gives "HAPPY" and the next pop gives "SAD". A name never pushed gives "IDLE".
std::string NarrativeCanvas::popPendingExpression(const std::string& name, const std::string& default_expression) {
  const auto found = pendingExpressions.find(ToLower(name));
  return found == pendingExpressions.end() ? "IDLE" : std::exchange(found->second, default_expression);
}

}  // namespace tidemates

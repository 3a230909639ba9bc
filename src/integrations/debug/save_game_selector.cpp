/*
 * Shows the save slots and walks the tester through the questions before a save or a load. `Open`
 * stores the opener's callback and validator, and a tapped slot then leads either to a name prompt
 * or to a load confirmation. The callback receives the slot and name once the questions are
 * answered; for a load, the validator must also agree.
 */
#include "integrations/debug/save_game_selector.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_question.h"
#include "core/state/game.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "story/player/narrative_canvas.h"
#include "story/popups/popup_object_name.h"

namespace tidemates {
namespace {

std::string RefusalText(const AutosaveVerdict& verdict) {
  // Without both the book and the episode there is nothing to tell the tester to start, so the
  // save is reported as corrupted.
  if (verdict.savedBookKey.empty() || verdict.savedEpisode.empty()) return "Save appears to be corrupted.";
  return fmt::format("Please start book:{} episode:{} from the QA menu before loading this save!", verdict.savedBookKey,
                     verdict.savedEpisode);
}

}  // namespace

REGISTER_COMPONENT(NarrativeCanvas_SaveGameSelector);

void NarrativeCanvas_SaveGameSelector::Describe(Schema<NarrativeCanvas_SaveGameSelector>& schema) {
  using Self = NarrativeCanvas_SaveGameSelector;
  schema.Field("dateLabels", &Self::dateLabels_).Required();
  schema.Field("nameLabels", &Self::nameLabels_).Required();
  schema.Field("_canvasGroup", &Self::canvasGroup_).Required();
  schema.Field("_saveCaption", &Self::saveCaption_).Required();
  schema.Field("_loadCaption", &Self::loadCaption_).Required();
  schema.Method("onSaveGameSelected", &Self::onSaveGameSelected);
  schema.Method("OnCloseButtonTapped", &Self::Close);
}

void NarrativeCanvas_SaveGameSelector::Open(Callback callback, bool save, Validator validator) {
  // Both functions stay until the next `Open`. The validator may be left empty only for saving,
  // because `Load` calls it and an empty `std::function` throws.
  selectedCallback_ = std::move(callback);
  saveMode_ = save;
  selectedValidator_ = std::move(validator);
  SetShown(true);
  saveCaption_->SetActive(save);
  loadCaption_->SetActive(!save);
  PopulateSlots();
}

void NarrativeCanvas_SaveGameSelector::SetShown(bool shown) {
  // The object stays active and is only made invisible. Raycasts must go off too, or the unseen
  // panel would swallow taps meant for the story.
  canvasGroup_->SetInteractable(shown);
  canvasGroup_->SetAlpha(shown ? 1 : 0);
  canvasGroup_->SetBlocksRaycasts(shown);
}

void NarrativeCanvas_SaveGameSelector::PopulateSlots() {
  for (std::size_t slot = 0; slot < dateLabels_.size(); ++slot) {
    dateLabels_[slot]->SetText(App::Game()->SaveDateGet(std::to_string(slot)));
    // `at` throws if there are fewer name labels than date labels; the two lists must match slot
    // by slot.
    nameLabels_.at(slot)->SetText(App::Game()->SaveNameGet(std::to_string(slot)));
  }
}

void NarrativeCanvas_SaveGameSelector::onSaveGameSelected(int index) {
  const auto game = App::Game();
  const std::string slot = std::to_string(index);
  const std::string name = game->SaveNameGet(slot);
  if (!saveMode_) {
    // An empty slot is asked about as well; whether it can be loaded is decided by the validator
    // in `Load`.
    PopupQuestion::ShowDebug("Really Load?",
                             "Are you sure you want to load this save: " + name + " ? (Current progress will be lost)",
                             Owned(this, [this, index, name] { Load(index, name); }), {}, "Load", "Cancel");
  } else if (game->SaveProgressGet(slot).empty() || game->SaveVarsGet(slot).empty()) {
    AskForName(index);
  } else {
    PopupQuestion::ShowDebug("Overwrite?", "Are you sure you want to overwrite this save: " + name + " ?",
                             Owned(this, [this, index] { AskForName(index); }), {}, "Save", "Cancel");
  }
}

void NarrativeCanvas_SaveGameSelector::AskForName(int index) {
  PopupObjectName::Show(Owned(this, [this, index](const std::string& name, const Ref<Popup>&) {
    // The panel closes only after a name has arrived and been passed on.
    selectedCallback_(index, name);
    Close();
  }));
}

void NarrativeCanvas_SaveGameSelector::Load(int index, const std::string& name) {
  // Closes before the check, so a refusal message appears without the slot list behind it.
  Close();
  const AutosaveVerdict verdict = selectedValidator_(index);
  if (verdict) return selectedCallback_(index, name);
  PopupInfo::ShowLiteral("Cannot Load", RefusalText(verdict));
}

}  // namespace tidemates

/*
 * Registers components that mark an object or hold references, with little behaviour of their own.
 * PowerupButtons switches its counters together, and ReferencesMigrated looks up objects by fixed
 * identifier, through a static Instance that is set when the component is created.
 */
#include "core/widgets/markers.h"

#include "engine/ui/scroll_view.h"

namespace tidemates {

REGISTER_COMPONENT(TopHeaderUI);
REGISTER_COMPONENT(InputSystemWarning);
REGISTER_COMPONENT(UIState);
REGISTER_COMPONENT(PowerupButtons);
REGISTER_COMPONENT(ReferencesMigrated);

void UIState::Describe(Schema<UIState>& schema) { schema.Field("scroller", &UIState::scroller); }

void PowerupButtons::Describe(Schema<PowerupButtons>& schema) {
  schema.Field("counterHammer", &PowerupButtons::counterHammer_);
  schema.Field("counterCross", &PowerupButtons::counterCross_);
  schema.Field("counterArea", &PowerupButtons::counterArea_);
  schema.Method("ShowCounters", &PowerupButtons::ShowCounters);
  schema.Method("HideCounters", &PowerupButtons::HideCounters);
}

void PowerupButtons::SetCounters(bool active) {
  // Showing and hiding share this loop, so the counters cannot end up in different states through
  // them.
  for (const auto& counter : {counterHammer_, counterCross_, counterArea_}) SetActive(counter, active);
}

void ReferencesMigrated::Describe(Schema<ReferencesMigrated>& schema) {
  schema.Field("objectiveGroup", &ReferencesMigrated::objectiveGroup_);
  schema.Field("movesLabel", &ReferencesMigrated::movesLabel_);
  schema.Field("tutorialHammer", &ReferencesMigrated::tutorialHammer_);
  schema.Field("tutorialCross", &ReferencesMigrated::tutorialCross_);
  schema.Field("tutorialArea", &ReferencesMigrated::tutorialArea_);
}

Ref<SceneObject> ReferencesMigrated::GetItem(std::string_view id) const {
  // Identifiers are compared as whole strings, case included, so the same one in capitals finds
  // nothing.
  if (id == OBJECTIVE_GROUP) return objectiveGroup_;
  if (id == MOVES_LABEL) return movesLabel_;
  if (id == BTN_HAMMER) return tutorialHammer_;
  if (id == BTN_CROSS) return tutorialCross_;
  if (id == BTN_AREA) return tutorialArea_;
  // An unknown identifier gives null, and so does a known one whose field was left empty. Callers
  // cannot tell the two apart.
  return nullptr;
}

}  // namespace tidemates

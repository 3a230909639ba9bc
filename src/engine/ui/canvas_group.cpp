/*
 * Decides whether an object may react by walking from it up to the root and asking the enabled
 * groups on the way.
 */
#include "engine/ui/canvas_group.h"

namespace tidemates {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Schema<CanvasGroup>& schema) {
  schema.Field("alpha", &CanvasGroup::alpha_);
  schema.Field("color", &CanvasGroup::color_);
  schema.Field("interactable", &CanvasGroup::interactable_);
  schema.Field("blocksRaycasts", &CanvasGroup::blocks_raycasts_);
  schema.Field("ignoreParentGroups", &CanvasGroup::ignore_parent_groups_);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  for (const SceneObject* above = &object; above; above = above->ParentPointer()) {
    const Ref<CanvasGroup> group = above->GetComponent<CanvasGroup>();
    if (!group || !group->Enabled()) continue;
    if (!group->interactable_) return false;
    // Tested after the group's own switch: ignoring the parents ends the walk but does not lift
    // this group's ban.
    if (group->ignore_parent_groups_) break;
  }
  return true;
}

}  // namespace tidemates

/*
 * Raises the button's event on a click, but only while the control answers to touch.
 */
#include "engine/ui/button.h"

namespace tidemates {

REGISTER_COMPONENT(Button);

void Button::Describe(Schema<Button>& schema) {
  schema.Base<Control>();
  schema.Field("onClick", &Button::onClick, &BoundEvent<>::bindings);
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Raise();
}

}  // namespace tidemates

/*
 * Finds a named child of the scroll view's content and tweens the content sideways until that
 * child rests at the set offset.
 */
#include "core/widgets/autofocus_scroll.h"

#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {

REGISTER_COMPONENT(AutofocusScroll);

void AutofocusScroll::Describe(Schema<AutofocusScroll>& schema) {
  schema.Field("scrollView", &AutofocusScroll::scrollView_).Required();
  schema.Field("offsetX", &AutofocusScroll::offsetX_);
  schema.Method("Focus", &AutofocusScroll::Focus);
}

void AutofocusScroll::Focus(std::string_view item_name) {
  const Ref<SceneObject> container = scrollView_->Content();
  const auto children = container->Children();
  const auto item =
      std::ranges::find_if(children, [&](const auto& child) { return EqualsIgnoreCase(child->Name(), item_name); });
  if (item == children.end() || !(*item)->ActiveInHierarchy()) return;
  ForceRebuildLayout();
  const auto x_of = [&](const Ref<SceneObject>& object) {
    return scrollView_->Object()->ToLocal(object->WorldPosition()).x;
  };
  // Content and entry shift together, so their gap is constant. With an offset of 20, content at
  // -100 and the entry at 300, the target is -380, and the entry, 400 further right, lands at 20.
  MoveXTo(container, offsetX_ + x_of(container) - x_of(*item), 0.25s);
}

}  // namespace tidemates

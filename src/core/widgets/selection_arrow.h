// A pointer that bobs beside what it points at, at the same pace however fast the game runs.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class SelectionArrow : public Component {
 public:
  // `None` keeps the arrow still.
  enum class AxisMovement { Vertical = 0, Horizontal = 1, None = 2 };

  static void Describe(Schema<SelectionArrow>& schema);

  // A horizontal arrow is turned on its side, and without `fixed_x` stands at the left edge of the parent's parent.
  void reParent(const Ref<SceneObject>& new_parent, AxisMovement movement, float fixed_x = 0, float fixed_y = 0);
  // The place counts only when neither part of it is 0.
  void Show(const Ref<SceneObject>& new_parent, AxisMovement movement, float fixed_x = 0, float fixed_y = 0);
  void Hide() { Object()->SetActive(false); }
  // Draws the arrow above the popups.
  void TopFocusCanvas();

 private:
  void FixedUpdate() override;
  void RestUnder(const Ref<SceneObject>& parent, Vec2 position);

  float yScale_ = 5;
  float xScale_ = 5;
  float timeScale_ = 0.2f;
  Ref<SceneObject> newParent_;
  AxisMovement movement_ = AxisMovement::Vertical;

  Vec2 p_;       // the rest position
  float t_ = 0;  // the phase
  bool isInitialized_ = false;
};
ENUM_NAMES(SelectionArrow::AxisMovement, Vertical, Horizontal, None)

}  // namespace tidemates

// Fades or tints its object's whole tree, and decides whether that tree takes touches.
#pragma once

#include "engine/ui/visual.h"

namespace tidemates {

class CanvasGroup final : public Visual {
 public:
  static void Describe(Schema<CanvasGroup>& schema);
  CanvasGroup() : Visual(Role::Group) {}

  // Whether every group that governs `object` is interactable. Controls ask before they react.
  static bool AllowsInteraction(const SceneObject& object);

  // Stored as given and clamped only for drawing. An invisible group still takes touches.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { Change(alpha_, alpha); }
  // Multiplies the colours beneath. Its alpha is not used.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { Change(color_, color); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { Change(interactable_, interactable); }
  // False lets touches through to what lies behind.
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocks_raycasts_ = blocks; }
  bool IgnoresParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool ignore) { Change(ignore_parent_groups_, ignore); }

 private:
  float alpha_ = 1;
  Color color_ = Color::White();
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace tidemates

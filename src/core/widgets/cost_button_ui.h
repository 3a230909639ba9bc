// The price on a button. It is hidden while there is nothing to pay.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;

class CostButtonUI : public Component {
 public:
  static void Describe(Schema<CostButtonUI>& schema);

  int Cost() const { return cost_; }
  // A negative cost counts as 0.
  void SetCost(int cost);
  void RefreshUI();

 private:
  void OnEnabled() override { RefreshUI(); }

  Ref<SceneObject> costParent_;
  Ref<Label> costLabel_;
  Ref<Label> buttonLabel_;
  Ref<Image> currencyImage_;
  Sprite currencySprite_;
  int cost_ = 0;
};

}  // namespace tidemates

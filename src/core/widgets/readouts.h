// Widgets that show one value: a price, a balance, the player's id.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;

// The price on a button; it is hidden while there is nothing to pay.
class CostButtonUI : public Component {
 public:
  static void Describe(Schema<CostButtonUI>& schema);

  int Cost() const { return cost_; }
  // Never below 0.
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

class CurrencyCounterUI : public Component {
 public:
  static void Describe(Schema<CurrencyCounterUI>& schema);

  void SetText(const std::string& text);
  const Ref<Image>& Icon() const { return icon_; }
  void SetIcon(const Ref<Image>& icon) { icon_ = icon; }
  const Ref<Image>& Background() const { return background_; }

 private:
  Ref<Image> icon_;
  Ref<Image> background_;
  Ref<Label> label_;
};

// Writes the player's backend id into the label on its object.
class IdLabel : public Component {
 private:
  void OnStarted() override;
};

}  // namespace tidemates

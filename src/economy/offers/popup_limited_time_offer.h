// Announces a catalogue offer once, and leads to the home's store page. Offers are named by their tile's template.
#pragma once

#include "core/popups/popup.h"
#include "economy/store/shop_config.h"

namespace tidemates {

class Label;
class ShopItemUI_PackItem;

class PopupLimitedTimeOffer : public Popup {
 public:
  static void Describe(Schema<PopupLimitedTimeOffer>& schema);

  // Null unless the offer is live; one without an end never is.
  static ShopConfig::Entry GetOffer(std::string_view name);
  static bool ShouldShow(std::string_view name);
  // The template comes with the downloaded popups.
  static void Show(std::string_view name);

  void OnPopupPanelButtonClick(const std::string&, const Ref<PopupButton>&) override { Claim(); }
  std::vector<std::string_view> ButtonIds() const override { return {"*"}; }

 private:
  void Initialize(std::string_view name);
  void Claim();

  Ref<Label> gemsAmount_;
  Ref<Label> gemsAmount2_;
  Ref<SceneObject> oneItem_;
  Ref<SceneObject> twoItems_;
  Ref<ShopItemUI_PackItem> customItem_;
  ShopConfig::Entry offer_;
};

}  // namespace tidemates

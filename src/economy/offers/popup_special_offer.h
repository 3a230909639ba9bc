// Shows the running special offer and sells it.
#pragma once

#include "core/popups/popup.h"
#include "economy/items/store_icon.h"
#include "economy/store/shop_config.h"

namespace tidemates {

class Label;
class ShopItemUI_PackItem;

class PopupSpecialOffer : public Popup {
 public:
  static void Describe(Schema<PopupSpecialOffer>& schema);

  // `on_hide` runs when the player declines; not after a purchase, nor when the time runs out.
  static void Show(Action on_hide = {});

  Sprite getSprite(GameItemType type) const { return FindIcon(icons_, type); }

  void OnShowed() override;
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"buy", "close"}; }

 private:
  void Initialize();
  void AddRow(const GameItem& item);
  void ShowDiscount();
  Routine Timer(std::int64_t offer_end);
  void Buy();
  void onPurchase(const std::string& product_id);

  Ref<Label> price_;
  Ref<Label> discount_;
  Ref<Label> timerLabel_;
  Ref<Label> gemsQuantity_;
  Ref<ShopItemUI_PackItem> itemTemplate_;
  Ref<SceneObject> itemRoot_;
  Ref<SceneObject> timer_;
  std::vector<StoreIcon> icons_;

  ShopConfig::Entry data_;
  Action onHide_;
};

}  // namespace tidemates

// Offers a seasonal gift, in the downloaded template that the gift names. Every button grants it; all but "cancel" also
// open its link.
#pragma once

#include <vector>

#include "core/popups/popup.h"
#include "economy/items/store_icon.h"

namespace tidemates {

class Image;
class Label;
class ShopItemUI_PackItem;

class PopupSeasonalGift : public Popup {
 public:
  static void Describe(Schema<PopupSeasonalGift>& schema);

  // False when the gift has no such template.
  static bool Show(const std::string& key, const std::string& action_url, Action on_hide);
  // A template as it stands, with no gift behind it.
  static void ShowDebug(const std::string& template_name);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"*"}; }

 private:
  static Ref<PopupSeasonalGift> Create(const std::string& template_name);

  void Init();
  void Finish(bool accepted);
  void LogLink() const;

  Ref<Label> gemsQuantity_;
  Ref<Label> gemsQuantity2_;
  Ref<SceneObject> oneGift_;
  Ref<SceneObject> twoGift_;
  Ref<ShopItemUI_PackItem> customGift_;
  // The picture in `customGift_`.
  Ref<Image> customIcon_;
  std::vector<StoreIcon> icons_;

  std::string popupKey_;
  std::string actionURL_;
  Action onHide_;
  bool debug_ = false;
};

}  // namespace tidemates

// The store: a popup, or with `isPopup` off the home's store page, which fills itself whenever it is enabled.
#pragma once

#include <string>

#include "core/popups/popup.h"
#include "economy/store/shop_config.h"

namespace tidemates {

class Button;
class RawImage;

class PopupStore : public Popup {
 public:
  // With true, each time the popup or the page opens.
  static inline Event<bool> OnStoreOpened;

  static void Describe(Schema<PopupStore>& schema);

  // `store_context` tells analytics why it opened. When the store is open already, `on_close` never runs.
  static void Show(const std::string& store_context, Action on_close = {});
  static bool HasOfferExpired(const ShopConfig::ShopConfigItem& item);

  void OpenFullStore();
  void RefreshUI() const;
  // Empty when no offer is listed.
  Ref<SceneObject> FirstOffer() const;

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

  // The parents of the tiles. Each lies in a section of the scrolling content, which hides while it has no tile.
  Ref<SceneObject> offersRoot;
  Ref<SceneObject> gemsRoot;
  Ref<SceneObject> ticketsRoot;

 private:
  void OnEnabled() override;

  void CreateStore();
  void FillStore(bool full_mode);
  void Clear();
  // How many entries got a tile.
  int PlaceTiles(bool full_mode);
  void PlaceMoreOffers(Seconds delay);
  Ref<SceneObject> Content() const { return gemsRoot->Parent()->Parent(); }

  Ref<RawImage> webshopBannerImage_;
  Ref<Button> webshopButton_;
  Ref<SceneObject> noProductsFound_;
  bool isPopup_ = false;

  Action onClose_;
  Ref<SceneObject> moreOffers_;
};

}  // namespace tidemates

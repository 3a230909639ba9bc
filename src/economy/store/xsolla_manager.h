// The web shop, reached as `App::Xsolla()`. It is offered to players in the United States who pay in US dollars.
#pragma once

#include <map>

#include "economy/store/webshop_banner_config.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class RawImage;

class XsollaManager : public Component {
 public:
  static inline Ref<XsollaManager> Instance;

  static std::optional<WebshopProfile> GetActiveProfile(const WebshopBannerData& data);
  // In the browser, with the player's id.
  static void LaunchXsollaWebShop(const std::optional<WebshopProfile>& active_profile);

  void Init();
  // False until purchasing has started.
  bool WebshopEnabledForUser() const { return isUserInUSA_; }
  // Null until it has been downloaded.
  TexturePtr GetProfileTexture(const std::string& profile_id) const;
  // Hides the button when there is no picture to show.
  void ShowWebshopBanner(const Ref<RawImage>& banner_image, const Ref<Button>& webshop_button);

  Action OnInitialized;

 private:
  void OnCreated() override;

  void OnPurchasingReady();
  void OnDataLoaded(const WebshopBannerData& data);
  Routine LoadImageFromURL(WebshopProfile profile);

  std::string userCountry_;
  bool isUserInUSA_ = false;
  std::map<std::string, TexturePtr> profileTextures_;
};

}  // namespace tidemates

/*
 * Decides whether the player qualifies for the web shop, fetches the banner pictures and opens the
 * shop on a tap. `Init` must run first: it determines the country and subscribes to the two events
 * that drive the rest. Purchasing becoming ready settles eligibility, and loaded banner data
 * starts the downloads that fill `profileTextures_`. `ShowWebshopBanner` later combines the active
 * profile with whatever picture has arrived by then.
 */
#include "economy/store/xsolla_manager.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/store/iap.h"
#include "engine/base/strings.h"
#include "engine/net/url.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "online/banners/banner_downloader.h"
#include "online/rules/business_rules.h"
#include "services/browser/browser.h"

namespace tidemates {
namespace {

constexpr Seconds kPictureTimeout = 15s;

// The region is the last part of the locale if it has two characters: "en-us" gives "US" and
// "zh-Hant-TW" gives "TW". A bare "en", or "es-419" with its three-digit region, gives "Unknown".
std::string DeviceCountry() {
  const std::string locale = Platform::Current().Locale();
  const std::vector<std::string> parts = Split(locale, '-');
  if (parts.size() > 1 && parts.back().size() == 2) return ToUpper(parts.back());
  Log::Warning("Could not determine user country: the locale \"{}\" names no region", locale);
  return "Unknown";
}

}  // namespace

REGISTER_COMPONENT(XsollaManager);

void XsollaManager::OnCreated() {
  // The first component created stays the instance; later ones do not replace it.
  if (!Instance) Instance = this;
}

void XsollaManager::Init() {
  // The country comes before the subscriptions because `OnPurchasingReady` compares it.
  userCountry_ = DeviceCountry();
  IAP::onKilnPurchasingInitialized.Subscribe(this, &XsollaManager::OnPurchasingReady);
  WebshopBannerConfig::OnDataLoaded.Subscribe(this, &XsollaManager::OnDataLoaded);
  if (OnInitialized) OnInitialized();
}

void XsollaManager::OnPurchasingReady() {
  const std::string currency = App::IAP()->GetStoreCurrency();
  Log::Info("XSOLLA: store currency: {}", currency);
  Log::Info("XSOLLA: user country: {}", userCountry_);
  // Both tests must pass: US with another currency stops here, and USD with another country sets
  // the flag to false below.
  if (currency != "USD") return;
  isUserInUSA_ = userCountry_ == "US";
  if (isUserInUSA_) return Log::Info("XSOLLA: User is in the United States and using USD.");
  Log::Info("XSOLLA: User is using USD but located in {}, not the US.", userCountry_);
}

void XsollaManager::OnDataLoaded(const WebshopBannerData& data) {
  Log::Info("XSOLLA: webshop data loaded");
  // Each profile gets its own routine, so a slow download does not hold up the others.
  for (const WebshopProfile& profile : data.profiles) StartRoutine(LoadImageFromURL(profile));
}

// The profile is taken by value because the routine outlives the caller's loop. A reference could
// dangle once a later load replaces the profiles during the download.
Routine XsollaManager::LoadImageFromURL(WebshopProfile profile) {
  Log::Info("XSOLLA: LoadImageFromURL - {}", profile.imageUrl);
  if (profile.imageUrl.empty()) co_return;
  // Bounded as the home's banners are.
  const std::optional<std::string> picture =
      co_await BannerDownloader::FetchPicture(profile.imageUrl, profile.id, kPictureTimeout);
  if (!picture) co_return;
  try {
    // The picture is decoded before the map is touched, so a failure adds no null entry and keeps
    // an earlier picture of the same id.
    profileTextures_[profile.id] = Texture::FromFile(*picture, profile.id);
  } catch (const DataError& error) {
    Log::Error("Image download failed: {}", error.what());
  }
}

TexturePtr XsollaManager::GetProfileTexture(const std::string& profile_id) const {
  const auto found = profileTextures_.find(profile_id);
  return found == profileTextures_.end() ? nullptr : found->second;
}

// The profile is returned as a copy, so it stays valid after the banner data is reloaded.
std::optional<WebshopProfile> XsollaManager::GetActiveProfile(const WebshopBannerData& data) {
  Log::Info("XSOLLA: starterOfferPurchased: {}", App::Game()->StarterOfferPurchased());
  for (const WebshopProfile& profile : data.profiles) {
    if (!profile.condition.empty() && BusinessRules::CheckConditionNew(profile.condition)) return profile;
  }
  return std::nullopt;
}

void XsollaManager::ShowWebshopBanner(const Ref<RawImage>& banner_image, const Ref<Button>& webshop_button) {
  const std::optional<WebshopProfile> active = GetActiveProfile(WebshopBannerConfig::Data());
  webshop_button->onClick.Clear();
  // The handler holds its own copy of the profile, so a tap opens the shop that belongs to the
  // banner shown, even if another profile has become active since.
  webshop_button->onClick.Subscribe(this, [active] { LaunchXsollaWebShop(active); });
  Log::Info(active ? "XSOLLA: active profile: " + active->id : "XSOLLA: no active profile found");

  const TexturePtr picture = active ? GetProfileTexture(active->id) : nullptr;
  SetActive(webshop_button, picture != nullptr);
  if (!picture) return;
  // An impression is counted only when there is a picture, not for a hidden button.
  Analytics::Send_WebshopBannerImpression();
  banner_image->SetTexture(picture);
}

void XsollaManager::LaunchXsollaWebShop(const std::optional<WebshopProfile>& active_profile) {
  if (!active_profile || active_profile->storeUrl.empty()) return Log::Info("XSOLLA: null url; ");
  // The suffix is appended as it stands, so `storeUrl` should have neither a trailing slash nor a
  // query of its own. Encoding keeps characters such as "&" in the id from splitting the query.
  const std::string address = active_profile->storeUrl + "/?user-id=" + UrlEncode(FirebaseManager::PlayerId());
  Log::Info("XSOLLA: LaunchXsollaWebShop - {}", address);
  if (services::Get<services::Browser>().Open(address)) Analytics::Send_WebshopBannerClick();
}

}  // namespace tidemates

/*
 * Keeps the current banner profiles in one shared record, replaces it whenever a new text is
 * loaded, and then tells the listeners.
 */
#include "economy/store/webshop_banner_config.h"

#include "core/app/constants.h"
#include "engine/base/log.h"

namespace tidemates {
namespace {

WebshopBannerData loaded;

}  // namespace

void WebshopProfile::Describe(Schema<WebshopProfile>& schema) {
  schema.Field("id", &WebshopProfile::id);
  schema.Field("condition", &WebshopProfile::condition);
  schema.Field("imageUrl", &WebshopProfile::imageUrl);
  schema.Field("storeUrl", &WebshopProfile::storeUrl);
}

void WebshopBannerData::Describe(Schema<WebshopBannerData>& schema) {
  schema.Field("profiles", &WebshopBannerData::profiles);
}

const WebshopBannerData& WebshopBannerConfig::Data() { return loaded; }

void WebshopBannerConfig::LoadFromJson(std::string_view json) {
  // The record is replaced before the event is raised, so a listener that calls `Data` already
  // sees the new profiles.
  loaded = FromJson<WebshopBannerData>(ParseJson(json));
  if (Constants::VERBOSE()) Log::Info("Loaded WebshopBannerConfig with {} profiles", loaded.profiles.size());
  OnDataLoaded.Raise(loaded);
}

// An unknown id gives no value, while a known profile without a picture gives an empty string. Of
// duplicate ids the first counts.
std::optional<std::string> WebshopBannerConfig::GetBannerUrlForProfile(std::string_view profile_id) {
  const auto profile = std::ranges::find(loaded.profiles, profile_id, &WebshopProfile::id);
  return profile == loaded.profiles.end() ? std::nullopt : std::optional(profile->imageUrl);
}

}  // namespace tidemates

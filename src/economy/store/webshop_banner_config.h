// The remote record that says which web-shop banner each group of players sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/schema.h"

namespace tidemates {

struct WebshopProfile {
  static void Describe(Schema<WebshopProfile>& schema);

  std::string id;
  // In the plain form. A profile without one is never chosen.
  std::string condition;
  std::string imageUrl;
  std::string storeUrl;
};

struct WebshopBannerData {
  static void Describe(Schema<WebshopBannerData>& schema);

  // The first whose condition holds is shown.
  std::vector<WebshopProfile> profiles;
};

namespace WebshopBannerConfig {

inline Event<const WebshopBannerData&> OnDataLoaded;

// Without profiles before the first load.
const WebshopBannerData& Data();
// Throws `DataError`, and then keeps the previous data.
void LoadFromJson(std::string_view json);
std::optional<std::string> GetBannerUrlForProfile(std::string_view profile_id);

}  // namespace WebshopBannerConfig
}  // namespace tidemates

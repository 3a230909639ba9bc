/*
 * Keeps one parsed price record for the whole process: a load replaces it entirely, and each
 * lookup walks down from the current book to the price list to the item.
 */
#include "characters/wardrobe/closet_config.h"

#include <algorithm>
#include <limits>

#include "core/app/app.h"
#include "engine/base/json.h"
#include "integrations/analytics/analytics.h"

namespace tidemates::ClosetConfig {
namespace {

Json config;

}  // namespace

void LoadJson(std::string_view json) {
  if (json.empty()) return;
  const std::optional<Json> parsed = TryParseJson(json);
  if (!parsed) Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_CLOSET");
  config = parsed.value_or(Json());
}

int GetPrice(std::string_view item_key) {
  const Json& price = Member(Member(Member(config, App::Book()), PRICES), item_key);
  if (item_key.empty() || !price.is_number()) return -1;
  // Clamped in 64 bits before narrowing: 15 stays 15, 5000000000 becomes 2147483647 and -7 becomes
  // -1.
  return static_cast<int>(std::clamp<std::int64_t>(AsInteger(price).value_or(-1), -1, std::numeric_limits<int>::max()));
}

}  // namespace tidemates::ClosetConfig

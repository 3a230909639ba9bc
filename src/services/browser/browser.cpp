/*
 * Lets an address through to the platform's `Launch` only when its scheme is on a short list.
 */
#include "services/browser/browser.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates::services {

bool Browser::Open(const std::string& address) {
  static constexpr std::string_view kAllowed[] = {"http://", "https://", "mailto:", "market://"};
  const std::string lower = ToLower(address);
  if (std::ranges::none_of(kAllowed, [&](std::string_view start) { return lower.starts_with(start); }) ||
      std::ranges::any_of(address, [](unsigned char c) { return c < ' ' || c == 0x7f; })) {
    Log::Warning("Refused to open an address that is not a web, mail or store link");
    return false;
  }
  Launch(address);
  return true;
}

}  // namespace tidemates::services

// Leaving the game for a web page, a mail or the store page.
#pragma once

#include <string>

#include "services/browser/browser.h"

namespace tidemates::VQApplication {

// Addresses also come from remote records, so one of any other kind is logged and refused.
inline void OpenURL(const std::string& url) { services::Get<services::Browser>().Open(url); }

}  // namespace tidemates::VQApplication

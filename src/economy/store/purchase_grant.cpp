// Grants what the player bought.
#include "core/app/app.h"

namespace tidemates {

// Incomplete: grants nothing.
bool App::OnBuyIAP(const std::string& /*id*/, const std::string& /*currency*/) { return false; }

}  // namespace tidemates

// Shares the game's link.
#include "core/app/app.h"

namespace tidemates {

// Incomplete: opens no share sheet.
void App::ShareApp() {}

}  // namespace tidemates

// Shares the game's link.
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "integrations/analytics/analytics.h"
#include "services/share/share.h"

namespace tidemates {

// Hands the configured link to the share sheet as text, then reports it; with no game loaded it
// does neither.
void App::ShareApp() {
  if (!App::Game()) return;
  services::Get<services::Share>().ShareText(Config::GetShareAppLink());
  Analytics::Send_SocialAction("SEND_LINK");
}

}  // namespace tidemates

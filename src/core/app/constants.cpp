/*
 * Supplies the two values that are known only at run time, from the deployment and the settings.
 */
#include "core/app/constants.h"

#include "core/app/app_settings.h"
#include "core/state/game.h"

namespace tidemates {

bool Constants::VERBOSE() { return Game::Deployment.VERBOSE(); }

const std::string& Constants::PASS_PHRASE() { return AppSettings::Get().passPhrase; }

}  // namespace tidemates

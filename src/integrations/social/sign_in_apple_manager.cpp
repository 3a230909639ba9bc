#include "integrations/social/sign_in_apple_manager.h"

namespace tidemates {

REGISTER_COMPONENT(SignInAppleManager);

}  // namespace tidemates

// The device account's sign-in, reached as `App::SignInApple()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: signs nobody in.
class SignInAppleManager : public Component {};

}  // namespace tidemates

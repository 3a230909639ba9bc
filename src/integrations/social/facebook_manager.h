// The social sign-in, reached as `App::Facebook()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: signs nobody in.
class FacebookManager : public Component {
 public:
  static inline Event<> OnInitalized;

  void Init() { OnInitalized.Raise(); }
  // Signs out without notices.
  void LogOutDeveloper() {}
};

}  // namespace tidemates

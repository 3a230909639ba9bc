// The support desk. The core object holds the one manager; without it a request is ignored.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class HelpshiftManager : public Component {
 public:
  // Both pass the player id on, once there is one.
  static void ShowConversation();
  static void ShowFAQs();

 private:
  void OnCreated() override;

  static inline Ref<HelpshiftManager> instance_;
};

}  // namespace tidemates

// The entertainment meter of the story screen.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: no scene has a meter.
class EntertainmentUIHandler : public Component {
 public:
  static inline Ref<EntertainmentUIHandler> instance;

  void SetEntertainmentPoints(int /*points*/) {}
  void Command_Affinity(const std::string& /*name*/, int /*value*/, bool /*force_show*/, const Action& complete) {
    complete();
  }
  void LoadVarsETData() {}
  void ChangeGreeEyeForEP12(bool /*status*/) {}
  void ShowRedEye() {}
  void CompleteActions() {}
  void ShowEp12PopupInfo(const Action& on_close) { on_close(); }
  void ShowEntertainmentMissed(const Action& on_close) { on_close(); }
};

}  // namespace tidemates

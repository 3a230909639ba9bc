// Keeps the core object across scenes, and hands on the application's pauses and the closing of its window.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class CoreMain : public Component {
 private:
  void OnCreated() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace tidemates

#include "economy/ads/ads_manager.h"

#include "core/app/app.h"
#include "core/launch/runner_launch.h"

namespace tidemates {

REGISTER_COMPONENT(AdsManager);

void AdsManager::Init() {
  CallNextFrame(this, [] {
    if (const auto launch = App::TryGetRunner<RunnerLaunch>()) launch->TransparencyChecked();
  });
}

}  // namespace tidemates

/*
 * Starts the real core for a test and collects its log lines. The deployment and environment are
 * loaded before the Runner is created, and AppTest then finishes with the game's initial values.
 */
#include "support/app_fixture.h"

#include <algorithm>

#include "core/app/core_network.h"
#include "core/app/runner.h"
#include "core/config/deployment_selection.h"
#include "core/config/product_profile.h"
#include "engine/base/strings.h"

namespace tidemates {

UnstartedAppTest::UnstartedAppTest(Options options) : ScreenTest(std::move(options)) {
  Log::SetLevel(LogLevel::Warning);
  // The listener shares ownership of the list, so a call after the fixture is gone still finds it
  // alive.
  Log::AddListener([log = log_](LogLevel, std::string_view line) { log->emplace_back(line); });
}

void UnstartedAppTest::StartApp() {
  LoadDeployment(LaunchConfigAsset::Load(), {});
  LoadProjectEnvironment();
  SceneObject::Create("Runner")->AddComponent<Runner>();
}

void UnstartedAppTest::RestartApp() {
  DestroyImmediate(App::Network()->Object());
  App::Startup();
}

bool UnstartedAppTest::Logged(std::string_view part) const {
  return std::ranges::any_of(*log_, [&](const std::string& line) { return Contains(line, part); });
}

AppTest::AppTest(Options options) : UnstartedAppTest(std::move(options)) {
  StartApp();
  App::Game()->CheckForInitialValues();
}

}  // namespace tidemates

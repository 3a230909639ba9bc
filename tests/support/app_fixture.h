// The fixture of a test that needs the game's core: the real `App`, started headless in an empty data folder with the
// production deployment and a plain runner, as it stands once the launch is over. No scene is open.
//
//   TEST_F(AppTest, PaysForAChoice) {
//     App::Game()->SetGems(50);
//     Show(...); game.Tap(...);          // all of ScreenTest
//     EXPECT_TRUE(Logged("Save game"));
//   }
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app.h"
#include "core/state/game.h"
#include "support/screen_fixture.h"

namespace tidemates {

// Before start-up, for a test that first prepares files or preferences.
class UnstartedAppTest : public ScreenTest {
 protected:
  explicit UnstartedAppTest(Options options = {});

  // Chooses the deployment and runs `App::Startup`. Saves stay held back until `Game::CheckForInitialValues`.
  void StartApp();
  // Destroys the core object and starts again from what is on disk. Other static state stays.
  void RestartApp();

  // Whether a line that holds `part` was logged since the test began or `ClearLog`.
  bool Logged(std::string_view part) const;
  void ClearLog() { log_->clear(); }

 private:
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

class AppTest : public UnstartedAppTest {
 protected:
  explicit AppTest(Options options = {});
};

}  // namespace tidemates

// One run of the game on a platform: what is set up before the first scene, each frame, and the way out.
// The window and the test driver differ only in the platform and the clock that they give it.
#pragma once

#include <functional>
#include <memory>

#include "app/options.h"
#include "engine/base/clock.h"

namespace tidemates {

class Application {
 public:
  using PlatformFactory = std::function<std::unique_ptr<Platform>(const PlatformSettings&)>;

  // Takes the data folder and installs the platform and the services. Throws when the game cannot run.
  Application(Options options, const PlatformFactory& make_platform);

  // Opens the launch scene, or the tool scene of the options. Throws when it cannot be opened.
  void OpenFirstScene();

  // Takes the platform's events and, unless the game is paused, runs a frame.
  void Tick(Seconds real_delta);

  bool IsPaused() const { return paused_; }
  bool HasQuit() const { return quit_; }
  // The game's own exit: it saves, and no frame or pause follows.
  void Quit();

 private:
  void Handle(const PlatformEvent& event);
  void SetPaused(bool paused);
  void SetFocused(bool focused);

  Options options_;
  DataFolderLock lock_;
  bool paused_ = false;
  bool focused_ = true;
  bool quit_ = false;
};

}  // namespace tidemates

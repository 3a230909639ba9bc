#include "app/application.h"

#include <malloc.h>

#include "app/outside_world.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/store/granted_orders.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/platform/input.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

constexpr char kLaunchScene[] = "1_Launch";

Options WithDataFolder(Options options) {
  if (options.platform.folders.root.empty()) options.platform.folders = DataFolder::Default();
  return options;
}

// Pictures come and go in large blocks. Left to itself glibc learns to take those from the heap, which then
// fragments and grows without end.
void KeepPicturesOffTheHeap() {
#ifdef __GLIBC__
  constexpr int kMegabyte = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kMegabyte / 8);
  mallopt(M_TRIM_THRESHOLD, kMegabyte);
#endif
}

}  // namespace

Application::Application(Options options, const PlatformFactory& make_platform)
    : options_(WithDataFolder(std::move(options))), lock_(options_.platform.folders) {
  KeepPicturesOffTheHeap();
  Log::OverrideLevel(options_.log_level);
  // Before any file is read: what a stop interrupted is finished or undone.
  FileCommit::Hold(options_.platform.folders.root);
  Platform::Install(make_platform(options_.platform));
  Prefs::Open(options_.platform.folders.Preferences());
  InstallServices(options_);
  // This device's name among those that hold a user's save is on the disk before anything may send it; the store's
  // identity of the install tells whether the name is this install's.
  GrantedOrders::ThisDevice();
}

void Application::OpenFirstScene() {
  const std::string name = options_.scene.empty() ? kLaunchScene : options_.scene;
  if (!Scenes::Exists(name)) throw std::runtime_error("There is no scene named " + name);
  Scenes::LoadNow(name);
  if (Scenes::ActiveName().empty()) throw std::runtime_error("The scene " + name + " could not be opened");
}

void Application::Tick(Seconds real_delta) {
  Time::BeginFrameWork();
  if (quit_) return;
  Platform& platform = Platform::Current();
  Input::BeginFrame(platform.PollEvents());
  for (const PlatformEvent& event : Input::Events()) {
    if (!quit_) Handle(event);
  }
  if (quit_ || paused_) return;

  RunFrame(real_delta);
  // What the frame changed is one commit, the saved game's unsaved changes with it.
  if (const Ref<Game> game = App::Game()) game->SaveWithFrameCommit();
  Prefs::FlushIfSaved();
  FileCommit::EndFrame();
  if (platform.QuitRequested()) Quit();
}

void Application::Quit() {
  if (std::exchange(quit_, true)) return;
  NotifyQuit();
  Prefs::Flush();
}

void Application::Handle(const PlatformEvent& event) {
  using enum PlatformEvent::Type;
  switch (event.type) {
    case Paused:
    case Resumed:
      return SetPaused(event.type == Paused);
    case FocusGained:
    case FocusLost:
      return SetFocused(event.type == FocusGained);
    case Exposed:
      return Renderer::Invalidate();
    case Quit:
      return this->Quit();
    default:
      return;
  }
}

void Application::SetPaused(bool paused) {
  if (std::exchange(paused_, paused) == paused) return;
  NotifyPause(paused);
  if (paused) Prefs::Flush();
}

void Application::SetFocused(bool focused) {
  if (std::exchange(focused_, focused) != focused) NotifyFocus(focused);
}

}  // namespace tidemates

/*
 * Runs the game in a window, from the command line to the exit code. The options are parsed first,
 * then the application sets up the SDL platform and its services, and only then are audio and the
 * browser installed and the first scene opened. One loop ticks, draws and sleeps until the
 * application has quit. An exception that reaches main is printed to stderr and ends in a failure
 * code.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <thread>

#include "app/application.h"
#include "engine/async/time.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/texture.h"
#include "engine/text/common_glyphs.h"
#include "engine/ui/renderer.h"
#include "services/browser/system_browser.h"

namespace tidemates {
namespace {

constexpr Seconds kPausedInterval = 0.1s;

void Draw() {
  if (Renderer::DrawScreen()) {
    Platform::Current().Present();
    if (static bool shown = false; !std::exchange(shown, true)) Log::Debug("The first frame is shown");
  }
  // Runs whether or not the screen was drawn. Mipmaps get a turn only in a pass where the glyph
  // step returns false.
  if (!PrepareCommonGlyphs()) PrepareMipMaps();
}

void RunUntilQuit(Application& application) {
  using std::chrono::steady_clock;
  steady_clock::time_point previous = steady_clock::now();
  while (!application.HasQuit()) {
    const steady_clock::time_point start = steady_clock::now();
    // Measured from start to start, so the delta includes the last sleep; the first one is close
    // to zero.
    application.Tick(start - std::exchange(previous, start));
    if (!application.IsPaused()) Guarded("drawing", &Draw);
    // Tick still polls events while paused, so a resume is noticed within about 0.1 s.
    const Seconds interval = application.IsPaused() ? kPausedInterval : Seconds(1.0 / Time::TargetFrameRate());
    // The work counts towards the interval: at 60 frames a second, 10 ms of work leaves about 6.7
    // ms of sleep, and an overrun leaves none.
    std::this_thread::sleep_until(start + interval);
  }
}

}  // namespace
}  // namespace tidemates

int main(int argc, char** argv) {
  using namespace tidemates;

  CLI::App command_line("Tidemates: books of branching episodes.", "tidemates");
  Options options;
  DeclareOptions(command_line, options);
  CLI11_PARSE(command_line, argc, argv);

  try {
    Application application(options,
                            [](const PlatformSettings& settings) { return std::make_unique<SdlPlatform>(settings); });
    AudioDevice::Install(OpenSdlAudio());
    services::Install<services::Browser>(std::make_shared<services::SystemBrowser>());
    application.OpenFirstScene();
    RunUntilQuit(application);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "tidemates: {}\n", error.what());
    return EXIT_FAILURE;
  }
}

// The device that the game runs on: its screen, its input and the few things asked of the operating system.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/platform_event.h"

namespace tidemates {

// The pixels along each edge of the screen that a notch or a system bar may hide.
struct ScreenInsets {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;

  bool operator==(const ScreenInsets&) const = default;
};

struct PlatformSettings {
  DataFolder folders;
  std::string deep_link{};  // The address that the game was opened with, if any.
  glm::ivec2 size{};        // Zero leaves the choice to the platform.
  bool development_build = false;
};

class Platform {
 public:
  // The platform of this process. Throws when none is installed.
  static Platform& Current();
  static bool IsInstalled();
  static void Install(std::unique_ptr<Platform> platform);

  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // What happened since the last call, oldest first.
  virtual std::vector<PlatformEvent> PollEvents() = 0;
  // Whether typing arrives as Text events; shows the keyboard on devices that have one on screen.
  virtual void SetTextInput(bool enabled) = 0;

  // In pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  virtual ScreenInsets SafeInsets() const = 0;
  virtual void SetKeepAwake(bool keep_awake) = 0;

  // Makes an OpenGL ES 3 context current whose framebuffer 0 has the screen's size and a stencil buffer. Call it
  // before any GL call: it is cheap, and a headless platform has no context until then. Throws when there is none.
  virtual void RequireGraphics() = 0;
  // Shows what was drawn to framebuffer 0.
  virtual void Present() = 0;

  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual void Vibrate() = 0;
  // Language and region, such as "en-US". The region may be missing.
  virtual std::string Locale() const = 0;
  // The same on every run with this data folder.
  virtual std::string DeviceId() = 0;

  // Ends the run once this frame is over, by the same way as closing the window.
  void RequestQuit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }

  // The name by which content and the backend know the platform.
  std::string Name() const { return "Android"; }
  const DataFolder& Folders() const { return settings_.folders; }
  const std::string& DeepLink() const { return settings_.deep_link; }
  bool IsDevelopmentBuild() const { return settings_.development_build; }

 protected:
  explicit Platform(PlatformSettings settings) : settings_(std::move(settings)) {}

 private:
  PlatformSettings settings_;
  bool quit_requested_ = false;
};

}  // namespace tidemates

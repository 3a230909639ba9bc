// The game in a resizable portrait window: the mouse is the finger, Escape the back key, minimising the pause.
#pragma once

#include <optional>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/gl_window.h"

union SDL_Event;

namespace tidemates {

class SdlPlatform final : public Platform {
 public:
  // Opens the window. Throws when there is no display or no OpenGL ES 3.
  explicit SdlPlatform(PlatformSettings settings);

  std::vector<PlatformEvent> PollEvents() override;
  void SetTextInput(bool enabled) override;

  glm::ivec2 ScreenSize() const override { return size_; }
  ScreenInsets SafeInsets() const override { return {}; }
  void SetKeepAwake(bool keep_awake) override;
  void RequireGraphics() override {}
  void Present() override;

  std::string Clipboard() const override;
  void SetClipboard(const std::string& text) override;
  void Vibrate() override;
  std::string Locale() const override;
  std::string DeviceId() override;

 private:
  std::optional<PlatformEvent> Translate(const SDL_Event& event) const;
  glm::vec2 ToScreen(int x, int y) const;

  SdlVideo video_;
  GlWindow window_;
  glm::ivec2 size_;  // Read once a frame, so that it holds still while the frame runs.
};

}  // namespace tidemates

// A device with no window, for tests and tools: its input is whatever was posted, and it draws off screen.
#pragma once

#include <optional>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/gl_window.h"

namespace tidemates {

// Tests play the device through Post and the setters, and read back what the game asked of it
// through queries such as TakesText. SDL is left alone until RequireGraphics is called.
class HeadlessPlatform final : public Platform {
 public:
  // Taken whole when either side of the requested size is zero or less: 0 by 500 gives 720 by
  // 1280.
  static constexpr glm::ivec2 kDefaultSize{720, 1280};

  explicit HeadlessPlatform(PlatformSettings settings);

  // The event arrives with the next frame.
  void Post(PlatformEvent event) { posted_.push_back(std::move(event)); }
  void SetSafeInsets(ScreenInsets insets) { insets_ = insets; }
  void SetLocale(std::string locale) { locale_ = std::move(locale); }
  bool TakesText() const { return takes_text_; }
  bool IsKeptAwake() const { return kept_awake_; }
  int Vibrations() const { return vibrations_; }

  std::vector<PlatformEvent> PollEvents() override;
  void SetTextInput(bool enabled) override { takes_text_ = enabled; }

  glm::ivec2 ScreenSize() const override { return size_; }
  ScreenInsets SafeInsets() const override { return insets_; }
  void SetKeepAwake(bool keep_awake) override { kept_awake_ = keep_awake; }
  void RequireGraphics() override;
  void Present() override {}

  std::string Clipboard() const override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  void Vibrate() override { ++vibrations_; }
  std::string Locale() const override { return locale_; }
  std::string DeviceId() override;

 private:
  glm::ivec2 size_;
  ScreenInsets insets_;
  // Filled by Post in order and emptied by PollEvents, so each event is delivered once.
  std::vector<PlatformEvent> posted_;
  std::string clipboard_;
  std::string locale_ = "en-US";
  bool takes_text_ = false;
  bool kept_awake_ = false;
  int vibrations_ = 0;
  // Both stay empty until RequireGraphics. Members are destroyed in reverse order, so the surface
  // must stay declared after the video that it needs.
  std::optional<SdlVideo> video_;
  std::optional<GlWindow> surface_;
};

}  // namespace tidemates

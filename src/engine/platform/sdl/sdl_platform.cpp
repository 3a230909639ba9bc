/*
 * Runs the game in one desktop window by turning SDL's event queue into the engine's own events
 * and passing the other requests on to SDL. The constructor opens the window and sets the modes
 * that the later calls rely on. After that PollEvents drains the queue through Translate, which
 * leans on ToKey, ToWindowEvent and ToScreen, and then reads the window's size in pixels. That
 * stored size is what ToScreen scales pointer positions by, so positions and screen size share one
 * unit, with y up.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <glm/common.hpp>
#include <string_view>

#include "engine/platform/device_id.h"

namespace tidemates {
namespace {

using Type = PlatformEvent::Type;

constexpr glm::ivec2 kSmallestWindow{240, 400};
constexpr float kShareOfDesktopHeight = 0.88f;
constexpr Uint32 kVibrationMilliseconds = 250;

// 9:16, as tall as the desktop comfortably allows.
glm::ivec2 WindowSize(glm::ivec2 wanted) {
  // A size with a zero or negative side counts as not given.
  if (wanted.x > 0 && wanted.y > 0) return wanted;
  SDL_Rect desktop{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &desktop);
  // The whole division keeps the ratio exact: a usable height of 1080 gives 950, then a unit of 59
  // and a window of 531 by 944.
  const int unit = static_cast<int>(static_cast<float>(desktop.h) * kShareOfDesktopHeight) / 16;
  return glm::max(glm::ivec2(9, 16) * unit, kSmallestWindow);
}

std::optional<Key> ToKey(const SDL_Keysym& key) {
  static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
      {SDLK_ESCAPE, Key::Back},   {SDLK_AC_BACK, Key::Back},   {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},
      {SDLK_HOME, Key::Home},     {SDLK_END, Key::End},
  };
  // Ctrl+V has to be caught before the table, which knows no letters. Without Ctrl the key gives
  // no key event, and the letter comes as text input.
  if (key.sym == SDLK_v && (key.mod & KMOD_CTRL)) return Key::Paste;
  for (const auto& [code, known] : kKeys) {
    if (code == key.sym) return known;
  }
  return std::nullopt;
}

std::optional<PlatformEvent> ToWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      return PlatformEvent{Type::Paused};
    case SDL_WINDOWEVENT_RESTORED:
    // Maximising counts as resuming too, so a Resumed event can arrive with no Paused before it.
    case SDL_WINDOWEVENT_MAXIMIZED:
      return PlatformEvent{Type::Resumed};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return PlatformEvent{Type::FocusGained};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return PlatformEvent{Type::FocusLost};
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return PlatformEvent{Type::Exposed};
    default:
      return std::nullopt;
  }
}

// SDL hands over memory that its caller must release with SDL_free, not delete. A null pointer is
// fine, as unique_ptr then calls no deleter.
template <typename T>
std::unique_ptr<T, void (*)(void*)> OwnedBySdl(T* memory) {
  return {memory, SDL_free};
}

}  // namespace

// The members are built in the order of their declaration: video first, then the window that needs
// it, then the size read from that window.
SdlPlatform::SdlPlatform(PlatformSettings settings)
    : Platform(settings),
      window_(video_, WindowSize(settings.size), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
      size_(window_.SizeInPixels()) {
  // With no display SDL falls back on a driver that shows nothing, and the player would wait for a window in vain.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    // An offscreen driver that was asked for by the hint is let through, which allows runs without
    // a display.
    throw std::runtime_error("There is no display to open a window on");
  }
  // The click that brings the window to the front also reaches the game, instead of being
  // swallowed by the change of focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetWindowMinimumSize(window_.Handle(), kSmallestWindow.x, kSmallestWindow.y);
  // Acts on the current context, so it must come after the window is made. Swaps then wait for the
  // display's refresh.
  SDL_GL_SetSwapInterval(1);
  // SDL may start with text input on and the screen saver off. Both are reset here, so that they
  // change only through SetTextInput and SetKeepAwake.
  SDL_StopTextInput();
  SDL_EnableScreenSaver();
}

std::vector<PlatformEvent> SdlPlatform::PollEvents() {
  std::vector<PlatformEvent> events;
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (std::optional<PlatformEvent> translated = Translate(event)) events.push_back(*std::move(translated));
  }
  // Never below 1, so that a window without an area gives no empty screen to divide by.
  size_ = glm::max(window_.SizeInPixels(), 1);
  return events;
}

// SDL reports the first finger on a touch screen as the left mouse button.
std::optional<PlatformEvent> SdlPlatform::Translate(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PlatformEvent{.type = event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                           .position = ToScreen(event.button.x, event.button.y)};
    // Movement is passed on whether or not a button is held.
    case SDL_MOUSEMOTION:
      return PlatformEvent{.type = Type::PointerMove, .position = ToScreen(event.motion.x, event.motion.y)};
    case SDL_MOUSEWHEEL:
      return PlatformEvent{.type = Type::Wheel,
                           .position = ToScreen(event.wheel.mouseX, event.wheel.mouseY),
                           .wheel = {event.wheel.preciseX, event.wheel.preciseY}};
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::optional<Key> key = ToKey(event.key.keysym);
      // Keys that the engine has no name for are dropped here; what they type still comes as text.
      if (!key) return std::nullopt;
      return PlatformEvent{.type = event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp,
                           .key = *key,
                           .repeat = event.key.repeat != 0};
    }
    case SDL_TEXTINPUT:
      return PlatformEvent{.type = Type::Text, .text = event.text.text};
    case SDL_WINDOWEVENT:
      return ToWindowEvent(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
      return PlatformEvent{Type::Paused};
    case SDL_APP_DIDENTERFOREGROUND:
      return PlatformEvent{Type::Resumed};
    case SDL_QUIT:
      return PlatformEvent{Type::Quit};
    default:
      return std::nullopt;
  }
}

// Turns SDL's points, counted down from the top, into pixels counted up from the bottom. In a
// window of 400 by 800 points and 800 by 1600 pixels, (100, 200) becomes (100, 600) and then (200,
// 1200).
glm::vec2 SdlPlatform::ToScreen(int x, int y) const {
  const glm::vec2 points = glm::max(window_.SizeInPoints(), 1);
  return glm::vec2(x, points.y - static_cast<float>(y)) / points * glm::vec2(size_);
}

void SdlPlatform::SetTextInput(bool enabled) { enabled ? SDL_StartTextInput() : SDL_StopTextInput(); }

void SdlPlatform::SetKeepAwake(bool keep_awake) { keep_awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }

void SdlPlatform::Present() { SDL_GL_SwapWindow(window_.Handle()); }

std::string SdlPlatform::Clipboard() const {
  const auto text = OwnedBySdl(SDL_GetClipboardText());
  return text ? text.get() : "";
}

void SdlPlatform::SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlPlatform::Vibrate() {
  // Haptics start on the first call. If that fails, the next call tries again.
  if (!SDL_WasInit(SDL_INIT_HAPTIC) && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  // Chosen once, on the first call that gets here, and kept open. If no device is found then,
  // later calls stay without one.
  static SDL_Haptic* const motor = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
  if (motor && SDL_HapticRumbleInit(motor) == 0) SDL_HapticRumblePlay(motor, 1.0f, kVibrationMilliseconds);
}

// Takes the first of the user's preferred locales: "en" with "US" gives "en-US", and "en" without
// a country stays "en".
std::string SdlPlatform::Locale() const {
  const auto locales = OwnedBySdl(SDL_GetPreferredLocales());
  if (!locales || !locales->language) return "en-US";
  const std::string language = locales->language;
  return locales->country ? language + "-" + locales->country : language;
}

std::string SdlPlatform::DeviceId() { return StoredDeviceId(Folders()); }

}  // namespace tidemates

// An SDL window with a current OpenGL ES 3 context and a stencil buffer.
#pragma once

#include <glm/vec2.hpp>

struct SDL_Window;

namespace tidemates {

// Keeps SDL's video subsystem running.
class SdlVideo {
 public:
  // An empty driver leaves the choice to SDL. Throws when it cannot start.
  explicit SdlVideo(const char* driver = nullptr);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class GlWindow {
 public:
  // `size` is in the window system's points, `flags` are SDL's window flags. Throws when it cannot be made.
  GlWindow(const SdlVideo& video, glm::ivec2 size, unsigned flags);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  glm::ivec2 SizeInPoints() const;
  glm::ivec2 SizeInPixels() const;

 private:
  SDL_Window* window_;
  void* context_;
};

}  // namespace tidemates

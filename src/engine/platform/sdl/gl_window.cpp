/*
 * Ties SDL's video subsystem, and a window with its OpenGL ES 3 context, to the lifetime of C++
 * objects. GlWindow takes an SdlVideo but keeps no reference to it, so the caller must keep the
 * video alive longer than the window.
 */
#include "engine/platform/sdl/gl_window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace tidemates {
namespace {

std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

SdlVideo::SdlVideo(const char* driver) {
  // SDL picks its driver during initialization, so this comes first. The override priority beats
  // the SDL_VIDEODRIVER environment variable; null leaves the choice to SDL.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  // The GL functions are linked from the EGL family of libraries, so the context has to come from there too.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("Cannot reach the display");
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

GlWindow::GlWindow(const SdlVideo&, glm::ivec2 size, unsigned flags) {
  // The attributes apply to windows and contexts made afterwards, so they are set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }

  window_ = SDL_CreateWindow("Tidemates", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             flags | SDL_WINDOW_OPENGL);
  if (!window_) throw SdlError("Cannot open a window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is taken before the clean-up, which could replace SDL's last error. The
    // destructor will not run, so the window is destroyed here.
    const std::runtime_error error = SdlError("OpenGL ES 3 is not available");
    SDL_DestroyWindow(window_);
    throw error;
  }
}

GlWindow::~GlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

glm::ivec2 GlWindow::SizeInPoints() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

// Can exceed SizeInPoints on a dense display: 400 points at a scale of 2 are 800 pixels.
glm::ivec2 GlWindow::SizeInPixels() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

}  // namespace tidemates

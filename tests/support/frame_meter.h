// Measures what the frames of the headless game would cost in a window. Times are the main thread's CPU time, so a
// busy machine disturbs them little.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace tidemates {

class FrameMeter {
 public:
  // Measures every frame for as long as it lives. One at a time.
  FrameMeter();
  ~FrameMeter();
  FrameMeter(const FrameMeter&) = delete;
  FrameMeter& operator=(const FrameMeter&) = delete;

  // Runs `frame`, through the meter if there is one.
  static void Run(const Action& frame);

  // One line: the frames' costs so far, and the memory of the process.
  std::string Report() const;

 private:
  void Measure(const Action& frame);

  int frames_ = 0;
  std::uint64_t drawn_revision_ = 0;
  // A picture was completed, which the next frame draws.
  bool redraw_ = false;
  // In milliseconds, for each frame that changed the screen or went on decoding its pictures: the work before the GL
  // calls, decoding pictures included; the part of it that decoded and premultiplied pictures; and then the GL calls
  // that took them, with their mip maps.
  std::vector<double> work_;
  std::vector<double> pictures_;
  std::vector<double> uploads_;
  std::size_t most_draw_calls_ = 0;
};

}  // namespace tidemates

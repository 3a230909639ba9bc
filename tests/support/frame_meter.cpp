/*
 * Wraps each frame of the headless game in thread CPU timings and keeps one sample per frame that
 * had drawing or decoding to do. `Run` sends a frame to the live meter, which runs it, then builds
 * the draw list, decodes and uploads the pictures as a window would, without painting. The
 * constructor first paints once and finishes the glyphs and mip maps, so that this work stays out
 * of the samples. `Report` boils the three parallel sample lists down to percentiles.
 */
#include "support/frame_meter.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "engine/platform/platform.h"
#include "engine/text/common_glyphs.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

// Software GL is too slow to paint every frame of a long script. Some are painted, so that its memory counts.
constexpr std::size_t kFramesBetweenPaints = 120;

// Set while a meter lives. When it is null, `Run` just runs the frame unmeasured.
FrameMeter* current = nullptr;

double CpuMilliseconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, std::size_t percent) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  // The nearest rank, rounded up: of 10 values the median is (500 + 99) / 100 - 1 = index 4 and
  // the 99th is index 9. `percent` must be at least 1, since 0 would wrap below the first index.
  return values[(values.size() * percent + 99) / 100 - 1];
}

double ProcessMegabytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel gives the value in units of 1024 bytes, after blanks that `stod` skips; 1000 kB
    // become 1.024 MB.
    if (line.starts_with(field)) return std::stod(line.substr(field.size())) * 1024 / 1e6;
  }
  return 0;
}

// Hands the pictures to GL, as the renderer does.
void UploadPictures(const DrawList& list) {
  ReleaseDeadTextures();
  list.ForEachTexture([](Texture& texture) { texture.Bind(); });
}

}  // namespace

FrameMeter::FrameMeter() : drawn_revision_(SceneRevision()) {
  Platform::Current().RequireGraphics();
  Renderer::DrawScreen();
  // A window does this during the launch.
  while (PrepareCommonGlyphs() || PrepareMipMaps()) continue;
  current = this;
}

FrameMeter::~FrameMeter() { current = nullptr; }

void FrameMeter::Run(const Action& frame) { current ? current->Measure(frame) : frame(); }

void FrameMeter::Measure(const Action& frame) {
  const double start = CpuMilliseconds();
  frame();
  ++frames_;
  double decoding = 0;
  double uploading = 0;
  // As Renderer::DrawScreen does.
  if (std::exchange(drawn_revision_, SceneRevision()) == SceneRevision() && !std::exchange(redraw_, false)) {
    // Nothing changed and nothing waits: the frame counts in `frames_` but leaves no sample, so
    // idle frames do not pull the median down.
    if (WaitingPictureCount() == 0) return;
    const double ticked = CpuMilliseconds();
    // A completed picture makes the next frame take the drawing branch, even if the scene stays
    // the same.
    redraw_ = DecodeRequestedPictures();
    decoding = CpuMilliseconds() - ticked;
  } else {
    static DrawList list;
    const glm::ivec2 size(Renderer::ScreenSize());
    const DrawOrder order = DrawOrder::OfScreen(size);
    Renderer::BuildDrawList(order, {size.x, size.y}, list);
    const double built = CpuMilliseconds();
    Renderer::DecodePictures(list, Renderer::Decoding::InShare);
    const double decoded = CpuMilliseconds();
    decoding = decoded - built;
    UploadPictures(list);
    uploading = CpuMilliseconds() - decoded;
    most_draw_calls_ = std::max(most_draw_calls_, list.Batches().size());
    list.Begin({});
  }
  // The game's own frame and the decoding stay in; only the GL calls are taken out, as they have a
  // list of their own.
  work_.push_back(CpuMilliseconds() - start - uploading);
  pictures_.push_back(decoding);
  uploads_.push_back(uploading);
  // Counts samples, not frames. The paint comes after the samples are stored, so its cost is in
  // none of them.
  if (work_.size() % kFramesBetweenPaints == 0) {
    Renderer::Invalidate();
    Renderer::DrawScreen();
  }
}

std::string FrameMeter::Report() const {
  // Each list is sorted by itself, so the worst times printed may belong to different frames.
  return fmt::format(
      "{} of {} frames drawn; ms before GL, decoding pictures included: median {:.2f}, 99th {:.2f}, most {:.1f}; of "
      "that decoding pictures: 99th {:.2f}, most {:.1f}; then in GL handing them over: 99th {:.2f}, most {:.1f}; most "
      "draw calls {}; {} textures; MB resident {:.0f}, peak {:.0f}",
      work_.size(), frames_, Percentile(work_, 50), Percentile(work_, 99), Percentile(work_, 100),
      Percentile(pictures_, 99), Percentile(pictures_, 100), Percentile(uploads_, 99), Percentile(uploads_, 100),
      most_draw_calls_, Texture::LiveCount(), ProcessMegabytes("VmRSS:"), ProcessMegabytes("VmHWM:"));
}

}  // namespace tidemates

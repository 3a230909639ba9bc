/*
 * Renders SVG parts into trimmed pictures with rsvg-convert, many drawings to a run. Order turns a
 * part and a look into the text of a drawing plus a finish, and hands out a pointer to a cutout
 * that is still empty. Develop then stacks the drawings on sheets, renders each sheet, cuts it
 * into rows and fills the cutouts in place. Looks that differ only in finish share one rendering.
 */
#include "tools/avatars/studio.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tidemates::art {
namespace {

// At least one room must fit, or the loop in Develop would not advance. A face takes 280 x 240 =
// 67,200 pixels, so 44 go on a sheet; a body takes 763,000, so 3 do.
constexpr int kSheetPixels = 3'000'000;
// Stands in a drawing's ids until its place on a sheet makes them unique.
constexpr char kIdMark = '~';
// The heights, in drawing units, at which a build gives its widths: neck, shoulders, chest, waist, hips, thighs.
constexpr std::array<double, 6> kBuildHeights{340, 430, 550, 680, 830, 1120};

Box RoomOf(Area area) {
  switch (area) {
    case Area::Face:
      return {260, 210, 280, 240};
    case Area::Head:
      return {140, -20, 520, 840};
    case Area::Body:
      return {50, 380, 700, 1090};
    case Area::Card:
      break;
  }
  return {0, 0, 640, 256};
}

std::string PlacementOf(Area area, const Tokens& look) {
  if (area == Area::Card) return "scale(1)";
  // SVG applies the rightmost transform first: a head is tilted, shrunk, lowered to the eye line,
  // then scaled to pixels and centred. Untilted, its origin lands at x 400, y 250 * 1.25 = 312.5.
  std::string figure = fmt::format("translate({},0) scale({})", kCanvasWidth / 2, kPixelsPerUnit);
  if (area == Area::Body) return figure;
  return fmt::format("{} translate(0,{}) scale({}) rotate({} 0 100)", figure, kEyeLine, kHeadScale, look.at("tilt"));
}

double WidthAt(const std::vector<double>& widths, double height) {
  const size_t next = std::ranges::upper_bound(kBuildHeights, height) - kBuildHeights.begin();
  if (next == 0) return widths.at(0);
  if (next == kBuildHeights.size()) return widths.at(next - 1);
  const double along = (height - kBuildHeights[next - 1]) / (kBuildHeights[next] - kBuildHeights[next - 1]);
  // Smoothstep, level at each given height, so the outline has no kink there. At 362.5, a quarter
  // of the way from 340 to 430, the blend is 0.0625 * 2.5, about 0.16.
  return std::lerp(widths.at(next - 1), widths.at(next), along * along * (3 - 2 * along));
}

void Rasterise(const std::filesystem::path& svg, const std::filesystem::path& png) {
  std::array<std::string, 4> words{"rsvg-convert", "--output", png.string(), svg.string()};
  const std::array<char*, 5> arguments{words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0 ||
      waitpid(child, &status, 0) != child || status != 0) {
    throw std::runtime_error("rsvg-convert failed on " + svg.string());
  }
}

// Keeps a clear pixel all round, except at the canvas's bottom edge, so that filtered edges stay smooth.
Cutout Trim(const Bitmap& bitmap, int x, int y) {
  Box box = bitmap.VisibleBox({0, 0, bitmap.Width(), kCanvasHeight - y});
  // The right side still reads the old box.y, which makes the crop end exactly at the canvas's
  // bottom. With y 380 and rows 100 to 1020 visible, the height is min(922, 921) = 921 from row
  // 99, ending at 1020.
  box = {box.x - 1, box.y - 1, box.width + 2, std::min(box.height + 2, kCanvasHeight - y - box.y + 1)};
  return {bitmap.Crop(box), x + box.x, y + box.y};
}

}  // namespace

Studio::Studio(const PartLibrary& library, std::filesystem::path scratch)
    : library_(library), scratch_(std::move(scratch)) {
  std::filesystem::create_directories(scratch_);
}

Studio::~Studio() {
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

const Cutout* Studio::Order(Area area, const std::string& part, const Tokens& look) {
  Finish finish;
  if (area != Area::Card) finish.drop = static_cast<int>(std::lround(std::stod(look.at("drop")) * kPixelsPerUnit));
  if (area == Area::Body) {
    std::istringstream widths(library_.Preset("build." + look.at("build")).at("widths"));
    finish.widths.assign(std::istream_iterator<double>(widths), {});
  }
  const std::string drawing =
      fmt::format(R"(<g transform="{}">{}</g>)", PlacementOf(area, look), library_.Expand(part, look, {kIdMark}));
  // Entries of a std::map do not move, so the pointer stays good as more orders come in.
  return &orders_[area][drawing][finish];
}

void Studio::Develop() {
  for (auto& [area, drawings] : orders_) {
    const Box room = RoomOf(area);
    std::vector<Drawings::value_type*> waiting;
    for (auto& drawing : drawings) waiting.push_back(&drawing);
    const size_t per_sheet = kSheetPixels / (room.width * room.height);
    for (size_t first = 0; first < waiting.size(); first += per_sheet) {
      DevelopSheet(room, std::span(waiting).subspan(first, std::min(per_sheet, waiting.size() - first)));
    }
  }
}

void Studio::DevelopSheet(Box area, std::span<Drawings::value_type*> drawings) {
  const std::filesystem::path svg = scratch_ / "sheet.svg", png = scratch_ / "sheet.png";
  std::string text = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" stroke-linejoin="round" stroke-linecap="round">)",
      area.width, area.height * drawings.size());
  for (size_t row = 0; row < drawings.size(); ++row) {
    text += fmt::format(R"(<svg y="{0}" width="{3}" height="{4}" viewBox="{1} {2} {3} {4}">)", row * area.height,
                        area.x, area.y, area.width, area.height);
    // Ids get a prefix per row: "~a" in row 2 becomes "r2-a" and cannot clash with the same part
    // in row 3.
    for (const char c : drawings[row]->first) text += c == kIdMark ? fmt::format("r{}-", row) : std::string(1, c);
    text += "</svg>";
  }
  // The temporary stream closes at the end of this statement, so the sheet is written out before
  // it is converted.
  std::ofstream(svg) << text << "</svg>";
  Rasterise(svg, png);

  const Bitmap sheet = Bitmap::Load(png);
  for (size_t row = 0; row < drawings.size(); ++row) {
    const Bitmap drawn = sheet.Crop({0, static_cast<int>(row) * area.height, area.width, area.height});
    for (auto& [finish, cutout] : drawings[row]->second) {
      // From a row of the drawing to drawing units, before any drop: the body's room starts at
      // 380, so row 45 is (380 + 45) / 1.25 = 340, the neck.
      const auto width = [&](int y) { return WidthAt(finish.widths, (area.y + y) / kPixelsPerUnit); };
      cutout = Trim(finish.widths.empty() ? drawn : drawn.Widened(width), area.x, area.y + finish.drop);
    }
  }
}

Bitmap Compose(std::span<const Cutout* const> layers, Box window) {
  Bitmap picture(window.width, window.height);
  for (const Cutout* layer : layers) picture.Draw(layer->bitmap, layer->x - window.x, layer->y - window.y);
  return picture;
}

}  // namespace tidemates::art

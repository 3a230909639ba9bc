// Turns parts into pictures. Starting rsvg-convert costs more than a small part does, so pictures are ordered first and
// then developed together, many to a sheet; the same drawing ordered twice is one picture.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "tools/avatars/bitmap.h"
#include "tools/avatars/part_library.h"

namespace tidemates::art {

// A whole figure is drawn on a canvas of 640 x 1120 drawing units.
inline constexpr double kPixelsPerUnit = 1.25;
inline constexpr int kCanvasWidth = 800;
inline constexpr int kCanvasHeight = 1400;
// Where the origin of the head's coordinates lies on the figure, in drawing units.
inline constexpr int kEyeLine = 250;
// The head is drawn a little larger than it is worn.
inline constexpr double kHeadScale = 0.94;

// A picture trimmed to what is visible, and where its top left corner lies on the canvas.
struct Cutout {
  Bitmap bitmap;
  int x = 0, y = 0;

  Box Bounds() const { return {x, y, bitmap.Width(), bitmap.Height()}; }
  // Its middle as the game counts: from the middle of the canvas's bottom edge, y up.
  double CentreX() const { return x + (bitmap.Width() - kCanvasWidth) / 2.0; }
  double CentreY() const { return kCanvasHeight - y - bitmap.Height() / 2.0; }
};

// Which coordinates a part is drawn in, and how much room it gets.
enum class Area {
  Face,  // the head's, no larger than the face
  Head,  // the head's, with room for hair and hats
  Body,  // the figure's; stretched to the look's build
  Card,  // pixels from the canvas's top left corner, up to 640 x 256
};

class Studio {
 public:
  // `scratch` is a folder of this studio's own, removed with it.
  Studio(const PartLibrary& library, std::filesystem::path scratch);
  Studio(const Studio&) = delete;
  ~Studio();

  const PartLibrary& Library() const { return library_; }

  // The cutout lives as long as the studio and is empty until `Develop`, which is called once.
  const Cutout* Order(Area area, const std::string& part, const Tokens& look);
  void Develop();

 private:
  // What is done to a rendered drawing: lowered by `drop` pixels, and stretched by the factors of a build.
  struct Finish {
    int drop = 0;
    std::vector<double> widths;
    auto operator<=>(const Finish&) const = default;
  };
  using Drawings = std::map<std::string, std::map<Finish, Cutout>>;

  void DevelopSheet(Box area, std::span<Drawings::value_type*> drawings);

  const PartLibrary& library_;
  std::filesystem::path scratch_;
  std::map<Area, Drawings> orders_;
};

// The cutouts laid over one another, as seen through `window` of the canvas.
Bitmap Compose(std::span<const Cutout* const> layers, Box window);

}  // namespace tidemates::art

/*
 * Writes one book's pictures, JSON files and packed pages. A page comes about in steps: WritePage
 * collects the distinct bitmaps, Shelve gives each a box, the page is sized to those boxes and
 * drawn, and each region name is then mapped to its bitmap's box. Bitmaps are told apart by
 * address, not by their pixels.
 */
#include "tools/avatars/book_folder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tidemates::art {
namespace {

// Clear pixels between neighbours, so that none bleeds into another when drawn small.
constexpr int kGutter = 6;

// Fills shelves with the tallest pictures first, on a roughly square page.
std::map<const Bitmap*, Box> Shelve(std::vector<const Bitmap*> pictures) {
  std::ranges::stable_sort(pictures, std::greater(), &Bitmap::Height);
  int area = 0, widest = 0;
  for (const Bitmap* picture : pictures) {
    area += (picture->Width() + kGutter) * (picture->Height() + kGutter);
    widest = std::max(widest, picture->Width());
  }
  // Two pictures of 100 by 50 and 100 by 40 have the area 106 * 56 + 106 * 46 = 10812, which gives
  // a width of 124. The second does not fit beside the first and opens a shelf at y = 56.
  const int width = std::max(widest, static_cast<int>(std::sqrt(area) * 1.2));
  std::map<const Bitmap*, Box> places;
  int x = 0, y = 0, next_shelf = 0;
  for (const Bitmap* picture : pictures) {
    if (x + picture->Width() > width) {
      x = 0;
      y = next_shelf;
    }
    places[picture] = {x, y, picture->Width(), picture->Height()};
    x += picture->Width() + kGutter;
    next_shelf = std::max(next_shelf, y + picture->Height() + kGutter);
  }
  return places;
}

}  // namespace

void BookFolder::WritePicture(const std::string& name, const Bitmap& picture) const {
  // The extension is appended because names contain dots: replace_extension would turn
  // "hair_back.1" into "hair_back.png".
  picture.Save(folder / (name + ".png"));
}

void BookFolder::WriteJson(const std::string& name, const nlohmann::json& value) const {
  const std::filesystem::path file = folder / (name + ".json");
  std::filesystem::create_directories(file.parent_path());
  // The flush makes a failed write show in the stream's state before it is tested.
  if (!(std::ofstream(file) << value << std::flush)) throw std::runtime_error("cannot write " + file.string());
}

std::map<std::string, Box> BookFolder::WritePage(const std::string& name,
                                                 const std::map<std::string, const Bitmap*>& pictures) const {
  // Filled in the order of the region names, which Shelve's stable sort keeps among equal heights,
  // so the layout does not depend on addresses.
  std::vector<const Bitmap*> distinct;
  for (const auto& [region, picture] : pictures) {
    if (std::ranges::find(distinct, picture) == distinct.end()) distinct.push_back(picture);
  }
  const std::map<const Bitmap*, Box> places = Shelve(std::move(distinct));
  Box size;
  for (const auto& [picture, box] : places) {
    size.width = std::max(size.width, box.x + box.width);
    size.height = std::max(size.height, box.y + box.height);
  }
  Bitmap page(size.width, size.height);
  for (const auto& [picture, box] : places) page.Draw(*picture, box.x, box.y);
  WritePicture(name, page);

  std::map<std::string, Box> regions;
  for (const auto& [region, picture] : pictures) regions[region] = places.at(picture);
  return regions;
}

}  // namespace tidemates::art

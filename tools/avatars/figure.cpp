/*
 * Turns a person's look into orders for the studio. The constructor builds the look from presets,
 * With returns a changed copy and leaves the original alone, and the drawing methods pick an area
 * and a part name and pass them to Draw along with the look. An order uses the tokens of that
 * moment, so changes have to be made before a layer is asked for.
 */
#include "tools/avatars/figure.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <iterator>
#include <sstream>

namespace tidemates::art {
namespace {

struct LayerPart {
  Area area;
  std::string part;
};

// The dress and the accessories have no entry. Portrait relies on that to tell them from the
// layers that the look decides, and Layer throws std::out_of_range for them.
const std::map<std::string, LayerPart> kLayerParts{
    {"hair_back", {Area::Head, "hair.back"}}, {"body", {Area::Body, "figure"}},
    {"head", {Area::Head, "head"}},           {"iris", {Area::Face, "irises"}},
    {"eyes", {Area::Face, "eyes"}},           {"nose", {Area::Face, "nose"}},
    {"mood", {Area::Face, "mood"}},           {"mouth", {Area::Face, "mouth"}},
    {"eyebrow", {Area::Face, "brows"}},       {"hair_front", {Area::Head, "hair.front"}},
    {"extra", {Area::Head, "extra"}},
};

int Pixels(double units) { return static_cast<int>(std::lround(units * kPixelsPerUnit)); }

}  // namespace

bool IsWornOnHead(const std::string& accessory) {
  return accessory == "earrings" || accessory == "glasses" || accessory == "piercing";
}

void RequireCastMember(const PartLibrary& library, const std::filesystem::path& parts, const std::string& book,
                       const std::string& key) {
  if (!library.Has(key)) {
    throw std::runtime_error(fmt::format("{}: the book {} casts '{}', but no <Preset id=\"{}\"> describes them there",
                                         (parts / "looks.svg").string(), book, key, key));
  }
  // The gaps are all collected before throwing, so one run reports each outfit that is still to be
  // drawn. The names have the form that Dress orders for a cast member.
  std::vector<std::string> missing;
  for (const std::string& dress : kDresses) {
    if (!library.Has(key + "." + dress)) missing.push_back(key + "." + dress);
  }
  if (missing.empty()) return;
  throw std::runtime_error(fmt::format(
      "{}: no part is named {}. A cast member wears an outfit for each dress: add a <g id=\"{}.DRESS\"> "
      "for each of {}, as the others' are drawn there (missing: {})",
      (parts / "outfits.svg").string(), missing.front(), key, fmt::join(kDresses, ", "), fmt::join(missing, ", ")));
}

std::string Upper(std::string text) {
  // std::toupper is undefined for negative values other than EOF, and a plain char may be
  // negative.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

Figure::Figure(Studio& studio, const std::string& key)
    : studio_(&studio), key_(key), look_(studio.Library().Preset("look") | studio.Library().Preset(key)) {
  look_ = With("expression", "idle").look_;
}

std::vector<std::string> Figure::Options(const std::string& section) const {
  std::istringstream ids(studio_->Library().Preset("options").at(section));
  return {std::istream_iterator<std::string>(ids), {}};
}

Figure Figure::With(const std::string& group, const std::string& id) const {
  const PartLibrary& library = studio_->Library();
  // For ("expression", "sad") the preset "expression.sad" is applied first and then "KEY.sad", if
  // the library has it. Other groups stop after the first, so an option id such as "2" is not
  // looked up under the key.
  const std::string own_way = key_ + "." + id;
  const Figure changed = With(library.Preset(group + "." + id));
  return group == "expression" && library.Has(own_way) ? changed.With(library.Preset(own_way)) : changed;
}

Figure Figure::With(const Tokens& tokens) const {
  Figure changed = *this;
  changed.look_ = look_ | tokens;
  return changed;
}

const Cutout* Figure::Layer(const std::string& layer) const {
  const auto& [area, part] = kLayerParts.at(layer);
  return Draw(area, part);
}

const Cutout* Figure::Dress(const std::string& dress, const std::string& id) const {
  return Draw(Area::Body, IsPlayer() ? Token("fig") + "." + dress + "." + id : key_ + "." + dress);
}

const Cutout* Figure::Accessory(const std::string& section, const std::string& id) const {
  const std::string item = section + "." + id;
  if (IsWornOnHead(section)) return Draw(Area::Face, item);
  // The part is the same for whatever is worn on the body, and the tokens tell it which:
  // ("necklace", "2") sets item to "necklace.2" and fit to the look's "necklacefit".
  return With({{"item", item}, {"fit", Token(section + "fit")}}).Draw(Area::Body, "worn");
}

std::vector<const Cutout*> Figure::Portrait(const Cutout* dress, const std::string& section,
                                            const std::string& id) const {
  std::vector<const Cutout*> layers;
  for (const std::string& layer : kLayerOrder) {
    if (kLayerParts.contains(layer)) layers.push_back(Layer(layer));
    if (layer == "dress") layers.push_back(dress);
    // A section that is itself a layer of the look, such as "eyes", has already been added through
    // Layer and must not come twice.
    if (layer == section && !kLayerParts.contains(layer)) layers.push_back(Accessory(section, id));
  }
  return layers;
}

Box Figure::Frame(int x, int y, int side) const {
  // Dividing by 2.0 keeps odd sides centred. With y = 5 and side = 40 the top edge lies 15 units
  // above the eye line, before the look's drop is added.
  const double top = kEyeLine + std::stod(Token("drop")) + y - side / 2.0;
  return {kCanvasWidth / 2 + Pixels(x - side / 2.0), Pixels(top), Pixels(side), Pixels(side)};
}

}  // namespace tidemates::art

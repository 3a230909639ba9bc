#include <fmt/format.h>

#include <algorithm>

#include "tools/avatars/exports.h"

namespace tidemates::art {
namespace {

constexpr int kPhotoSide = 512;
constexpr int kMapIconSide = 256;
constexpr int kSnapshotSide = 160;
constexpr int kClosetIconSide = 160;
constexpr int kClosetIconCorner = 24;
constexpr Box kCard{0, 0, 256, 256};
constexpr Box kNamePlate{0, 0, 640, 256};

// Any other expression shows as the idle one in the top bar.
const std::array<std::string, 7> kSnapshotExpressions{"idle",  "angry", "embarrassed", "flirty",
                                                      "happy", "sad",   "surprised"};

// A view of some layers, scaled to `side` (0 keeps its size) over an optional card.
struct Still {
  std::string name;
  std::vector<const Cutout*> layers;
  Box window;
  int side = 0;
  int corner = 0;
  const Cutout* backdrop = nullptr;
};

Writer WriterOf(std::vector<Still> stills) {
  return [stills = std::move(stills)](const BookFolder& book) {
    for (const Still& still : stills) {
      Bitmap picture = Compose(still.layers, still.window);
      if (still.side > 0) picture = picture.Resized(still.side, still.side);
      if (still.backdrop) {
        Bitmap card = Compose({&still.backdrop, 1}, kCard).Resized(still.side, still.side);
        card.Draw(picture, 0, 0);
        picture = std::move(card);
      }
      if (still.corner > 0) picture.RoundCorners(still.corner);
      book.WritePicture(still.name, picture);
    }
  };
}

// Where a closet section's icon looks, counted from between the eyes.
struct View {
  int x, y, side;
};
const std::map<std::string, View> kIconViews{
    {"body", {20, 330, 980}},       {"skin", {0, 0, 300}},       {"hair", {0, 10, 420}},
    {"eyes", {34, -6, 96}},         {"eyebrow", {34, -16, 96}},  {"nose", {0, 36, 96}},
    {"mouth", {0, 66, 96}},         {"piercing", {0, 56, 130}},  {"glasses", {0, 10, 210}},
    {"earrings", {70, 50, 130}},    {"necklace", {0, 190, 200}}, {"bracelet", {-176, 576, 100}},
    {"tattooarm", {-152, 328, 104}}};

}  // namespace

Writer OrderPortraits(const Figure& figure) {
  // The player's are the stand-ins, marked by '_', for pictures that the game has not taken.
  const std::string name = figure.IsPlayer() ? "_player" : figure.Key();
  const Figure smiling = figure.With("expression", "happy");
  const auto everyday = figure.IsPlayer() ? std::vector{figure.Draw(Area::Head, "silhouette")}
                                          : smiling.Portrait(figure.Dress("daywear"));
  std::vector<Still> stills{{"SnapshotsHD/" + name + "_PIC", everyday, figure.Frame(0, 34, 500), kPhotoSide},
                            {"Navigation/" + Upper(name) + "_Nav", everyday, figure.Frame(0, 10, 370), kMapIconSide,
                             kMapIconSide / 2, figure.Draw(Area::Card, "card.backdrop")}};
  if (figure.IsPlayer()) return WriterOf(std::move(stills));

  stills.push_back({"Avatars/Names/" + name, {figure.Draw(Area::Card, "card.name")}, kNamePlate});
  const Box bust = figure.Frame(0, 8, 380);
  for (const std::string& dress : kDresses) {
    for (const std::string& expression : kSnapshotExpressions) {
      stills.push_back({fmt::format("Snapshots/{}_{}_{}", name, Upper(expression), Upper(dress)),
                        figure.With("expression", expression).Portrait(figure.Dress(dress)), bust, kSnapshotSide});
    }
  }
  for (const std::string overlay : {"blindfold", "masquerade"}) {
    auto layers = figure.Portrait(figure.Dress("partywear"));
    layers.push_back(figure.Overlay(overlay));
    stills.push_back({fmt::format("Snapshots/{}_{}", Upper(overlay), name), layers, bust, kSnapshotSide});
  }
  return WriterOf(std::move(stills));
}

Writer OrderClosetIcons(const Figure& player) {
  std::vector<Still> icons;
  const auto add = [&](const std::string& section, const std::string& id, std::vector<const Cutout*> layers,
                       Box window) {
    icons.push_back({"Closet/" + section + "." + id, std::move(layers), window, kClosetIconSide, kClosetIconCorner});
  };
  // Hair tied back leaves the face, the ears and the neck in sight; a lipstick, and on the hair swatches gold hoops,
  // keep short cuts from reading as a man's.
  const Figure model = player.With("hair", "2").With("lipstick", "2");
  const Cutout* vest = model.Dress("swimwear");
  for (const auto& [section, view] : kIconViews) {
    const bool accessory = std::ranges::count(kAccessories, section) > 0;
    // A portrait wears one accessory at most: the hair swatches' is the hoops.
    const bool hair = section == "hair";
    for (const std::string& id : player.Options(section)) {
      const Figure shown = accessory ? model : model.With(section, id);
      add(section, id,
          shown.Portrait(section == "body" ? shown.Dress("daywear") : vest, hair ? "earrings" : section,
                         hair ? "2" : id),
          model.Frame(view.x, view.y, view.side));
    }
    if (accessory) add(section, "_", {model.Draw(Area::Card, "card.nothing")}, kCard);
  }
  // A skin is shown under the hair that the player wears: the closet takes the picture of her hair's folder.
  const View skin_view = kIconViews.at("skin");
  for (const std::string& hair : player.Options("hair")) {
    for (const std::string& id : player.Options("skin")) {
      const Figure shown = player.With("hair", hair).With("skin", id);
      add("Hair" + hair + "/skin", id, shown.Portrait(vest, "skin", id),
          model.Frame(skin_view.x, skin_view.y, skin_view.side));
    }
  }
  for (const std::string section : {"tint", "iris", "lipstick"}) {
    for (const std::string& id : player.Options(section)) {
      add(section, id, {model.With(section, id).Draw(Area::Card, "card." + section)}, kCard);
    }
  }
  for (const std::string& body : player.Options("body")) {
    const Figure built = model.With("body", body);
    const bool own_cut = built.Token("fig") != model.Token("fig");
    if (body != "0" && !own_cut) continue;
    const Cutout* dummy = built.Draw(Area::Body, "dummy");
    for (const std::string& dress : kDresses) {
      const Box window = dress == "swimwear" && !own_cut ? model.Frame(10, 400, 600) : model.Frame(10, 470, 740);
      for (const std::string& id : player.Options(dress)) {
        add((own_cut ? "Body" + body + "/" : "") + dress, id, {dummy, built.Dress(dress, id)}, window);
      }
    }
  }
  return WriterOf(std::move(icons));
}

}  // namespace tidemates::art

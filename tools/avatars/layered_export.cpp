/*
 * Exports a figure as a layered model: a JSON file, a PNG for each picture and a hair mask.
 * Drawing orders the combinations of options while it is constructed and records the group, layer,
 * folder and name of each; MakeConfig supplies the tags by which the import reads those paths
 * back. Both run inside OrderLayeredAvatar, whereas composing and saving wait for the returned
 * writer. Folder and file names are a contract between Drawing and MakeConfig, so a change in one
 * needs its counterpart in the other.
 */
#include <fmt/format.h>

#include "tools/avatars/exports.h"
#include "tools/avatars/layered_import.h"

namespace tidemates::art {
namespace {

const std::string kSpriteFolder = "Avatars/Photoshop/";
const std::string kTintMaterial = "tint";

// One exported picture of the drawing. The folder, which is its atlas, and the name carry the tags of `MakeConfig`.
struct Picture {
  std::string group, layer, folder, name;
  // Just a pointer to the order. Its bitmap and centre are read when the writer runs, so it has to
  // stay valid until then.
  const Cutout* cutout;
  // For a tinted mouth: where the lipstick applies.
  const Cutout* mask = nullptr;
};

class Drawing {
 public:
  explicit Drawing(const Figure& figure) : figure_(figure) {
    for (const std::string& tone : Variants("skin", "")) AddSkin(tone);
    for (const std::string& expression : kExpressions) AddFeatures(expression);
    AddHair();
    for (const std::string& body : Variants("body", "")) AddWardrobe(body);
    for (const std::string& overlay : kOverlays)
      Add(overlay, overlay, "overlay/" + overlay, overlay, figure.Overlay(overlay));
  }

  std::vector<Picture> Pictures() && { return std::move(pictures_); }

 private:
  // A cast member has the one variant `fixed` where the player has options.
  std::vector<std::string> Variants(const std::string& section, const std::string& fixed) const {
    return figure_.IsPlayer() ? figure_.Options(section) : std::vector{fixed};
  }

  // A cast member's fixed id goes into names alone; their look stays as it is.
  static Figure Wearing(const Figure& figure, const std::string& section, const std::string& id) {
    return figure.IsPlayer() ? figure.With(section, id) : figure;
  }

  // The reference holds only until the next Add, which may move the list's storage.
  Picture& Add(std::string group, std::string layer, const std::string& folder, std::string name,
               const Cutout* cutout) {
    return pictures_.emplace_back(std::move(group), std::move(layer), figure_.Key() + "/" + folder, std::move(name),
                                  cutout);
  }

  // For the player, tone "3" and body "0" would give the folder "player/3/body0" with the layers
  // "body0.0" and "head0.0". The import finds the skin by "/3/" and the body type by "/body0/".
  // Noses and eyes have no body in their path and are ordered once for each tone.
  void AddSkin(const std::string& tone) {
    const Figure toned = Wearing(figure_, "skin", tone);
    const std::string folder = tone.empty() ? "" : tone + "/";
    for (const std::string& body : Variants("body", "")) {
      for (const std::string part : {"body", "head"}) {
        Add(tone, part + body + ".0", folder + "body" + body, "skin_" + part, Wearing(toned, "body", body).Layer(part));
      }
    }
    if (!figure_.IsPlayer()) Add(tone, "extra.0", folder + "head", "skin_extra", toned.Layer("extra"));
    for (const std::string& id : Variants("nose", "0")) {
      Add(tone, "nose." + id, folder + "head", "nose." + id, Wearing(toned, "nose", id).Layer("nose"));
    }
    for (const std::string& expression : kExpressions) {
      for (const std::string& id : Variants("eyes", "0")) {
        Add(tone, "eyes." + id, folder + "face", expression + "-eyes." + id,
            Wearing(toned, "eyes", id).With("expression", expression).Layer("eyes"));
      }
    }
  }

  // These paths carry no skin tone, so one set of features serves every skin.
  void AddFeatures(const std::string& expression) {
    const Figure posed = figure_.With("expression", expression);
    Add("", "mood.0", "features", expression + "-mood.0", posed.Layer("mood"));
    for (const std::string section : {"iris", "eyebrow", "mouth"}) {
      for (const std::string& id : Variants(section, "0")) {
        const bool tinted = section == "mouth" && figure_.IsPlayer();
        // The player's mouth is drawn with the lipstick "blank" and gets a mask from the same
        // face, so that the two match in shape and expression.
        const Figure face = tinted ? posed.With(section, id).With("lipstick", "blank") : Wearing(posed, section, id);
        const std::string layer = section + "." + id;
        Add("", layer, "features", expression + "-" + layer, face.Layer(section)).mask =
            tinted ? face.Draw(Area::Face, "mouth.mask") : nullptr;
      }
    }
  }

  void AddHair() {
    for (const std::string& id : Variants("hair", "1")) {
      for (const std::string& tint : Variants("tint", "own")) {
        // Both sides land in one outfit and one layer, such as "hair.1", yet are drawn far apart:
        // the import ranks pictures by their own name, which puts hair_back at 1 and hair_front at
        // 15.
        const Figure styled = Wearing(Wearing(figure_, "hair", id), "tint", tint);
        for (const std::string side : {"hair_back", "hair_front"}) {
          Add(fmt::format("hair.{}_{}", id, tint), "hair." + id, fmt::format("hair/{}_{}", id, tint), side + "." + id,
              styled.Layer(side));
        }
      }
    }
  }

  void AddWardrobe(const std::string& body) {
    const Figure built = Wearing(figure_, "body", body);
    const auto add_item = [&](const std::string& section, const std::string& id, const Cutout* cutout) {
      // Necklace "2" on body "0" becomes the outfit "necklace.2_body0" with the layer "necklace.2"
      // in the folder "player/body0/necklace2".
      const std::string item = section + "." + id;
      Add(item + "_body" + body, item, fmt::format("body{}/{}{}", body, section, id), item, cutout);
    };
    for (const std::string& dress : kDresses) {
      for (const std::string& id : Variants(dress, "0")) add_item(dress, id, built.Dress(dress, id));
    }
    if (!figure_.IsPlayer()) return;
    for (const std::string& section : kAccessories) {
      for (const std::string& id : figure_.Options(section)) {
        const std::string item = section + "." + id;
        if (!IsWornOnHead(section)) {
          add_item(section, id, built.Accessory(section, id));
        } else if (body == "0") {
          // Items worn on the head have no body in their path. Adding them in the pass for body
          // "0" alone avoids duplicates, but needs "0" to be among the body options.
          Add(item, item, "accessories", item, built.Accessory(section, id));
        }
      }
    }
  }

  const Figure& figure_;
  std::vector<Picture> pictures_;
};

PhotoshopToCharacterConfig MakeConfig(const Figure& figure) {
  PhotoshopToCharacterConfig config;
  config.PlayerName = figure.Key();
  auto& [outfits, faces, bodies] = config.CharacterStructure;
  outfits.Props = {{"/hair/", "hair"}, {"/overlay/", "overlay"}};
  // The slash and the dot tie a tag to the file name: "/necklace." occurs in
  // "player/body0/necklace2/necklace.2" only at its end, as the folder has no dot.
  for (const std::string& section : kAccessories) outfits.Props.push_back({"/" + section + ".", section});
  for (const std::string& dress : kDresses) outfits.Dress.push_back({"/" + dress + ".", dress});
  faces.Label = "/face/";
  // Eyes are kept out of the list without skin tone below, because that list sends pictures to the
  // expressions shared by all skins and eyes are drawn for each tone.
  faces.ExpressionProps = {{"-eyes.", "eyes"}};
  faces.ExpressionPropsWithoutSkintone = {
      {"-iris.", "iris"}, {"-eyebrow.", "eyebrow"}, {"-mouth.", "mouth"}, {"-mood.", "unknown"}};
  for (const std::string& expression : kExpressions) faces.Expressions.push_back({expression + "-", Upper(expression)});
  bodies.Props = {{"/skin_", "skin"}, {"/nose.", "nose"}};
  for (const std::string& tone : figure.Options("skin")) bodies.Skin.push_back({tone, tone});
  for (const std::string& body : figure.Options("body")) bodies.BodyType.push_back({"/body" + body + "/", body});

  // Ranks start at 1, since the import gives 0 to a name without a known tag. The dresses share
  // rank 6, glasses get 18, and the overlays follow from 19 to 24.
  int rank = 0;
  for (const std::string& layer : kLayerOrder) {
    ++rank;
    if (layer == "dress") {
      for (const std::string& dress : kDresses) config.LayerConfigs.push_back({dress, rank});
    } else {
      config.LayerConfigs.push_back({layer, rank});
    }
  }
  for (const std::string& overlay : kOverlays) config.LayerConfigs.push_back({overlay, ++rank});

  const auto lipstick = [&](const std::string& id) { return figure.With("lipstick", id).Token("lip"); };
  config.defaultLipstickColor = config.lipstickColor1 = lipstick("1");
  config.lipstickColor2 = lipstick("2");
  config.lipstickColor3 = lipstick("3");
  config.lipstickColor4 = lipstick("4");
  config.lipstickColor5 = lipstick("5");
  return config;
}

void WriteModel(const std::vector<Picture>& pictures, PhotoshopToCharacterConfig config, const BookFolder& book) {
  const std::string name = "Avatars/Models/" + config.PlayerName;
  config.BookName = book.key;
  config.CharacterPath = book.ResourcePath(kSpriteFolder + config.PlayerName);
  config.AvatarPath = book.ResourcePath(name);
  Character character;
  // AddImage sorts pictures by the tags in the configuration, so it has to be in place before the
  // first one.
  character._config = std::move(config);
  for (const Picture& picture : pictures) {
    character.AddImage(picture.group, picture.layer, picture.name, picture.folder + "/" + picture.name,
                       {static_cast<float>(picture.cutout->CentreX()), static_cast<float>(picture.cutout->CentreY())});
    if (!picture.mask) continue;
    // By now AddImage has created the layer in this picture's expression. This has to precede
    // UpdateCharacter, which may rewrite the layer names compared here.
    for (Expression& expression : character._expressions) expression.SetLayerMaterial(picture.layer, kTintMaterial);
  }
  // Sorting comes first because OrderLayers settles equal ranks by position in the lists.
  character.UpdateCharacter();
  character.OrderLayers();
  book.WriteJson(name, character.ToJson());
}

void WriteSprites(const std::vector<Picture>& pictures, const BookFolder& book) {
  for (const Picture& picture : pictures) {
    std::string name = kSpriteFolder + picture.folder + "/" + picture.name;
    book.WritePicture(name, picture.cutout->bitmap);
    if (!picture.mask) continue;
    // The suffix goes before the option's number: "idle-mouth.1" has its mask in "idle-mouth_a.1".
    // Composing within the cutout's bounds gives the mask the same frame as the picture.
    book.WritePicture(name.insert(name.rfind('.'), "_a"), Compose({&picture.mask, 1}, picture.cutout->Bounds()));
  }
}

}  // namespace

Writer OrderLayeredAvatar(const Figure& figure) {
  // The captures are evaluated now, which places the orders; the body runs later and must not
  // order anything. WriteModel takes its own copy of the configuration, so one book's paths do not
  // carry over into another run.
  return [pictures = Drawing(figure).Pictures(), config = MakeConfig(figure), key = figure.Key(),
          hair_mask = figure.Draw(Area::Head, "hairmask.sunhat")](const BookFolder& book) {
    const Bitmap mask = Compose({&hair_mask, 1}, {0, 0, kCanvasWidth, kCanvasHeight});
    book.WritePicture("Avatars/HairMask/" + key + "_sunhat", mask.Resized(kCanvasWidth / 4, kCanvasHeight / 4));
    WriteModel(pictures, config, book);
    WriteSprites(pictures, book);
  };
}

}  // namespace tidemates::art

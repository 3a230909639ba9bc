/*
 * Turns a figure into animated 2D skeletons: skins made of attachments, an atlas of their
 * pictures, and JSON that joins them to bones, slots and animations. Rig first walks the figure's
 * options and collects pointers to cutouts without looking inside them. The returned writer later
 * reads their bitmaps and positions, so cutouts ordered from a Studio must have been developed by
 * then and must still exist. Names hold the output together: Slots and Animations refer by name to
 * what Rig added.
 */
#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/avatars/exports.h"
#include "tools/avatars/skeletal_motion.h"

namespace tidemates::art {
namespace {

using nlohmann::json;

// The top of the neck, about which the head turns, in drawing units below the eyes.
constexpr int kNeck = 94;
// Each has a second slot for what a hat covers, which the hat's skin empties whatever the style.
const std::array<std::string, 2> kHairSlots{"hair_back", "hair_front"};
const std::string kCrown = "_crown";

// Member order matters: Add and AddPoses fill this by position, and OrderSkeletalAvatar unpacks it
// by position. `name` tells apart the attachments of one slot within a skin.
struct Attachment {
  std::string skin, slot, name, page;
  const Cutout* cutout;
};

// The skins of one skeleton.
class Rig {
 public:
  explicit Rig(const Figure& figure) : figure_(figure) {
    if (figure.IsPlayer()) {
      AddPlayerFace();
      AddPlayerWardrobe();
    } else {
      AddCastMember();
    }
    AddOverlays();
  }

  std::vector<Attachment> Attachments() && { return std::move(attachments_); }

 private:
  void Add(const std::string& skin, const std::string& slot, const std::string& page, const Cutout* cutout) {
    attachments_.push_back({skin, slot, slot, page, cutout});
  }

  // A slot that expressions switch gets an attachment for each of its poses.
  void AddPoses(const std::string& skin, const std::string& slot, const Figure& face) {
    // Keyed by pose name, so expressions that share a pose give one attachment, with the cutout of
    // the last of them.
    std::map<std::string, const Cutout*> poses;
    for (const std::string& expression : kExpressions) {
      const Figure posed = face.With("expression", expression);
      poses[PoseName(posed, slot)] = posed.Layer(slot);
    }
    // The blink and the talking mouth are drawn on the face as it came, not once per expression.
    // Between them they also add the face's own pose for each slot, since Talking leaves the eyes
    // alone and Blinking the mouth. Slots starts from that pose.
    for (const Figure& posed : {Blinking(face), Talking(face)}) poses[PoseName(posed, slot)] = posed.Layer(slot);
    for (const auto& [name, cutout] : poses) attachments_.push_back({skin, slot, name, "face", cutout});
  }

  void AddHair(const std::string& skin, const std::string& page, const Figure& styled) {
    for (const std::string& slot : kHairSlots) {
      Add(skin, slot, page, styled.With({{"under", "sunhat"}}).Layer(slot));
      Add(skin, slot + kCrown, page, styled.With({{"under", "crown"}}).Layer(slot));
    }
  }

  void AddCastMember() {
    for (const std::string slot : {"body", "head", "nose", "extra"}) {
      Add("normal", slot, slot == "body" ? "body" : "face", figure_.Layer(slot));
    }
    AddHair("normal", "face", figure_);
    for (const std::string& slot : kPosedSlots) AddPoses("normal", slot, figure_);
    for (const std::string& dress : kDresses) Add(dress, "dress", dress, figure_.Dress(dress));
  }

  // Each choice is a skin of its own, so a whole look combines several. Parts drawn from `toned`
  // need one skin per pairing with a tone; mood and mouth are drawn from figure_ itself, so their
  // pictures do not vary with it.
  void AddPlayerFace() {
    for (const std::string& tone : figure_.Options("skin")) {
      const Figure toned = figure_.With("skin", tone);
      Add("skin/" + tone, "body", BodyPage(tone), toned.Layer("body"));
      Add("skin/" + tone, "head", "face", toned.Layer("head"));
      AddPoses("skin/" + tone, "mood", figure_);
      for (const std::string& id : figure_.Options("nose")) {
        Add(fmt::format("nose/nose {} {}", id, tone), "nose", "face", toned.With("nose", id).Layer("nose"));
      }
      for (const std::string& id : figure_.Options("eyes")) {
        AddPoses(fmt::format("eyes/eye {} {}", id, tone), "eyes", toned.With("eyes", id));
      }
      for (const std::string& id : figure_.Options("mouth")) {
        for (const std::string& lipstick : figure_.Options("lipstick")) {
          AddPoses(fmt::format("mouth/mouth {} {}_{}", tone, id, lipstick), "mouth",
                   figure_.With("mouth", id).With("lipstick", lipstick));
        }
      }
    }
    for (const std::string& id : figure_.Options("iris")) AddPoses("iris/iris " + id, "iris", figure_.With("iris", id));
    for (const std::string& tint : figure_.Options("tint")) {
      const Figure tinted = figure_.With("tint", tint);
      for (const std::string& id : figure_.Options("eyebrow")) {
        AddPoses(fmt::format("eyebrow/eyebrow {} {}", id, tint), "eyebrow", tinted.With("eyebrow", id));
      }
      for (const std::string& id : figure_.Options("hair")) {
        AddHair(fmt::format("hair/hair {} {}", id, tint), "hair" + id + tint, tinted.With("hair", id));
      }
    }
  }

  void AddPlayerWardrobe() {
    for (const std::string& dress : kDresses) {
      for (const std::string& id : figure_.Options(dress)) {
        const std::string folder = dress == "finale" ? "dressfinale" : dress;
        Add(folder + "/" + dress + id, "dress", BodyPage(dress + id), figure_.Dress(dress, id));
      }
    }
    // The key is both the option section and the slot. The prefix goes straight before the id, so
    // necklace "2" gives "necklace/necklace2" but glasses "2" gives "glasses/2".
    const std::map<std::string, std::string> skin_prefixes{
        {"tattooarm", "tattoos/tattooarm"}, {"necklace", "necklace/necklace"}, {"bracelet", "bracelet/bracelet"},
        {"piercing", "piercing/piercing"},  {"earrings", "earring/earring"},   {"glasses", "glasses/"}};
    for (const auto& [section, prefix] : skin_prefixes) {
      for (const std::string& id : figure_.Options(section)) {
        Add(prefix + id, section, IsWornOnHead(section) ? "accessories" : BodyPage("accessories"),
            figure_.Accessory(section, id));
      }
    }
  }

  void AddOverlays() {
    for (const std::string& overlay : kOverlays)
      Add("overlay/" + overlay, overlay, "overlays", figure_.Overlay(overlay));
    // Added under the same slot and attachment name as the hair it replaces. The towel does this
    // to all four hair slots, the sunhat only to the two crown slots, so hair below the brim
    // stays.
    const Cutout* nothing = figure_.Draw(Area::Face, "none");
    for (const std::string& slot : kHairSlots) {
      Add("overlay/towel", slot, "overlays", nothing);
      Add("overlay/towel", slot + kCrown, "overlays", nothing);
      Add("overlay/sunhat", slot + kCrown, "overlays", nothing);
    }
  }

  // Skeletons of different builds share one atlas, so the build in the page's name keeps their
  // body pictures apart.
  std::string BodyPage(const std::string& name) const { return figure_.Token("build") + "-" + name; }

  // The figure must outlive the Rig. A temporary one will do where the attachments are taken in
  // the same expression.
  const Figure& figure_;
  std::vector<Attachment> attachments_;
};

struct Skeleton {
  std::string name;
  std::vector<Attachment> attachments;
};

std::string BoneOf(const std::string& slot) {
  if (slot.starts_with("hair_back")) return "hair";
  const bool on_body =
      slot == "body" || slot == "dress" || slot == "tattooarm" || slot == "necklace" || slot == "bracelet";
  return on_body ? "torso" : "head";
}

json Slots(const Figure& figure) {
  json slots;
  for (const std::string& slot : kLayerOrder) {
    const bool posed = std::ranges::count(kPosedSlots, slot) > 0;
    // The starting attachment must bear a name that Rig gave: the pose for slots filled by
    // AddPoses, the slot's own name for those filled by Add.
    slots.push_back({{"name", slot}, {"bone", BoneOf(slot)}, {"attachment", posed ? PoseName(figure, slot) : slot}});
    if (std::ranges::count(kHairSlots, slot) == 0) continue;
    slots.push_back({{"name", slot + kCrown}, {"bone", BoneOf(slot)}, {"attachment", slot + kCrown}});
  }
  for (const std::string& slot : kOverlays) slots.push_back({{"name", slot}, {"bone", "head"}, {"attachment", slot}});
  return slots;
}

// Writes the pages and the atlas, which all of a figure's skeletons share, and names each picture's region.
std::map<std::pair<std::string, const Cutout*>, std::string> WriteAtlas(const std::vector<Skeleton>& skeletons,
                                                                        const std::string& folder,
                                                                        const BookFolder& book) {
  std::map<std::pair<std::string, const Cutout*>, std::string> region_names;
  std::map<std::string, std::map<std::string, const Bitmap*>> pages;
  for (const Skeleton& skeleton : skeletons) {
    for (const Attachment& attachment : skeleton.attachments) {
      // The number is how many pictures the page already holds, so a page may begin "face/head0",
      // "face/nose1". A cutout met again on the same page keeps its first name and uses up no
      // number; on another page it is packed again.
      const std::string name = fmt::format("{}/{}{}", attachment.page, attachment.slot, pages[attachment.page].size());
      if (region_names.try_emplace({attachment.page, attachment.cutout}, name).second) {
        pages[attachment.page][name] = &attachment.cutout->bitmap;
      }
    }
  }
  const std::string& base = skeletons.front().name;
  json atlas{{"name", base + "_Atlas"}};
  for (const auto& [page, pictures] : pages) {
    const std::string picture = folder + "SP/" + page;
    int width = 0, height = 0;
    for (const auto& [name, box] : book.WritePage(picture, pictures)) {
      // A page is appended only after its regions, so the count so far is its index. For the first
      // page "pages" is still null, whose size is 0.
      atlas["regions"][name] = {
          {"page", atlas["pages"].size()}, {"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}};
      width = std::max(width, box.x + box.width);
      height = std::max(height, box.y + box.height);
    }
    atlas["pages"].push_back({{"material", base + "_" + page},
                              {"picture", book.ResourcePath(picture)},
                              {"width", width},
                              {"height", height}});
  }
  book.WriteJson(folder + base + "_Atlas", atlas);
  return region_names;
}

}  // namespace

// The rigs are built at once, so their cutouts are requested before the writer runs. Body "0" gets
// no skeleton of its own. The first skeleton is the figure as given, and its name also serves the
// folder and the shared atlas.
Writer OrderSkeletalAvatar(const Figure& figure) {
  std::vector<Skeleton> skeletons{{figure.IsPlayer() ? "Player" : figure.Key(), Rig(figure).Attachments()}};
  for (const std::string& body : figure.Options("body")) {
    if (!figure.IsPlayer() || body == "0") continue;
    skeletons.push_back({"Player_Body" + body, Rig(figure.With("body", body)).Attachments()});
  }

  // The figure is copied, so the caller's may be gone when this runs, but the cutouts are held
  // only by pointer.
  return [figure, skeletons = std::move(skeletons)](const BookFolder& book) {
    const std::string folder = "Avatars/Spine/" + skeletons.front().name + "/";
    const auto regions = WriteAtlas(skeletons, folder, book);
    const int neck_height = kCanvasHeight - figure.Frame(0, kNeck, 0).y;
    for (const Skeleton& skeleton : skeletons) {
      json skins;
      for (const auto& [skin, slot, name, page, cutout] : skeleton.attachments) {
        // Positions are relative to the slot's bone. With the neck at 900, a head piece centred at
        // 1000 gets y 100, while a torso piece keeps its canvas height. The hair bone lies on the
        // head's, so one shift serves both.
        skins[skin][slot][name] = {{"region", regions.at({page, cutout})},
                                   {"x", cutout->CentreX()},
                                   {"y", cutout->CentreY() - (BoneOf(slot) == "torso" ? 0 : neck_height)}};
      }
      book.WriteJson(folder + skeleton.name, {{"atlas", book.ResourcePath(folder + skeletons.front().name + "_Atlas")},
                                              {"bones", Bones(neck_height)},
                                              {"slots", Slots(figure)},
                                              {"skins", skins},
                                              {"animations", Animations(figure)}});
    }
  };
}

}  // namespace tidemates::art

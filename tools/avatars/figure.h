// One person: which part, with which tokens, draws each layer of them. Every picture is an order to the studio.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/avatars/studio.h"

namespace tidemates::art {

// "cts_flirty" stands before "flirty" because the layered import takes the first name that a path contains.
inline const std::array<std::string, 14> kExpressions{"idle",    "angry",     "cts_flirty",  "flirty",     "happy",
                                                      "sad",     "surprised", "embarrassed", "suspicious", "thinking",
                                                      "serious", "evil",      "excited",     "sneaky"};
// The first is worn when a story asks for a dress state that is not drawn.
inline const std::array<std::string, 6> kDresses{"daywear", "swimwear", "partywear", "sleep", "eveningwear", "finale"};
inline const std::array<std::string, 6> kOverlays{"wet", "masquerade", "shades", "blindfold", "sunhat", "towel"};
inline const std::array<std::string, 6> kAccessories{"tattooarm", "necklace", "bracelet",
                                                     "piercing",  "earrings", "glasses"};
// From the back to the front; the overlays follow.
inline const std::array<std::string, 18> kLayerOrder{
    "hair_back", "body", "tattooarm", "necklace", "bracelet", "dress",      "head",  "iris",     "eyes",
    "nose",      "mood", "mouth",     "eyebrow",  "piercing", "hair_front", "extra", "earrings", "glasses"};

bool IsWornOnHead(const std::string& accessory);
// Throws, naming the file in `parts` to add to and what to add, unless the library describes the cast member `key`
// of the book `book` whole: their preset in looks.svg and an outfit for each dress in outfits.svg.
void RequireCastMember(const PartLibrary& library, const std::filesystem::path& parts, const std::string& book,
                       const std::string& key);
std::string Upper(std::string text);

class Figure {
 public:
  // `key` names a preset of looks.svg: a cast member, or "player".
  Figure(Studio& studio, const std::string& key);

  const std::string& Key() const { return key_; }
  bool IsPlayer() const { return key_ == "player"; }
  const std::string& Token(const std::string& name) const { return look_.at(name); }
  // The ids that the player can choose from in a closet section.
  std::vector<std::string> Options(const std::string& section) const;

  // The same figure with the preset "<group>.<id>" applied, such as ("eyes", "2") or ("expression", "sad").
  Figure With(const std::string& group, const std::string& id) const;
  Figure With(const Tokens& tokens) const;

  // A layer that the look alone decides: any of `kLayerOrder` but the dress and the accessories.
  const Cutout* Layer(const std::string& layer) const;
  // `id` is the player's option; a cast member has one outfit for each dress state.
  const Cutout* Dress(const std::string& dress, const std::string& id = "1") const;
  const Cutout* Accessory(const std::string& section, const std::string& id) const;
  const Cutout* Overlay(const std::string& name) const { return Draw(Area::Head, "overlay." + name); }
  const Cutout* Draw(Area area, const std::string& part) const { return studio_->Order(area, part, look_); }

  // The whole person from the back to the front, with at most one accessory.
  std::vector<const Cutout*> Portrait(const Cutout* dress, const std::string& section = "",
                                      const std::string& id = "") const;
  // A square of the canvas around a point counted from between the eyes, in drawing units.
  Box Frame(int x, int y, int side) const;

 private:
  Studio* studio_;
  std::string key_;
  Tokens look_;
};

}  // namespace tidemates::art

// The smallest pieces of a layered avatar: one picture, and the pictures of one layer of the drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/ui/image.h"

namespace tidemates::layered {

inline constexpr int kAnyBody = -1;

// A body type that is no number, such as "_", is 0.
int BodyTypeOf(std::string_view text);

struct SpriteData {
  static void Describe(Schema<SpriteData>& schema);

  // From the current book; `suffix` is added to the picture's name. Empty when there is none.
  Sprite FindSprite(std::string_view suffix = {}) const;
  // Switches the image off and lets go of its pixels.
  void Hide() const;
  void Show(bool shown) const;

  std::string Name;
  std::string Path;  // below the book's "Avatars/Photoshop/"
  ClosetSection section = ClosetSection::unknown;
  int ClosetSectionIndex = 0;  // 0 shows with every variant
  int Order = 0;
  int BodyType = kAnyBody;  // -2 on an overlay, which no dressing shows
  int place = 0;            // among the images, from the back
  Vec2 Position;

  Ref<Image> image;
  int OriginalSibling = 0;  // before a hide rule moved it
  Color SpriteColor;        // for the tint material

  // Whatever changes the image but Hide, Show and LoadSprite calls this first.
  void Touch() const { hidden_ = false; }

 private:
  // Hidden, and untouched since. Dressing hides every picture of a layer, most of which are hidden already, and the
  // images lie all over memory.
  mutable bool hidden_ = false;
};

// Pictures that a dressing showed. They lie in a model, which keeps its shape while it lives.
using Records = std::vector<SpriteData*>;

struct Layer {
  static void Describe(Schema<Layer>& schema);

  // A copy of the sprite's pixels; null, and logged, when none can be made.
  static TexturePtr DuplicateSpriteTexture(const Sprite& sprite);
  static TexturePtr DecompressTexture(Texture& texture);

  // The first record, which gives the layer its section and index. Throws `DataError` for an empty layer.
  const SpriteData& First() const;

  // Shows what the player's worn values call for.
  void EnableLayer();
  void DisableLayer();
  // Shows one variant of one section, and gives the records that it loaded.
  Records EnableIndividualLayer(ClosetSection section, int closet_index, std::string_view body_type);
  // Shows the drawn lipstick for one mouth.
  void EnableMouth(std::string_view mouth_index);
  void EnableMouth(std::string_view mouth_index, Color lip_color);
  bool EnableOverlay(std::string_view key);
  // Leaves the sprites as they are.
  void SetLayerActive(bool active) const;

  // Shows the picture, plain or through the layer's material. A missing sprite is no failure.
  bool LoadSprite(SpriteData& sprite_data);
  // Moves the pictures that are showing into the material.
  void SetMaterial(MaterialPtr new_material);

  void EnableHairMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material) const;
  void DisableHairMask(const Ref<SceneObject>& mask_parent) const;

  std::string name;
  std::vector<SpriteData> spriteDatas;
  MaterialPtr material;  // shared by the pictures, which so all show the one loaded last

 private:
  void LoadTinted(const SpriteData& sprite_data, const Sprite& sprite);
};

}  // namespace tidemates::layered

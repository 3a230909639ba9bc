// What a layered avatar is made of: skins, expressions and outfits, each a list of layers. The import in tools/avatars
// writes it; docs/avatars.md has the format.
#pragma once

#include <functional>

#include "characters/layered/layer.h"

namespace tidemates::layered {

// While that dress ("partywear.2") shows, those props are drawn behind it, and their pictures named "hide" not at all.
struct HideLayer {
  static void Describe(Schema<HideLayer>& schema);

  std::string Dress;
  std::vector<std::string> HideProps;
};

struct PropData {
  static void Describe(Schema<PropData>& schema);

  std::string Tag;
  ClosetSection section = ClosetSection::unknown;
};

struct OutfitData {
  static void Describe(Schema<OutfitData>& schema) { schema.Field("Dress", &OutfitData::Dress); }

  // In the order in which a fallback is looked for.
  std::vector<PropData> Dress;
};

struct CharacterStructure {
  static void Describe(Schema<CharacterStructure>& schema) { schema.Field("OutfitData", &CharacterStructure::outfits); }

  OutfitData outfits;
};

// What the running game needs of the import's configuration.
struct PhotoshopToCharacterConfig {
  static void Describe(Schema<PhotoshopToCharacterConfig>& schema);

  Color GetLipstickColor(std::string_view lipstick_id) const;

  std::vector<HideLayer> HideLayers;
  CharacterStructure structure;
  Color defaultLipstickColor = ToColor({146, 97, 88, 255});
  Color lipstickColor1 = ToColor({179, 72, 64, 255});
  Color lipstickColor2 = ToColor({154, 72, 130, 255});
  Color lipstickColor3 = ToColor({5, 68, 123, 255});
  Color lipstickColor4 = ToColor({93, 27, 27, 255});
  Color lipstickColor5 = ToColor({112, 21, 21, 255});
};

struct Expression {
  static void Describe(Schema<Expression>& schema);

  // Shows the worn variant of each part of the face, and the lipstick.
  void EnableExpression(const PhotoshopToCharacterConfig& config = {});
  void DisableExpression();
  void HandleLipstickSelection(const PhotoshopToCharacterConfig& config);
  void SetLayerMaterial(std::string_view layer_name, const MaterialPtr& material);

  std::string name;  // of an `AvatarExpresion`, in lower case
  std::vector<Layer> layers;

 private:
  void EnableSection(ClosetSection section);
  // The layer of that variant, or without one the section's first; null when there is none.
  Layer* FindLayer(ClosetSection section, std::optional<int> index = std::nullopt);
};

// The body and the face in one skin tone.
struct Skin {
  static void Describe(Schema<Skin>& schema);

  std::vector<Layer*> GetExpressionLayers();

  void EnableSkin();
  void DisableSkin();
  // One that the skin lacks is logged and gives "idle".
  void EnableExpression(std::string_view expression_name, std::string_view avatar_name,
                        const PhotoshopToCharacterConfig& config);
  void DisableExpression();

  std::string name;
  std::vector<Layer> body;
  std::vector<Expression> expressions;
};

// A wardrobe item or an overlay.
struct Outfit {
  static void Describe(Schema<Outfit>& schema);

  // "top.2" takes part in variant 2, and a layer without a '.' in all.
  static bool LayerIsValid(std::string_view layer_name, int closet_index);
  static std::string_view RemoveSuffix(std::string_view layer_name);
  // As a layer's, but silent.
  static TexturePtr DuplicateSpriteTexture(const Sprite& sprite);
  static TexturePtr DecompressTexture(Texture& texture) { return Layer::DecompressTexture(texture); }

  ClosetSection Section() const { return layers.at(0).First().section; }
  int Index() const { return layers.at(0).First().ClosetSectionIndex; }
  bool ExistOutfit(ClosetSection section, int closet_index) const {
    return Section() == section && Index() == closet_index;
  }
  bool IsShowing() const;

  void EnableOutfit();
  // The layer may be null.
  static void EnableLayer(Layer* layer);
  void DisableOutfit();
  // Gives the records that it loaded.
  Records EnableIndividualOutfit(ClosetSection section, int closet_index, std::string_view body_type);
  bool EnableOverlay(std::string_view key);
  void SetLayerActive(bool active) const;
  // Draws a loaded picture through a copy of the outfit's material.
  void ApplyMaterialToSprite(const SpriteData& sprite_data);

  void EnableHairMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material) const;
  void DisableHairMask(const Ref<SceneObject>& mask_parent) const;

  std::string name;  // a hair's ends in '_' and its tint
  std::vector<Layer> layers;
  MaterialPtr material;

 private:
  Layer* FindLayer(std::string_view layer_name);
  // Dresses one layer and adds what it loaded to `shown`; false when that is nothing.
  bool EnableOldOutfits(Layer& layer, ClosetSection section, int closet_index, std::string_view body_type,
                        Records& shown);
};

struct Model {
  static void Describe(Schema<Model>& schema);

  // Read once for the run, and without images. Throws `DataError`.
  static const Model& Load(std::string_view path);

  void ForEachLayer(const std::function<void(Layer&)>& visit);

  std::vector<Skin> skins;
  std::vector<Expression> expressions;  // the same in every skin tone
  std::vector<Outfit> outfits;
  PhotoshopToCharacterConfig config;
};

// Shows the expressions of that name and hides the others; false when none has it.
bool ShowExpression(std::vector<Expression>& expressions, std::string_view name,
                    const PhotoshopToCharacterConfig& config);

}  // namespace tidemates::layered

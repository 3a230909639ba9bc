// The import of a layered drawing: sorts its exported pictures, by the tags in their paths and names, into the model
// of skins, expressions and outfits that the game's `Character` dresses. Members are named as they are stored.
#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tidemates::art {

struct PropData {
  std::string Tag, ClosetSection;
};
struct BodyPair {
  std::string Label, Skin;
};
struct ExpressionPair {
  std::string Label, AvatarExpresion;
};
struct OutfitData {
  std::vector<PropData> Props, Dress;
};
struct BodyData {
  std::vector<PropData> Props;
  std::vector<BodyPair> Skin, BodyType;
};
struct ExpressionData {
  std::string Label;
  std::vector<PropData> ExpressionProps, ExpressionPropsWithoutSkintone;
  std::vector<ExpressionPair> Expressions;
};
struct CharacterStructure {
  art::OutfitData OutfitData;
  art::ExpressionData ExpressionData;
  art::BodyData BodyData;
};
struct HideLayer {
  std::string Dress;
  std::vector<std::string> HideProps;
};

struct PhotoshopToCharacterConfig {
  struct LayerConfig {
    std::string Tag;
    int Order = 0;
  };

  std::string CharacterPath, AvatarPath, BookName, PlayerName;
  std::array<float, 2> CharacterDefaultScale{1, 1};
  LayerConfig DefautLayerConfig;
  std::vector<LayerConfig> LayerConfigs;
  std::vector<HideLayer> HideLayers;
  art::CharacterStructure CharacterStructure;
  std::string defaultLipstickColor = "#926158", lipstickColor1 = "#b34840", lipstickColor2 = "#9a4882",
              lipstickColor3 = "#05447b", lipstickColor4 = "#5d1b1b", lipstickColor5 = "#701515";

  // The last entry whose tag the name contains, else the default.
  const LayerConfig& GetLayerConfig(const std::string& element_name) const;
};

// Where a drawing's export placed its pictures.
struct PhotoshopToCharacter {
  struct Skeleton {
    std::string images;
  };
  struct Slot {
    std::string name, bone, attachment;
  };
  struct SkinElement {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
  };

  Skeleton skeleton;
  std::vector<Slot> slots;
  std::map<std::string, std::map<std::string, std::map<std::string, SkinElement>>> skins;

  // The first element under that skin and slot, or null.
  const SkinElement* GetSkinElement(const std::string& skin_key, const std::string& skin_element) const;
};

// A picture's middle, from the character's origin, y up.
struct Position {
  float x = 0, y = 0;
};

// An exported picture, and the name of its layer group.
struct ImportedImage {
  std::string layer, name, path;
  Position position;
};

struct SpriteData {
  std::string Name, Path, ClosetSection;
  int ClosetSectionIndex = 0, Order = 0, BodyType = -1;
  // The place of the picture's image among its siblings; higher is drawn on top.
  int Image = 0;
  art::Position Position;
};

struct Layer {
  std::string _name;
  std::vector<SpriteData> _spriteDatas;
  std::string _material;

  bool ContainsImage(const std::string& name) const;
  // A picture that the layer has already is only moved, and not even that when `keep_position` is set.
  void AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config, bool keep_position = false);
  void UpdateLayer(const PhotoshopToCharacterConfig& config);

  static std::string GetClosetSection(const std::string& path, const PhotoshopToCharacterConfig& config);
  static int GetClosetSectionIndex(const std::string& layer_name, const std::string& section);
  static int GetLayerOrder(const std::string& name, const PhotoshopToCharacterConfig& config);
  static int GetBodyType(const std::string& path, const PhotoshopToCharacterConfig& config);
};

// From here on, a `Get...` by name or by path appends what it does not find.
struct Expression {
  std::string _name;
  std::vector<Layer> _layers;

  Layer& GetLayer(const std::string& layer_name);
  // A `material` becomes the layer's.
  void AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config, const std::string& material = {});
  void SetLayerMaterial(const std::string& layer_name, const std::string& material);
};

struct Outfit {
  std::string _name;
  std::vector<Layer> _layers;
  std::string _material;

  Layer& GetLayer(const std::string& layer_name);
  void AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config);
};

struct Skin {
  std::string _name;
  std::vector<Layer> _body;
  std::vector<Expression> _expressions;

  Layer& GetBodyLayer(const std::string& layer_name);
  Expression& GetExpression(const std::string& image_path, const PhotoshopToCharacterConfig& config);
  void AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config);
};

struct Character {
  std::vector<Skin> _skins;
  std::vector<Expression> _expressions;
  std::vector<Outfit> _outfits;
  PhotoshopToCharacterConfig _config;

  Outfit& GetOutfitNamed(const std::string& name);
  Expression& GetExpression(const std::string& image_path);
  Skin& GetSkin(const std::string& image_path);

  // `skin_name` is the drawing's top group, `layer_name` the picture's own group.
  void AddImage(const std::string& skin_name, const std::string& layer_name, const std::string& image_name,
                const std::string& image_path, Position position);
  // Numbers the images by rank, and keeps overlays out of ordinary dressing.
  void OrderLayers();
  // Tidies layer names, takes the ranks anew and sorts everything by name.
  void UpdateCharacter();
  void RemoveClosetSection(const std::string& section);

  // Copies that hold only the pictures of one section.
  std::vector<Skin> GetSkins(const std::string& section) const;
  std::vector<Outfit> GetOutfit(const std::string& section) const;

  nlohmann::json ToJson() const;
};

}  // namespace tidemates::art

/*
 * Sorts a flat series of pictures into a character's skins, expressions and outfits and turns the
 * tree into JSON. Character::AddImage chooses the branch by tags in the path and finds or creates
 * the owner and layer; the layer then derives section, index, rank and body type from names and
 * configuration. The configuration therefore has to be set before the first picture. When all are
 * in, UpdateCharacter tidies and sorts, and OrderLayers then numbers the pictures; one added later
 * would have no place in that numbering.
 */
#include "tools/avatars/layered_import.h"

#include <re2/re2.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <ranges>

namespace tidemates::art {

// The member names double as the JSON keys, so they are written exactly as spelled here, and
// renaming one changes the file format. Types stand before those that contain them, because each
// conversion calls the conversions of its members.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PropData, Tag, ClosetSection)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BodyPair, Label, Skin)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ExpressionPair, Label, AvatarExpresion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(OutfitData, Props, Dress)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BodyData, Props, Skin, BodyType)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ExpressionData, Label, ExpressionProps, ExpressionPropsWithoutSkintone, Expressions)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CharacterStructure, OutfitData, ExpressionData, BodyData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(HideLayer, Dress, HideProps)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PhotoshopToCharacterConfig::LayerConfig, Tag, Order)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PhotoshopToCharacterConfig, CharacterPath, AvatarPath, BookName, PlayerName,
                                   CharacterDefaultScale, DefautLayerConfig, LayerConfigs, HideLayers,
                                   CharacterStructure, defaultLipstickColor, lipstickColor1, lipstickColor2,
                                   lipstickColor3, lipstickColor4, lipstickColor5)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Position, x, y)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SpriteData, Name, Path, ClosetSection, ClosetSectionIndex, Order, BodyType, Image,
                                   Position)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Layer, _name, _spriteDatas, _material)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Expression, _name, _layers)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Outfit, _name, _layers, _material)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Skin, _name, _body, _expressions)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Character, _skins, _expressions, _outfits, _config)

namespace {

// OrderLayers puts this in place of what GetBodyType found, which is -1 for a path without a body
// label.
constexpr int kOverlayBodyType = -2;

// The closet sections in the order of their values, less those whose name contains an earlier one.
std::vector<std::string> SectionNames() {
  // GetClosetSection takes the first name that the path contains, so the order counts. A name like
  // "event10" could never be reached behind "event1".
  std::vector<std::string> names{"hair",      "eyes",       "eyebrow",     "nose",        "mouth",    "skin",
                                 "tint",      "iris",       "lipstick",    "earrings",    "necklace", "bracelet",
                                 "anklet",    "shoes",      "swimwear",    "partywear",   "daywear",  "sleep",
                                 "finale",    "promwear",   "heartrate",   "eveningwear", "glasses",  "piercing",
                                 "tattooarm", "tattoolegs", "tattootorso", "body",        "promprop"};
  for (int event = 1; event <= 9; ++event) names.push_back("event" + std::to_string(event));
  names.insert(names.end(), {"nude", "wet", "overlay"});
  return names;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != text.npos; }

bool HasTag(const std::string& path, const std::vector<PropData>& props) {
  return std::ranges::any_of(props, [&](const PropData& prop) { return Contains(path, prop.Tag); });
}

// The search is linear and compares names exactly, so callers bring them into one case first. The
// reference is good only until the list grows again.
template <class Named>
Named& FindOrAdd(std::vector<Named>& list, const std::string& name) {
  const auto found = std::ranges::find(list, name, &Named::_name);
  if (found != list.end()) return *found;
  list.emplace_back()._name = name;
  return list.back();
}

template <class Named>
void SortByName(std::vector<Named>& list) {
  std::ranges::stable_sort(list, {}, &Named::_name);
}

// The first label found in the path wins, so a label that contains another has to stand before it.
// The result is lower case, although the configuration may hold the name in capitals.
std::string ExpressionName(const std::string& path, const ExpressionData& data) {
  const auto pair = std::ranges::find_if(data.Expressions, [&](const auto& e) { return Contains(path, e.Label); });
  return pair == data.Expressions.end() ? "" : Lower(pair->AvatarExpresion);
}

std::string SkinName(const std::string& path, const BodyData& data) {
  // The slashes make the label match a whole folder, so that tone "1" is not found in "/10/". Case
  // is ignored on both sides.
  const auto pair = std::ranges::find_if(
      data.Skin, [&](const auto& skin) { return Contains(Lower(path), Lower("/" + skin.Label + "/")); });
  return pair == data.Skin.end() ? "" : pair->Skin;
}

// Every list of layers, in the order in which pictures of equal rank are drawn.
std::vector<std::vector<Layer>*> LayerLists(Character& character) {
  // The pointers lead into the character itself and go stale once a skin, expression or outfit is
  // added, removed or moved. Callers use them up before they change those lists.
  std::vector<std::vector<Layer>*> lists;
  for (Skin& skin : character._skins) lists.push_back(&skin._body);
  for (Skin& skin : character._skins) {
    for (Expression& expression : skin._expressions) lists.push_back(&expression._layers);
  }
  for (Expression& expression : character._expressions) lists.push_back(&expression._layers);
  for (Outfit& outfit : character._outfits) lists.push_back(&outfit._layers);
  return lists;
}

// Works on its own copy, so the caller's character keeps its pictures. Layers and owners stay in
// the result even when they are left without pictures, unlike in RemoveClosetSection.
Character OnlySection(Character character, const std::string& section) {
  for (std::vector<Layer>* layers : LayerLists(character)) {
    for (Layer& layer : *layers) {
      std::erase_if(layer._spriteDatas, [&](const SpriteData& picture) { return picture.ClosetSection != section; });
    }
  }
  return character;
}

// "top2top" gives "top2".
std::string WithoutRepeatedWord(const std::string& name) {
  static const RE2 kWord(R"((\w+))");
  re2::StringPiece rest(name), match;
  std::string tidy;
  size_t copied = 0;
  while (RE2::FindAndConsume(&rest, kWord, &match)) {
    const std::string word(match.data(), match.size());
    // Starting at (size - 1) / 2 leaves at least one character in the middle, and that middle has
    // to be all digits. For "top2top" length 3 leaves "2": the text before index 4 is kept and
    // copying resumes at 7. Longer repeats are tried first, and a word is shortened at most once.
    for (size_t length = (word.size() - 1) / 2; length > 0; --length) {
      const std::string middle = word.substr(length, word.size() - 2 * length);
      if (!word.ends_with(word.substr(0, length)) || middle.find_first_not_of("0123456789") != middle.npos) continue;
      const size_t end = match.data() - name.data() + word.size();
      tidy += name.substr(copied, end - length - copied);
      copied = end;
      break;
    }
  }
  return tidy + name.substr(copied);
}

}  // namespace

const PhotoshopToCharacterConfig::LayerConfig& PhotoshopToCharacterConfig::GetLayerConfig(
    const std::string& element_name) const {
  // Read backwards, so the last matching tag wins, with case as written. Layer::GetLayerOrder goes
  // forwards and ignores case.
  for (const LayerConfig& config : std::views::reverse(LayerConfigs)) {
    if (Contains(element_name, config.Tag)) return config;
  }
  return DefautLayerConfig;
}

const PhotoshopToCharacter::SkinElement* PhotoshopToCharacter::GetSkinElement(const std::string& skin_key,
                                                                              const std::string& skin_element) const {
  const auto skin = skins.find(skin_key);
  if (skin == skins.end()) return nullptr;
  const auto slot = skin->second.find(skin_element);
  // An unknown skin, an unknown slot and a slot without entries all give null. Otherwise the first
  // entry is returned as a pointer into `skins`, valid as long as that entry exists.
  return slot == skin->second.end() || slot->second.empty() ? nullptr : &slot->second.begin()->second;
}

bool Layer::ContainsImage(const std::string& name) const {
  return std::ranges::count(_spriteDatas, Lower(name), &SpriteData::Name) > 0;
}

void Layer::AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config, bool keep_position) {
  const auto& [layer, name, path, position] = image;
  // A name occurs once in a layer, whatever its case. A second picture of that name adds nothing;
  // at most its position replaces the first one's, and the path and the derived values stay.
  if (ContainsImage(name)) {
    if (!keep_position) std::ranges::find(_spriteDatas, Lower(name), &SpriteData::Name)->Position = position;
    return;
  }
  const std::string section = GetClosetSection(path, config);
  _spriteDatas.push_back({.Name = Lower(name),
                          .Path = Lower(path),
                          .ClosetSection = section,
                          .ClosetSectionIndex = GetClosetSectionIndex(_name, section),
                          .Order = GetLayerOrder(name, config),
                          .BodyType = GetBodyType(path, config),
                          .Position = position});
}

void Layer::UpdateLayer(const PhotoshopToCharacterConfig& config) {
  _name = WithoutRepeatedWord(_name);
  // Only the rank is derived again. Section, index and body type stay as AddImage set them, even
  // if the layer has just been renamed.
  for (SpriteData& picture : _spriteDatas) picture.Order = GetLayerOrder(picture.Name, config);
}

std::string Layer::GetClosetSection(const std::string& path, const PhotoshopToCharacterConfig& config) {
  const std::string lower_path = Lower(path);
  const auto matches = [&](const PropData& prop) { return Contains(lower_path, Lower(prop.Tag)); };
  const CharacterStructure& structure = config.CharacterStructure;
  // Within each of these four lists the first match counts, and a later list overrides an earlier
  // one. The tags without skin tone come after them and override all four, there with the last
  // match winning.
  std::string section = "unknown";
  for (const std::vector<PropData>* props : {&structure.OutfitData.Props, &structure.OutfitData.Dress,
                                             &structure.BodyData.Props, &structure.ExpressionData.ExpressionProps}) {
    if (const auto prop = std::ranges::find_if(*props, matches); prop != props->end()) section = prop->ClosetSection;
  }
  for (const PropData& prop : structure.ExpressionData.ExpressionPropsWithoutSkintone) {
    if (matches(prop)) section = prop.ClosetSection;
  }
  // A tag may itself say "unknown", as the one for moods does. Such a picture goes through the
  // search by name too, and stays unknown if that finds nothing.
  if (section != "unknown") return section;
  for (const std::string& name : SectionNames()) {
    if (Contains(lower_path, name)) return name;
  }
  return section;
}

int Layer::GetClosetSectionIndex(const std::string& layer_name, const std::string& section) {
  static const RE2 kDigits(R"((\d+))");
  const size_t dot = layer_name.rfind('.');
  // The default, which overlays always keep. Other layers take the first run of digits after the
  // last dot, so "eyes.3" gives 3 and "body0.0" gives 0; a name with no dot, or with nothing
  // behind it, keeps 1 and logs a warning.
  int index = 1;
  if (section != "overlay") {
    if (dot == layer_name.npos || dot + 1 == layer_name.size()) {
      spdlog::warn("Layer name '{}' did not contain a valid index, using default index 1.", layer_name);
    } else if (RE2::PartialMatch(layer_name.substr(dot + 1), kDigits, &index)) {
      spdlog::debug("Parsed ClosetSectionIndex '{0}' from layerName '{1}'.", index, layer_name);
    } else {
      spdlog::warn("Failed to parse index from '' in '{}', defaulting index to 1.", layer_name);
    }
  }
  spdlog::debug("Final ClosetSectionIndex: {0} for Layer: {1}", index, layer_name);
  return index;
}

int Layer::GetLayerOrder(const std::string& name, const PhotoshopToCharacterConfig& config) {
  std::string bare = Lower(name);
  // Option numbers are dropped before matching, so a tag with a digit in it can never match.
  // "hair_back.12" becomes "hair_back." and takes the rank of the first tag it contains.
  std::erase_if(bare, [](char c) { return c >= '0' && c <= '9'; });
  for (const auto& layer : config.LayerConfigs) {
    if (Contains(bare, Lower(layer.Tag))) return layer.Order;
  }
  return 0;
}

int Layer::GetBodyType(const std::string& path, const PhotoshopToCharacterConfig& config) {
  for (const auto& [label, number] : config.CharacterStructure.BodyData.BodyType) {
    if (!Contains(path, label)) continue;
    int type = 0;
    const char* end = number.data() + number.size();
    // A matching label with text that is not entirely a number gives 0, while -1 is kept for paths
    // in which no label occurs.
    return std::from_chars(number.data(), end, type).ptr == end ? type : 0;
  }
  return -1;
}

void Expression::SetLayerMaterial(const std::string& layer_name, const std::string& material) {
  for (Layer& layer : _layers) {
    // Compared exactly, while GetLayer stores names in lower case: a name with capitals finds
    // nothing. Nor is a missing layer created.
    if (layer._name == layer_name) layer._material = material;
  }
}

Layer& Expression::GetLayer(const std::string& layer_name) { return FindOrAdd(_layers, Lower(layer_name)); }

void Expression::AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config,
                          const std::string& material) {
  Layer& layer = GetLayer(image.layer);
  layer.AddImage(image, config);
  // Without a material the layer keeps the one it has, so a later picture does not reset it.
  if (!material.empty()) layer._material = material;
}

Layer& Outfit::GetLayer(const std::string& layer_name) { return FindOrAdd(_layers, Lower(layer_name)); }

void Outfit::AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config) {
  GetLayer(image.layer).AddImage(image, config);
}

Layer& Skin::GetBodyLayer(const std::string& layer_name) { return FindOrAdd(_body, Lower(layer_name)); }

Expression& Skin::GetExpression(const std::string& image_path, const PhotoshopToCharacterConfig& config) {
  return FindOrAdd(_expressions, ExpressionName(image_path, config.CharacterStructure.ExpressionData));
}

void Skin::AddImage(const ImportedImage& image, const PhotoshopToCharacterConfig& config) {
  // The face label decides between the two halves of a skin: pictures under it go to one of the
  // skin's expressions, the rest to the body. Body layers keep the position of the first picture
  // when a name comes again.
  if (Contains(image.path, config.CharacterStructure.ExpressionData.Label)) {
    GetExpression(image.path, config).AddImage(image, config);
  } else {
    GetBodyLayer(image.layer).AddImage(image, config, /*keep_position=*/true);
  }
}

Outfit& Character::GetOutfitNamed(const std::string& name) { return FindOrAdd(_outfits, name); }

Expression& Character::GetExpression(const std::string& image_path) {
  return FindOrAdd(_expressions, ExpressionName(image_path, _config.CharacterStructure.ExpressionData));
}

Skin& Character::GetSkin(const std::string& image_path) {
  return FindOrAdd(_skins, SkinName(image_path, _config.CharacterStructure.BodyData));
}

void Character::AddImage(const std::string& skin_name, const std::string& layer_name, const std::string& image_name,
                         const std::string& image_path, Position position) {
  const auto& [outfits, faces, bodies] = _config.CharacterStructure;
  const ImportedImage image{layer_name, image_name, image_path, position};
  // The order of the tests decides when a path carries several tags: outfits come first, then
  // features shared by all skins, and what is left belongs to a skin. Only outfits are named by
  // the caller; the other owners are named from the path. Case counts here, unlike in
  // GetClosetSection.
  if (HasTag(image_path, outfits.Dress) || HasTag(image_path, outfits.Props)) {
    GetOutfitNamed(skin_name).AddImage(image, _config);
  } else if (HasTag(image_path, faces.ExpressionPropsWithoutSkintone)) {
    GetExpression(image_path).AddImage(image, _config);
  } else {
    GetSkin(image_path).AddImage(image, _config);
  }
}

void Character::OrderLayers() {
  for (Outfit& outfit : _outfits) {
    for (Layer& layer : outfit._layers) {
      // Reading the front needs a picture in each outfit layer. AddImage never leaves a new layer
      // empty, and RemoveClosetSection deletes those it empties. Only the first picture of an
      // overlay layer gets the special body type.
      if (layer._spriteDatas.front().ClosetSection != "overlay") continue;
      layer._spriteDatas.front().BodyType = kOverlayBodyType;
      spdlog::debug("Overlay layer: {}", layer._name);
    }
  }
  std::vector<SpriteData*> pictures;
  for (std::vector<Layer>* layers : LayerLists(*this)) {
    for (Layer& layer : *layers) {
      for (SpriteData& picture : layer._spriteDatas) pictures.push_back(&picture);
    }
  }
  // The sort is stable, so pictures of equal rank keep the order of LayerLists: bodies, the skins'
  // expressions, shared expressions, outfits. Ranks 2, 1, 2 thus receive the places 1, 0, 2, and
  // each place is used once.
  std::ranges::stable_sort(pictures, {}, &SpriteData::Order);
  for (int place = 0; SpriteData * picture : pictures) picture->Image = place++;
}

void Character::UpdateCharacter() {
  for (std::vector<Layer>* layers : LayerLists(*this)) {
    // Layers are renamed before they are sorted, as the sort goes by the new names. Skins,
    // expressions and outfits are moved only after this loop, because the list pointers lead into
    // them.
    for (Layer& layer : *layers) layer.UpdateLayer(_config);
    SortByName(*layers);
  }
  for (Skin& skin : _skins) SortByName(skin._expressions);
  SortByName(_skins);
  SortByName(_expressions);
  SortByName(_outfits);
}

void Character::RemoveClosetSection(const std::string& section) {
  for (std::vector<Layer>* layers : LayerLists(*this)) {
    for (Layer& layer : *layers) {
      std::erase_if(layer._spriteDatas, [&](const SpriteData& picture) { return picture.ClosetSection == section; });
    }
    // Layers that lost their last picture go first, so that the owners left without layers can be
    // recognised below.
    std::erase_if(*layers, [](const Layer& layer) { return layer._spriteDatas.empty(); });
  }
  const auto has_no_layers = [](const auto& owner) { return owner._layers.empty(); };
  // The body alone decides: a skin without body layers is dropped together with its expressions,
  // even if those still have pictures.
  std::erase_if(_skins, [](const Skin& skin) { return skin._body.empty(); });
  for (Skin& skin : _skins) std::erase_if(skin._expressions, has_no_layers);
  std::erase_if(_expressions, has_no_layers);
  std::erase_if(_outfits, has_no_layers);
}

std::vector<Skin> Character::GetSkins(const std::string& section) const { return OnlySection(*this, section)._skins; }

std::vector<Outfit> Character::GetOutfit(const std::string& section) const {
  return OnlySection(*this, section)._outfits;
}

// The conversion comes from the macros at the top, so a member that is not listed there does not
// reach the file.
nlohmann::json Character::ToJson() const { return *this; }

}  // namespace tidemates::art

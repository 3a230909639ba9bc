/*
 * Shows and hides the skins and faces of a layered avatar and reads the model that describes them.
 * A call on a skin passes to its expressions and on to their layers, which load the pictures. The
 * variants come from the player's worn values, read at each call, so a change of wardrobe appears
 * once the expression is enabled again. Within an expression the lipstick comes last, because
 * enabling a section first clears it.
 */
#include "characters/layered/model.h"

#include <algorithm>

#include "characters/avatars/avatar_player.h"
#include "engine/base/strings.h"

namespace tidemates::layered {

void HideLayer::Describe(Schema<HideLayer>& schema) {
  schema.Field("Dress", &HideLayer::Dress);
  schema.Field("HideProps", &HideLayer::HideProps);
}

void PropData::Describe(Schema<PropData>& schema) {
  schema.Field("Tag", &PropData::Tag);
  schema.Field("ClosetSection", &PropData::section);
}

void PhotoshopToCharacterConfig::Describe(Schema<PhotoshopToCharacterConfig>& schema) {
  using Config = PhotoshopToCharacterConfig;
  schema.Field("HideLayers", &Config::HideLayers);
  schema.Field("CharacterStructure", &Config::structure);
  schema.Field("defaultLipstickColor", &Config::defaultLipstickColor);
  schema.Field("lipstickColor1", &Config::lipstickColor1);
  schema.Field("lipstickColor2", &Config::lipstickColor2);
  schema.Field("lipstickColor3", &Config::lipstickColor3);
  schema.Field("lipstickColor4", &Config::lipstickColor4);
  schema.Field("lipstickColor5", &Config::lipstickColor5);
}

// Ids are compared as text, so "2" gives the second colour, while "02", "6" and "_" give the
// default.
Color PhotoshopToCharacterConfig::GetLipstickColor(std::string_view lipstick_id) const {
  const std::pair<std::string_view, Color> colors[] = {
      {"1", lipstickColor1}, {"2", lipstickColor2}, {"3", lipstickColor3}, {"4", lipstickColor4}, {"5", lipstickColor5},
  };
  for (const auto& [id, color] : colors) {
    if (id == lipstick_id) return color;
  }
  return defaultLipstickColor;
}

void Expression::Describe(Schema<Expression>& schema) {
  schema.Field("_name", &Expression::name);
  schema.Field("_layers", &Expression::layers);
}

// Gives a pointer into `layers`, good only while that list keeps its shape. A layer is judged by
// its first record alone.
Layer* Expression::FindLayer(ClosetSection section, std::optional<int> index) {
  const auto found = std::ranges::find_if(layers, [&](const Layer& layer) {
    return layer.First().section == section && (!index || layer.First().ClosetSectionIndex == index);
  });
  return found != layers.end() ? &*found : nullptr;
}

void Expression::EnableExpression(const PhotoshopToCharacterConfig& config) {
  for (Layer& layer : layers) {
    const ClosetSection section = layer.First().section;
    // Acts only at the first layer of a section. With two layers for the eyes and one for the
    // mouth, the second eye layer is passed over; doing the section again would clear and reload
    // it.
    if (FindLayer(section) == &layer) EnableSection(section);
  }
  HandleLipstickSelection(config);
}

void Expression::EnableSection(ClosetSection section) {
  const std::optional<int> worn = ParseInt(Worn(section));
  // A worn value that is no number, such as "_", leaves the section as it stands.
  if (!worn) return;
  for (Layer& layer : layers) {
    if (layer.First().section == section) layer.DisableLayer();
  }
  if (Layer* layer = FindLayer(section, worn)) {
    layer->EnableLayer();
  } else {
    // The section has a layer, since the caller took it from one. If 7 is worn and the first layer
    // has index 1, variant 1 shows. `EnableLayer` would not do here, as it compares with the worn
    // 7. Body "-1" is `kAnyBody`, so only pictures for every body load.
    Layer& first = *FindLayer(section);
    first.EnableIndividualLayer(section, first.First().ClosetSectionIndex, "-1");
  }
}

void Expression::DisableExpression() { std::ranges::for_each(layers, &Layer::DisableLayer); }

void Expression::HandleLipstickSelection(const PhotoshopToCharacterConfig& config) {
  const std::string lipstick = Worn(ClosetSection::lipstick);
  const std::string mouth = Worn(ClosetSection::mouth);

  // A face with drawn lipstick has layers of that section and uses them; any other face has its
  // mouth picture tinted instead.
  if (Layer* first_drawn = FindLayer(ClosetSection::lipstick)) {
    const std::optional<int> index = ParseInt(lipstick);
    if (!index) return;
    if (Layer* drawn = FindLayer(ClosetSection::lipstick, index)) {
      drawn->EnableMouth(mouth);
    } else {
      first_drawn->EnableMouth("1");
    }
    return;
  }

  // The '.' before the index keeps variants apart: for a worn "3", "face/mouth.3" matches and
  // "face/mouth.13" does not.
  const auto is_worn = [&](const SpriteData& record) { return record.Name.ends_with("mouth." + mouth); };
  const auto tinted = std::ranges::find_if(layers, [&](const Layer& layer) {
    return layer.First().section == ClosetSection::mouth && is_worn(layer.First());
  });
  if (tinted == layers.end()) return;
  for (SpriteData& record : tinted->spriteDatas) {
    if (!is_worn(record)) continue;
    // The colour reaches the material only while a picture loads, so the mouth is loaded again
    // although its section has already shown it.
    record.SpriteColor = config.GetLipstickColor(lipstick);
    tinted->LoadSprite(record);
  }
}

void Expression::SetLayerMaterial(std::string_view layer_name, const MaterialPtr& material) {
  const auto layer = std::ranges::find(layers, layer_name, &Layer::name);
  if (layer != layers.end()) layer->SetMaterial(material);
}

bool ShowExpression(std::vector<Expression>& expressions, std::string_view name,
                    const PhotoshopToCharacterConfig& config) {
  bool found = false;
  // Goes on after a match, because the remaining expressions still have to be hidden.
  for (Expression& expression : expressions) {
    if (expression.name == name) {
      expression.EnableExpression(config);
      found = true;
    } else {
      expression.DisableExpression();
    }
  }
  return found;
}

void Skin::Describe(Schema<Skin>& schema) {
  schema.Field("_name", &Skin::name);
  schema.Field("_body", &Skin::body);
  schema.Field("_expressions", &Skin::expressions);
}

// The pointers lead into the skin's own lists and hold only while those keep their shape.
std::vector<Layer*> Skin::GetExpressionLayers() {
  std::vector<Layer*> layers;
  for (Expression& expression : expressions) {
    for (Layer& layer : expression.layers) layers.push_back(&layer);
  }
  return layers;
}

void Skin::EnableSkin() { std::ranges::for_each(body, &Layer::EnableLayer); }
void Skin::DisableSkin() { std::ranges::for_each(body, &Layer::DisableLayer); }
void Skin::DisableExpression() { std::ranges::for_each(expressions, &Expression::DisableExpression); }

void Skin::EnableExpression(std::string_view expression_name, std::string_view avatar_name,
                            const PhotoshopToCharacterConfig& config) {
  if (ShowExpression(expressions, expression_name, config)) return;
  Log::Warning("! Not found animation:{}\nCharacter: {}", expression_name, avatar_name);
  // The failed first try has already hidden every expression, so without "idle" the skin is left
  // with no face of its own.
  if (!ShowExpression(expressions, "idle", config)) Log::Error("Not found required IDLE Expression");
}

void Model::Describe(Schema<Model>& schema) {
  schema.Field("_skins", &Model::skins);
  schema.Field("_expressions", &Model::expressions);
  schema.Field("_outfits", &Model::outfits);
  schema.Field("_config", &Model::config);
}

const Model& Model::Load(std::string_view path) {
  // Keyed by the file's identity and not by the path, so two paths to one file share a model. A
  // `std::map` does not move its entries, so references given out stay good as more are added. A
  // file that fails to parse is not stored, and the next call reads it again.
  static std::map<std::string, Model> loaded;
  const Resource file = Resources::Require(path, ResourceKind::Text);
  if (!loaded.contains(file.Identity())) loaded.emplace(file.Identity(), FromJson<Model>(ParseJson(file.Read())));
  return loaded.at(file.Identity());
}

// Layers may be changed by `visit` but not added or removed, as the loops run over the lists
// themselves. `visit` is copied for some of the lists, so a count kept over the whole walk must be
// captured by reference.
void Model::ForEachLayer(const std::function<void(Layer&)>& visit) {
  for (Skin& skin : skins) {
    std::ranges::for_each(skin.body, visit);
    for (Layer* layer : skin.GetExpressionLayers()) visit(*layer);
  }
  for (Expression& expression : expressions) std::ranges::for_each(expression.layers, visit);
  for (Outfit& outfit : outfits) std::ranges::for_each(outfit.layers, visit);
}

}  // namespace tidemates::layered

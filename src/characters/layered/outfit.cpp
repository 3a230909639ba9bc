/*
 * Dresses a figure built of named layers by switching on the ones that belong to a single closet
 * item. EnableIndividualOutfit selects layers by the index after the dot in their names, turns to
 * the layer without that suffix when one loads nothing, and returns the records it loaded. On the
 * way each loaded record passes through ApplyMaterialToSprite, which sets up the material of its
 * image. Most other calls hand a request on to the layers.
 */
#include <algorithm>

#include "characters/layered/model.h"
#include "engine/base/strings.h"

namespace tidemates::layered {
namespace {

// Leaves the slot as it is for an empty sprite.
void CopyInto(Material& material, std::string_view slot, const Sprite& sprite) {
  if (TexturePtr copy = Outfit::DuplicateSpriteTexture(sprite)) material.SetTexture(slot, copy);
}

}  // namespace

void Outfit::Describe(Schema<Outfit>& schema) {
  schema.Field("_name", &Outfit::name);
  schema.Field("_layers", &Outfit::layers);
  schema.Field("_material", &Outfit::material);
}

// A name without a dot suits every index. With index 2, "top" and "top.2" pass while "top.3" is
// skipped.
bool Outfit::LayerIsValid(std::string_view layer_name, int closet_index) {
  return !Contains(layer_name, ".") || Contains(layer_name, fmt::format(".{}", closet_index));
}

// Without a dot, rfind gives npos and the whole name comes back. The result is a view into the
// argument, so it must not outlive that text.
std::string_view Outfit::RemoveSuffix(std::string_view layer_name) {
  return layer_name.substr(0, layer_name.rfind('.'));
}

// Yields null for a sprite without a texture and for a standard exception thrown on the way, so
// callers need only test the pointer. A texture that is not readable is decompressed first, and
// just the sprite's own area is copied.
TexturePtr Outfit::DuplicateSpriteTexture(const Sprite& sprite) try {
  const TexturePtr& texture = sprite.GetTexture();
  if (!texture) return nullptr;
  return (texture->IsReadable() ? texture : DecompressTexture(*texture))->Copy(sprite.Area());
} catch (const std::exception&) {
  return nullptr;
}

Layer* Outfit::FindLayer(std::string_view layer_name) {
  const auto found = std::ranges::find(layers, layer_name, &Layer::name);
  return found != layers.end() ? &*found : nullptr;
}

bool Outfit::IsShowing() const {
  return std::ranges::any_of(layers, [](const Layer& layer) {
    return std::ranges::any_of(layer.spriteDatas,
                               [](const SpriteData& record) { return record.image->Object()->ActiveSelf(); });
  });
}

void Outfit::EnableOutfit() {
  for (Layer& layer : layers) EnableLayer(&layer);
}

void Outfit::EnableLayer(Layer* layer) {
  if (layer != nullptr) layer->EnableLayer();
}
void Outfit::DisableOutfit() { std::ranges::for_each(layers, &Layer::DisableLayer); }

Records Outfit::EnableIndividualOutfit(ClosetSection section, int closet_index, std::string_view body_type) {
  Records shown;
  for (Layer& layer : layers) {
    if (!LayerIsValid(layer.name, closet_index) || EnableOldOutfits(layer, section, closet_index, body_type, shown))
      continue;
    // Reached only when the layer itself loaded nothing: if "top.2" has no record for this item,
    // "top" is tried in its place.
    if (Layer* base = FindLayer(RemoveSuffix(layer.name)))
      EnableOldOutfits(*base, section, closet_index, body_type, shown);
  }
  return shown;
}

bool Outfit::EnableOldOutfits(Layer& layer, ClosetSection section, int closet_index, std::string_view body_type,
                              Records& shown) {
  layer.EnableLayer();
  const Records loaded = layer.EnableIndividualLayer(section, closet_index, body_type);
  for (SpriteData* record : loaded) {
    ApplyMaterialToSprite(*record);
    shown.push_back(record);
  }
  return !loaded.empty();
}

void Outfit::ApplyMaterialToSprite(const SpriteData& sprite_data) {
  Image& image = *sprite_data.image;
  if (!material) {
    image.SetMaterial(nullptr);
    return;
  }
  // The textures below differ for each image, so they go into a clone and the outfit's shared
  // material stays unchanged.
  const MaterialPtr own = material->Clone();
  CopyInto(*own, Material::kMainTexture, image.GetSprite());
  // The layer only decides whether there is an overlay: a record "top" needs a layer "tops", but
  // the picture comes from the record's own "s" sprite.
  if (FindLayer(sprite_data.Name + "s") != nullptr) {
    CopyInto(*own, "_OverlayTex", sprite_data.FindSprite("s"));
  } else {
    Log::Info("LOG: No corresponding 's' layer found for: {}", sprite_data.Name);
  }
  image.SetMaterial(own);
  // Has to follow the copy into the main texture, which reads the image's sprite.
  image.SetSprite(nullptr);
}

bool Outfit::EnableOverlay(std::string_view key) {
  // Stops at the first layer that accepts the key, so later layers are not asked.
  return std::ranges::any_of(layers, [&](Layer& layer) { return layer.EnableOverlay(key); });
}

void Outfit::SetLayerActive(bool active) const {
  for (const Layer& layer : layers) layer.SetLayerActive(active);
}

void Outfit::EnableHairMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material) const {
  for (const Layer& layer : layers) layer.EnableHairMask(mask, hair_material);
}

void Outfit::DisableHairMask(const Ref<SceneObject>& mask_parent) const {
  for (const Layer& layer : layers) layer.DisableHairMask(mask_parent);
}

}  // namespace tidemates::layered

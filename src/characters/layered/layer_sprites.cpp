// How the pictures of a layer are drawn: sprites, tint materials and hair masks.
#include "characters/avatars/avatar_tidemate.h"
#include "characters/layered/layer.h"
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "online/downloads/resources_ex.h"

namespace tidemates::layered {
namespace {

// Colours the picture where the mask is opaque, then lays the overlay on it.
const ShaderPtr kTintShader = Shader::Register("Tint", R"(
uniform sampler2D _MaskTex;
uniform sampler2D _OverlayTex;
uniform vec4 _OverlayColor;
vec4 Shade(vec4 texel, vec2 uv) {
  texel.rgb *= mix(vec3(1.0), _OverlayColor.rgb, texture(_MaskTex, uv).a);
  vec4 overlay = texture(_OverlayTex, uv);
  return overlay + texel * (1.0 - overlay.a);
})");

// The whole path is put in lower case, book folder included, so the case used in the data does not
// matter.
Sprite LoadPicture(std::string_view path) {
  return ResourcesEx::LoadSprite(ToLower(fmt::format("{}Photoshop/{}", AvatarsFolder(App::Book()), path)));
}

bool IsHair(const SpriteData& record) { return record.section == ClosetSection::hair && Contains(record.Name, "hair"); }

// A picture at the top has no parent, so null counts as no mask.
bool IsMask(const Ref<SceneObject>& object) { return object && Contains(object->Name(), "mask"); }

// The world position is read before the change of parent and written back after it, so the picture
// stays where it is on the screen whatever the new parent's own position.
void MoveInPlace(const Ref<SceneObject>& object, const Ref<SceneObject>& parent) {
  const Vec2 position = object->WorldPosition();
  object->SetParent(parent);
  object->SetWorldPosition(position);
}

// A copy of the mask, in the picture's place among the images.
Ref<SceneObject> CopyMaskFor(const Ref<SceneObject>& picture, const Ref<SceneObject>& mask) {
  // The template lies inactive below the mask controller. The copy therefore has to move up one
  // level, to the images, and be switched on. The picture must not have been moved yet, since its
  // sibling index gives the copy its place in the drawing order.
  const Ref<SceneObject> copy = Instantiate(mask, mask->Parent());
  MoveInPlace(copy, mask->Parent()->Parent());
  copy->SetActive(true);
  copy->SetSiblingIndex(picture->SiblingIndex());
  return copy;
}

}  // namespace

Sprite SpriteData::FindSprite(std::string_view suffix) const { return LoadPicture(Path + std::string(suffix)); }

// The flag makes a second call free. It holds only if whatever changes the image calls `Touch`
// first; otherwise a picture in use would be taken for hidden and stay on the screen.
void SpriteData::Hide() const {
  if (hidden_) return;
  image->SetSprite(nullptr);
  image->SetMaterial(nullptr);
  // An image without a sprite is a white box, and may be switched on again without being loaded.
  image->Object()->SetSizeDelta({0, 0});
  Show(false);
  hidden_ = true;
}

void SpriteData::Show(bool shown) const {
  if (shown) Touch();
  image->Object()->SetActive(shown);
}

TexturePtr Layer::DecompressTexture(Texture& texture) { return Texture::FromPixels(texture.Read(), texture.Name()); }

// Copies only the sprite's own area, so a sprite cut from a larger sheet gives a texture of its
// own size. Failures are caught here, and callers need only check for null.
TexturePtr Layer::DuplicateSpriteTexture(const Sprite& sprite) try {
  TexturePtr texture = sprite.GetTexture();
  if (!texture) {
    Log::Error("Sprite or texture is null. Cannot duplicate.");
    return nullptr;
  }
  if (!texture->IsReadable()) {
    Log::Info("Texture is not readable. Attempting to decompress...");
    if (!Guarded("reading a texture back", [&] { texture = DecompressTexture(*texture); })) {
      Log::Error("Decompression failed. Cannot proceed with texture duplication.");
      return nullptr;
    }
  }
  return texture->Copy(sprite.Area());
} catch (const std::exception& error) {
  Log::Error("Error duplicating texture: {}", error.what());
  return nullptr;
}

bool Layer::LoadSprite(SpriteData& sprite_data) try {
  // Comes before anything that can throw, so that a picture left half loaded is still cleared by
  // the next `Hide`.
  sprite_data.Touch();
  const Sprite sprite = sprite_data.FindSprite();
  if (material) {
    LoadTinted(sprite_data, sprite);
  } else {
    sprite_data.image->SetSprite(sprite);
    // With no sprite the size becomes zero, which keeps the image from showing as a white box.
    sprite_data.image->Object()->SetSizeDelta(sprite ? sprite.Size() : Vec2(0));
  }
  // A layer without a material sets null here, which also takes off a hair material left from
  // before.
  sprite_data.image->SetMaterial(material);
  sprite_data.Show(true);
  return true;
} catch (const std::exception& error) {
  Log::Error("Unable to load sprite {}\nError: {}", sprite_data.Path, error.what());
  return false;
}

// Puts the pixels into the layer's material and not into the image, so the image gets its size
// from the copy. The material is shared, and each call replaces the picture that the call before
// it put there.
void Layer::LoadTinted(const SpriteData& sprite_data, const Sprite& sprite) {
  if (!sprite) {
    Log::Error("Main sprite not found or its texture is null.");
  } else if (TexturePtr copy = DuplicateSpriteTexture(sprite)) {
    sprite_data.image->Object()->SetSizeDelta(Vec2(copy->Width(), copy->Height()));
    material->SetMainTexture(std::move(copy));
  }
  material->SetColor("_OverlayColor", sprite_data.SpriteColor);

  // "mouth.3" has its mask in "mouth_a.3". A path without "mouth." stays the same, so the picture
  // then serves as its own mask and is tinted where it is opaque.
  const std::string mask_path = ReplaceAll(sprite_data.Path, "mouth.", "mouth_a.");
  if (const Sprite mask = LoadPicture(mask_path); !mask) {
    Log::Info("Neighbor sprite '{}' not found. Skipping _MaskTex application.", Split(mask_path, '/').back());
  } else if (TexturePtr copy = DuplicateSpriteTexture(mask)) {
    material->SetTexture("_MaskTex", std::move(copy));
  } else {
    Log::Error("Failed to duplicate neighboring texture.");
  }
}

void Layer::SetMaterial(MaterialPtr new_material) {
  material = std::move(new_material);
  for (const SpriteData& record : spriteDatas) {
    // Only pictures that hold a sprite are moved; hidden ones have none and stay without a
    // material. If several hold one, the material ends up with the last.
    const bool tinted = material && record.image->GetSprite();
    record.image->SetMaterial(tinted ? material : nullptr);
    if (!tinted) continue;
    if (TexturePtr copy = DuplicateSpriteTexture(record.image->GetSprite())) material->SetMainTexture(std::move(copy));
    record.image->SetSprite(nullptr);
  }
}

void Layer::EnableHairMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material) const {
  for (const SpriteData& record : spriteDatas) {
    if (!IsHair(record)) continue;
    const Ref<SceneObject> picture = record.image->Object();
    // A picture already below a mask is not moved again, so repeated calls do not nest it. The
    // copy is made before the picture moves, because arguments are evaluated first.
    if (!IsMask(picture->Parent())) MoveInPlace(picture, mask->ActiveInHierarchy() ? mask : CopyMaskFor(picture, mask));
    record.Touch();
    record.image->SetMaterial(hair_material);
  }
}

void Layer::DisableHairMask(const Ref<SceneObject>& mask_parent) const {
  for (const SpriteData& record : spriteDatas) {
    const Ref<SceneObject> picture = record.image->Object();
    const Ref<SceneObject> mask = picture->Parent();
    // Pictures that were never masked are skipped, which makes the call harmless without a mask.
    if (!IsHair(record) || !IsMask(mask)) continue;
    MoveInPlace(picture, mask->Parent());
    // The mask stood in the picture's place, so its index puts the picture back into the drawing
    // order.
    picture->SetSiblingIndex(mask->SiblingIndex());
    record.image->SetMaterial(nullptr);
    // Several pictures can share a mask, and only the last to leave removes it. It is switched off
    // and taken from among the images first, so that it is gone from the drawing whenever
    // `Destroy` takes effect.
    if (mask->ChildCount() > 0) continue;
    mask->SetActive(false);
    mask->SetParent(mask_parent);
    Destroy(mask);
  }
}

}  // namespace tidemates::layered

/*
 * Finds pictures by path and works out which part of a texture to show. A sprite holds either a
 * resource or a given texture with an optional area. Area and Size go through GetTexture, which
 * loads a resource's texture on first use and keeps it; an atlas holds only resources.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {

Sprite::Sprite(Resource resource) : resource_(std::move(resource)) {}

Sprite::Sprite(TexturePtr texture, std::optional<PixelRect> area) : texture_(std::move(texture)), area_(area) {}

Sprite Sprite::Load(std::string_view path) {
  std::optional<Resource> resource = Resources::Find(path, ResourceKind::Picture);
  return resource ? Sprite(std::move(*resource)) : Sprite();
}

// Sprites of resources are compared by file, so it makes no difference whether either has loaded
// its texture yet. One of a resource never equals one of a texture.
bool Sprite::operator==(const Sprite& other) const {
  if (resource_ && other.resource_) {
    return resource_->source == other.resource_->source && resource_->file == other.resource_->file;
  }
  return !resource_ && !other.resource_ && texture_ == other.texture_ && area_ == other.area_;
}

std::string Sprite::Name() const { return resource_ ? resource_->Name() : texture_ ? texture_->Name() : ""; }

const TexturePtr& Sprite::GetTexture() const {
  if (texture_ || !resource_) return texture_;
  try {
    texture_ = Texture::Load(*resource_);
  } catch (const DataError& error) {
    Log::Error(error.what());
    // Keeping the clear texture means that a bad file is logged once for this sprite and not tried
    // again.
    texture_ = Texture::Clear();
  }
  return texture_;
}

PixelRect Sprite::Area() const {
  if (!GetTexture()) return {};
  return area_.value_or(PixelRect{0, 0, texture_->Width(), texture_->Height()});
}

UvRect Sprite::Uv() const {
  if (!area_ || !texture_) return {};
  const Vec2 whole(texture_->Width(), texture_->Height());
  const Vec2 corner(area_->x, area_->y);
  // In a 128 by 64 texture, an area of 32 by 32 pixels at (64, 0) runs from (0.5, 0) to (0.75,
  // 0.5).
  return {corner / whole, (corner + Size()) / whole};
}

Vec2 Sprite::Size() const {
  const PixelRect area = Area();
  return Vec2(area.width, area.height);
}

std::optional<SpriteAtlas> SpriteAtlas::Load(std::string_view folder) {
  std::vector<Resource> pictures = Resources::List(folder, ResourceKind::Picture);
  // For "ui/icons/" this is 2: "ui/icons/a.png" has two slashes and stays, "ui/icons/big/b.png"
  // has three and goes.
  const auto depth = std::ranges::count(Trim(folder, "/"), '/') + 1;
  std::erase_if(pictures, [&](const Resource& picture) { return std::ranges::count(picture.file, '/') > depth; });
  return pictures.empty() ? std::nullopt : std::optional(SpriteAtlas(pictures));
}

SpriteAtlas::SpriteAtlas(const std::vector<Resource>& pictures) {
  // Of names that differ only in case, the first listed is kept.
  for (const Resource& picture : pictures) pictures_.emplace(ToLower(picture.Name()), picture);
}

Sprite SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = pictures_.find(ToLower(name));
  return found == pictures_.end() ? Sprite() : Sprite(found->second);
}

void Codec<Sprite>::Read(const Json& json, Sprite& value, const ReadContext&) {
  const std::string path = codec::ReadText(json);
  value = path.empty() ? Sprite() : Sprite(Resources::Require(path, ResourceKind::Picture));
}

void Codec<TexturePtr>::Read(const Json& json, TexturePtr& value, const ReadContext&) {
  const std::string text = codec::ReadText(json);
  const std::vector<std::string> sides = Split(text, 'x');
  // "ui/boxes" also splits in two at its x, so both sides must be numbers.
  if (sides.size() == 2 && ParseInt(sides[0]) && ParseInt(sides[1])) {
    value = Texture::CreateTarget({*ParseInt(sides[0]), *ParseInt(sides[1])});
  } else {
    value = text.empty() ? nullptr : Texture::Load(Resources::Require(text, ResourceKind::Picture));
  }
}

}  // namespace tidemates

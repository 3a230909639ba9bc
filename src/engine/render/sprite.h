// A picture, or a part of one, as an Image shows it. A cheap value that may be empty; in a template, a resource path.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/base/codec.h"
#include "engine/render/mesh.h"

namespace tidemates {

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::nullptr_t) {}
  // The file is not read before the texture or its size is asked for, so templates hold no textures.
  explicit Sprite(Resource resource);
  // Empty for a null texture.
  explicit Sprite(TexturePtr texture, std::optional<PixelRect> area = std::nullopt);

  // Empty when there is no such picture.
  static Sprite Load(std::string_view path);

  explicit operator bool() const { return resource_ || texture_; }
  bool operator==(const Sprite& other) const;

  // The last part of its path.
  std::string Name() const;
  // Null when empty. A file that is no picture is logged and gives a transparent texture.
  const TexturePtr& GetTexture() const;
  // Where it lies in its texture.
  PixelRect Area() const;
  UvRect Uv() const;
  // In pixels.
  Vec2 Size() const;

 private:
  std::optional<Resource> resource_;
  mutable TexturePtr texture_;
  std::optional<PixelRect> area_;
};

// The pictures of one folder, by name.
class SpriteAtlas {
 public:
  // Nothing when the folder holds no pictures.
  static std::optional<SpriteAtlas> Load(std::string_view folder);
  explicit SpriteAtlas(const std::vector<Resource>& pictures);

  // Ignores case; empty for an unknown name.
  Sprite GetSprite(std::string_view name) const;
  int SpriteCount() const { return static_cast<int>(pictures_.size()); }

 private:
  std::map<std::string, Resource> pictures_;
};

template <>
struct Codec<Sprite> {
  static void Read(const Json& json, Sprite& value, const ReadContext&);
};

// A picture's path; or a size, "1080x1920", for a target that a camera draws into.
template <>
struct Codec<TexturePtr> {
  static void Read(const Json& json, TexturePtr& value, const ReadContext&);
};

}  // namespace tidemates

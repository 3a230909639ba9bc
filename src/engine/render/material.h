// A shader with values for its named texture and colour slots. Shared: a change shows on all that is drawn with it.
//
// In a template a material is its shader's name, then any slots: material="Avatar/Tint; _OverlayColor=#ff6b81".
// A value that is no colour is the path of a picture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/codec.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace tidemates {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  // The slot that is drawn when the graphic brings no texture of its own.
  static constexpr const char* kMainTexture = "_MainTex";

  // Throws for an unknown shader.
  static MaterialPtr Create(std::string_view shader_name, std::string name = {});
  // Reads the template form above. Null for an empty text; throws for an unknown shader or picture.
  static MaterialPtr Parse(std::string_view text);
  Material(ShaderPtr shader, std::string name);
  MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const ShaderPtr& GetShader() const { return shader_; }
  // Null is the default shader.
  void SetShader(ShaderPtr shader);

  // An empty slot gives null, or white.
  TexturePtr GetTexture(std::string_view slot) const;
  Color GetColor(std::string_view slot) const;
  void SetTexture(std::string_view slot, TexturePtr texture);
  void SetColor(std::string_view slot, Color color);
  const std::map<std::string, TexturePtr, std::less<>>& Textures() const { return textures_; }
  TexturePtr MainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(TexturePtr texture) { SetTexture(kMainTexture, std::move(texture)); }

 private:
  ShaderPtr shader_;
  std::string name_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::map<std::string, Color, std::less<>> colors_;
};

template <>
struct Codec<MaterialPtr> {
  static void Read(const Json& json, MaterialPtr& value, const ReadContext&);
};

}  // namespace tidemates

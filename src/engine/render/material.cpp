/*
 * Builds materials from a shader's name or from template text and keeps their slot values. Setters
 * report a scene change only when a value really differs, so setting the same value again costs no
 * redraw on their account. Parse goes through Create and the setters, and the codec goes through
 * Parse.
 */
#include "engine/render/material.h"

#include <fmt/format.h>

#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"

namespace tidemates {

MaterialPtr Material::Create(std::string_view shader_name, std::string name) {
  ShaderPtr shader = Shader::Find(shader_name);
  if (!shader) throw DataError(fmt::format("there is no shader \"{}\"", shader_name));
  if (name.empty()) name = shader->Name();
  return std::make_shared<Material>(std::move(shader), std::move(name));
}

MaterialPtr Material::Parse(std::string_view text) {
  const std::vector<std::string> parts = Split(text, ';', EmptyParts::Drop);
  if (parts.empty()) return nullptr;
  MaterialPtr material = Create(Trim(parts.front()));
  // Each remaining part must have exactly one equals sign, so a value cannot contain one itself.
  for (const std::string& part : std::span(parts).subspan(1)) {
    const std::vector<std::string> sides = Split(part, '=');
    if (sides.size() != 2) throw DataError(fmt::format("\"{}\" is not slot=value", part));
    const std::string value = Trim(sides[1]);
    // A colour is tried first, so a picture whose path reads as a colour cannot be named here.
    if (const std::optional<Color> color = Color::Parse(value)) {
      material->SetColor(Trim(sides[0]), *color);
    } else {
      material->SetTexture(Trim(sides[0]), Texture::Load(Resources::Require(value, ResourceKind::Picture)));
    }
  }
  return material;
}

// Null becomes the default shader here and in SetShader, so users of GetShader can dereference it
// without a check.
Material::Material(ShaderPtr shader, std::string name)
    : shader_(shader ? std::move(shader) : ShaderPtr(Shader::Default())), name_(std::move(name)) {}

void Material::SetShader(ShaderPtr shader) {
  if (!shader) shader = Shader::Default();
  // The new shader is copied in, not moved, because it is still needed for the comparison with the
  // old one.
  if (std::exchange(shader_, shader) != shader) MarkSceneChanged();
}

TexturePtr Material::GetTexture(std::string_view slot) const {
  const auto found = textures_.find(slot);
  return found == textures_.end() ? nullptr : found->second;
}

Color Material::GetColor(std::string_view slot) const {
  const auto found = colors_.find(slot);
  return found == colors_.end() ? Color::White() : found->second;
}

void Material::SetTexture(std::string_view slot, TexturePtr texture) {
  // Setting null keeps the slot with a null texture, so whoever walks Textures() must expect
  // nulls.
  if (std::exchange(textures_[std::string(slot)], texture) != texture) MarkSceneChanged();
}

void Material::SetColor(std::string_view slot, Color color) {
  if (std::exchange(colors_[std::string(slot)], color) != color) MarkSceneChanged();
}

void Codec<MaterialPtr>::Read(const Json& json, MaterialPtr& value, const ReadContext&) {
  // If parsing throws, the old value stays; an empty text replaces it with null.
  value = Material::Parse(codec::ReadText(json));
}

}  // namespace tidemates

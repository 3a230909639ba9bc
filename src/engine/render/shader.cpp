/*
 * Keeps the list of shaders known by name, built with three entries on first use and only ever
 * appended to. Register returns the shader that already has the name, in any letter case, and then
 * ignores the new source and blend.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <vector>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.3.
constexpr const char* kGreyscaleSource = R"(
vec4 Shade(vec4 texel, vec2 uv) { return vec4(vec3(dot(texel.rgb, vec3(0.3, 0.59, 0.11))), texel.a); })";

std::vector<ShaderPtr>& Shaders() {
  static std::vector<ShaderPtr> shaders = {
      std::make_shared<Shader>("UI/Default", Shader::kPlainSource, Shader::Blend::Normal),
      std::make_shared<Shader>("UI/Additive", Shader::kPlainSource, Shader::Blend::Add),
      std::make_shared<Shader>("UI/Greyscale", kGreyscaleSource, Shader::Blend::Normal),
  };
  return shaders;
}

}  // namespace

ShaderPtr Shader::Register(std::string name, std::string source, Blend blend) {
  if (ShaderPtr taken = Find(name)) return taken;
  return Shaders().emplace_back(std::make_shared<Shader>(std::move(name), std::move(source), blend));
}

ShaderPtr Shader::Find(std::string_view name) {
  const auto found =
      std::ranges::find_if(Shaders(), [&](const ShaderPtr& shader) { return EqualsIgnoreCase(shader->Name(), name); });
  return found == Shaders().end() ? nullptr : *found;
}

const ShaderPtr& Shader::Default() {
  // A copy of the pointer, as a reference into the vector would dangle once Register makes it
  // grow. The default must stay first in the list.
  static const ShaderPtr shader = Shaders().front();
  return shader;
}

}  // namespace tidemates

// A named way of colouring pixels, which a Material chooses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tidemates {

// `source` is GLSL ES 3.0 that defines `vec4 Shade(vec4 texel, vec2 uv)`. It is handed the main texture's colour and
// returns the pixel; both have their colour multiplied by alpha, as has all it samples. `uv` is (0, 0) at a texture's
// top left. Its `uniform sampler2D` and `uniform vec4` declarations are filled from the material's slots of the same
// name: an empty texture slot reads transparent, an empty colour slot white, and colours are not premultiplied. The
// graphic's colour, group alpha and masks are applied afterwards.
//
//   const auto kGrey = Shader::Register("UI/Grey", "vec4 Shade(vec4 texel, vec2 uv) { return texel.ggga; }");
class Shader {
 public:
  enum class Blend { Normal, Add };

  // Built in: "UI/Default", "UI/Additive" and "UI/Greyscale". A name that is taken keeps its first shader.
  static std::shared_ptr<const Shader> Register(std::string name, std::string source, Blend blend = Blend::Normal);
  // Ignores case; null for an unknown name.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  static const std::shared_ptr<const Shader>& Default();

  // The source of a shader that shows its main texture as it is.
  static constexpr const char* kPlainSource = "vec4 Shade(vec4 texel, vec2 uv) { return texel; }";

  Shader(std::string name, std::string source, Blend blend)
      : name_(std::move(name)), source_(std::move(source)), blend_(blend) {}

  const std::string& Name() const { return name_; }
  const std::string& Source() const { return source_; }
  Blend BlendMode() const { return blend_; }

 private:
  std::string name_;
  std::string source_;
  Blend blend_;
};

using ShaderPtr = std::shared_ptr<const Shader>;

}  // namespace tidemates

// The shaders that the build carries, by lower-case name, for binding the materials of downloaded content to them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace tidemates {

class CoreShader : public Component {
 public:
  static void Describe(Schema<CoreShader>& schema);

  void Init();
  ShaderPtr GetShader(std::string_view key) const;

  // Binds to the registered shader of the same name. False only when there is nothing to look up, or before `Init`.
  bool FixShader(const MaterialPtr& material) const;
  bool FixShader(const Ref<SceneObject>& root) const;
  // `shader_key` is in lower case.
  bool ReplaceShader(const MaterialPtr& material, std::string_view shader_key) const;
  bool ReplaceShader(const Ref<SceneObject>& root, std::string_view shader_key) const;

 private:
  ShaderPtr Find(std::string_view key) const;

  std::vector<std::string> commonShaderList_;
  std::map<std::string, ShaderPtr, std::less<>> shaderDictionary_;
  bool initialized_ = false;
};

}  // namespace tidemates

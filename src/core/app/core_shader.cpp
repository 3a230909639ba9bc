/*
 * Keeps a table of shaders by lower-case name and uses it to give materials the listed shader.
 * Init fills the table from the serialized names and must run first: until then the material
 * functions change nothing. The versions that take a scene object gather the materials below it
 * and pass them on one by one.
 */
#include "core/app/core_shader.h"

#include "engine/base/strings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mesh_renderer.h"

namespace tidemates {
namespace {

// Includes inactive objects. A material that several objects share is listed once for each, and
// null entries are left for the per-material functions to skip.
std::vector<MaterialPtr> MaterialsBelow(const Ref<SceneObject>& root) {
  std::vector<MaterialPtr> materials;
  for (const Ref<Graphic>& graphic : root->GetComponentsInChildren<Graphic>(Inactive::Include)) {
    materials.push_back(graphic->GetMaterial());
  }
  for (const Ref<MeshRenderer>& mesh : root->GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
    std::ranges::copy(mesh->Materials(), std::back_inserter(materials));
  }
  return materials;
}

}  // namespace

REGISTER_COMPONENT(CoreShader);

void CoreShader::Describe(Schema<CoreShader>& schema) {
  schema.Field("commonShaderList", &CoreShader::commonShaderList_);
}

void CoreShader::Init() {
  // Lets Init run again without keeping old entries.
  shaderDictionary_.clear();
  for (const std::string& name : commonShaderList_) {
    if (ShaderPtr shader = Shader::Find(name)) {
      // Of two names that differ only in case, the first keeps its place.
      shaderDictionary_.try_emplace(ToLower(name), std::move(shader));
    } else {
      Log::Error("Not found shader:{}", name);
    }
  }
  initialized_ = true;
}

ShaderPtr CoreShader::Find(std::string_view key) const {
  // Stored keys are in lower case, so the key must arrive in lower case too.
  const auto found = shaderDictionary_.find(key);
  return found != shaderDictionary_.end() ? found->second : nullptr;
}

ShaderPtr CoreShader::GetShader(std::string_view key) const {
  ShaderPtr shader = Find(ToLower(key));
  // Before Init a miss is expected and is not logged.
  if (!shader && initialized_) Log::Info("Not found shader:{}", key);
  return shader;
}

bool CoreShader::FixShader(const MaterialPtr& material) const {
  if (!initialized_ || !material || !material->GetShader() || material->GetShader()->Name().empty()) return false;
  // Looks up the material's own shader name and swaps in the table's shader of that name. Without
  // a match the material keeps what it has.
  if (ShaderPtr shader = Find(ToLower(material->GetShader()->Name()))) {
    material->SetShader(std::move(shader));
  } else {
    Log::Info("Not found shader for material: {}", material->Name());
  }
  // True means that the material could be examined, not that its shader changed.
  return true;
}

bool CoreShader::FixShader(const Ref<SceneObject>& root) const {
  for (const MaterialPtr& material : MaterialsBelow(root)) FixShader(material);
  // The single results are not collected, so this is true even when no material was changed.
  return true;
}

bool CoreShader::ReplaceShader(const MaterialPtr& material, std::string_view shader_key) const {
  if (!initialized_ || !material) return false;
  if (ShaderPtr shader = Find(shader_key)) {
    material->SetShader(std::move(shader));
  } else {
    Log::Warning("Not found shader for material replace: {}", material->Name());
  }
  return true;
}

bool CoreShader::ReplaceShader(const Ref<SceneObject>& root, std::string_view shader_key) const {
  for (const MaterialPtr& material : MaterialsBelow(root)) ReplaceShader(material, shader_key);
  return true;
}

}  // namespace tidemates

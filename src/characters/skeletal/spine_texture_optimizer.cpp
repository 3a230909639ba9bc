/*
 * Gives each material of a skeleton its own page texture, loaded by name when it is first asked
 * for. TexturePages keeps the pages by material name, and TextureCached loads one and remembers
 * whether it is in use. For a SkeletonAnimation, each material update marks the pages in use and
 * then drops the textures of the rest; for a SkeletonGraphic, pages are added as the callback asks
 * for them. Path and atlas base must be set before the first page is made, since a page works out
 * its resource name once.
 */
#include "characters/skeletal/spine_texture_optimizer.h"

#include "core/app/app.h"
#include "core/app/core_shader.h"
#include "engine/base/strings.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr char kSkeletonShader[] = "spine/skeleton";

// With the base "Avatar_", "Avatar_Material" is the page "Avatar" and "Avatar_Avatar2 (Instance)" the page "Avatar2".
std::string PageName(std::string_view material_name, std::string_view base) {
  constexpr std::string_view kInstance = " (Instance)";
  std::string name(material_name);
  // One character less than the base, to lose its underscore: "Avatar_" has 7, so the first 6 of
  // the name remain and the next test no longer matches.
  if (!base.empty() && name.starts_with(std::string(base) + "Material")) name.resize(base.size() - 1);
  if (name.starts_with(base)) name = Trim(name.substr(base.size()));
  if (name.ends_with(kInstance)) name = Trim(name.substr(0, name.size() - kInstance.size()));
  return name;
}

}  // namespace

REGISTER_COMPONENT(SpineTextureOptimizer);
REGISTER_COMPONENT(SpineTextureOptimizerMG);
REGISTER_COMPONENT(SpineFixShader);

TextureCached::TextureCached(std::string_view material_name, std::string_view textures_path,
                             std::string_view atlas_base_name)
    : textureName(fmt::format("{}/{}", textures_path, PageName(material_name, atlas_base_name))) {
  Reuse();
}

void TextureCached::Reuse() {
  referenced = true;
  // The black texture below is stored here too, so a missing picture is not looked for again until
  // the page has been unloaded.
  if (!textureData) textureData = ResourcesEx::Load<TexturePtr>(textureName);
  if (textureData) return;
  Log::Warning(" ! Unable to load Texture from Material [{}] Texture [{}] Path [{}]", Split(textureName, '/').back(),
               textureName, textureName);
  textureData = Texture::Black();
}

void TexturePages::NameAfter(SkeletonView& view) {
  const Skeleton* skeleton = view.GetSkeleton();
  if (skeleton == nullptr) return;
  atlasBaseName = skeleton->Data().Atlas().name;
  // "Avatar_Atlas" becomes "Avatar_". The underscore stays because PageName counts on it.
  if (atlasBaseName.ends_with("_Atlas")) atlasBaseName.resize(atlasBaseName.size() - std::string_view("Atlas").size());
}

// Path and atlas base matter only when the material is new; for a known one the existing page is
// revived by Reuse.
const TexturePtr& TexturePages::Use(const std::string& material_name) {
  TextureCached& page =
      loadedTextures.try_emplace(material_name, material_name, texturePath, atlasBaseName).first->second;
  page.Reuse();
  return page.textureData;
}

void SpineTextureOptimizer::Init(const Ref<SkeletonAnimation>& animation, std::string texture_path) {
  sAnim_ = animation;
  // Pages left from an earlier call would keep names built from the old path.
  pages_ = {};
  pages_.texturePath = std::move(texture_path);
  pages_.NameAfter(*animation);
  animation->OnMeshAndMaterialsUpdated.Subscribe(this, &SpineTextureOptimizer::OnMeshAndMaterialsUpdated);
}

void SpineTextureOptimizer::OnMaterialUpdated(const std::optional<std::vector<MaterialPtr>>& materials) try {
  if (!materials) {
    Log::Warning("INVALID MATERIALS (SpineTextureOptimizer)");
    return;
  }
  // Use sets the marks again, and the last loop drops what is still unmarked, so new pages are in
  // place before old ones go. An exception on the way skips the unloading.
  for (auto& [name, page] : pages_.loadedTextures) page.referenced = false;
  for (const MaterialPtr& material : *materials) {
    if (!material) continue;
    material->SetMainTexture(pages_.Use(material->Name()));
    if (const auto shaders = App::GetShaders()) shaders->ReplaceShader(material, kSkeletonShader);
  }
  for (auto& [name, page] : pages_.loadedTextures) {
    if (page.referenced || !page.textureData) continue;
    if (Constants::VERBOSE()) Log::Info(" - Unload Texture <{}>", page.textureName);
    // The entry keeps its name, so a later Use only has to load the texture.
    page.textureData = nullptr;
  }
} catch (const std::exception& error) {
  Log::Warning("Exception Optimizing textures:{}", error.what());
}

void SpineTextureOptimizer::OnDestroyed() {
  if (sAnim_) sAnim_->OnMeshAndMaterialsUpdated.Unsubscribe(this);
  pages_.loadedTextures.clear();
}

void SpineTextureOptimizerMG::Describe(Schema<SpineTextureOptimizerMG>& schema) {
  schema.Field("spineMG", &SpineTextureOptimizerMG::spineMG_);
  schema.Field("texturePath", &SpineTextureOptimizerMG::pages_, &TexturePages::texturePath);
}

void SpineTextureOptimizerMG::Init() {
  initialized_ = true;
  // Only the pages go: texturePath comes in through Describe and has to survive this.
  pages_.loadedTextures.clear();
  if (spineMG_) pages_.NameAfter(*spineMG_);
  if (Constants::VERBOSE()) {
    Log::Info(" + Spine Texture Optimizer MultiGraphic attached to <{}>, AtlasBase: <{}> TexturePath: <{}>",
              Object()->Name(), pages_.atlasBaseName, pages_.texturePath);
  }
}

void SpineTextureOptimizerMG::OnTextureUpdate(Material& renderer, const MaterialPtr& material,
                                              const MaterialPtr& sub_material) {
  if (!sub_material) return;
  if (!initialized_) Init();
  if (material) renderer.SetShader(material->GetShader());
  renderer.SetMainTexture(pages_.Use(sub_material->Name()));
}

void UseSkeletonShader(const Ref<SceneObject>& root) {
  if (const auto shaders = App::GetShaders()) shaders->ReplaceShader(root, kSkeletonShader);
}

}  // namespace tidemates

// Keeps in memory only those pages of a skeleton's atlas that are being drawn. Each page is a picture of its own in the
// avatar's texture folder, named after its material.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_view.h"

namespace tidemates {

// One page. A missing picture is logged and drawn black.
struct TextureCached {
  TextureCached(std::string_view material_name, std::string_view textures_path, std::string_view atlas_base_name);

  // Marks it as used, and loads it again if it was unloaded.
  void Reuse();

  bool referenced = true;
  std::string textureName;  // a resource path
  TexturePtr textureData;   // null while unloaded
};

// The pages of one atlas that have been asked for, loaded or not.
struct TexturePages {
  void NameAfter(SkeletonView& view);
  const TexturePtr& Use(const std::string& material_name);

  std::string texturePath;
  std::string atlasBaseName;
  std::map<std::string, TextureCached> loadedTextures;  // by material name
};

class SpineTextureOptimizer final : public Component {
 public:
  void Init(const Ref<SkeletonAnimation>& animation, std::string texture_path);
  const TexturePages& Pages() const { return pages_; }

  void OnMeshAndMaterialsUpdated(SkeletonAnimation& renderer) { OnMaterialUpdated(renderer.ZK_GetMaterials()); }
  // Loads the pages of these materials and unloads all others.
  void OnMaterialUpdated(const std::optional<std::vector<MaterialPtr>>& materials);

 private:
  void OnDestroyed() override;

  Ref<SkeletonAnimation> sAnim_;
  TexturePages pages_;
};

// The same for a skeleton drawn as UI. Its pages stay until it is destroyed.
class SpineTextureOptimizerMG final : public SkeletonTextureCallback {
 public:
  static void Describe(Schema<SpineTextureOptimizerMG>& schema);

  void Init();
  void OnTextureUpdate(Material& renderer, const MaterialPtr& material, const MaterialPtr& sub_material) override;

 private:
  Ref<SkeletonGraphic> spineMG_;
  TexturePages pages_;
  bool initialized_ = false;
};

// Binds all that is drawn below `root` to the game's skeleton shader.
void UseSkeletonShader(const Ref<SceneObject>& root);

class SpineFixShader final : public Component {
 private:
  void OnStarted() override { UseSkeletonShader(Object()); }
};

}  // namespace tidemates

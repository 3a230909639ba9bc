// The components that show a skeleton and play its animations, with its root bone at the object's pivot.
//
//   <SkeletonGraphic skeleton="Chest/Chest" animation="idle" loop="true"/>
#pragma once

#include <optional>

#include "engine/anim/skeletal_view.h"
#include "engine/skeleton/animation_state.h"
#include "engine/ui/mesh_renderer.h"

namespace tidemates {

class SkeletonView : public MeshRenderer, public SkeletalView {
 public:
  static void Describe(Schema<SkeletonView>& schema);

  // Builds the skeleton unless that is done; creation does it by itself. Faulty data is logged and builds nothing.
  void InitializeView() override;
  // Both are null until the skeleton is built.
  Skeleton* GetSkeleton() { return skeleton_ ? &*skeleton_ : nullptr; }
  AnimationState* State() { return state_ ? &*state_ : nullptr; }

  // Moves the tracks on and poses the skeleton. Each frame does it by itself.
  void Advance(float seconds);
  // Brings the mesh up to the skeleton, as the end of each frame does.
  void UpdateMesh();

  void ClearTrack(int track) override;
  void PlayOnce(int track, std::string_view animation, float speed) override;
  void ShowPose() override;

 protected:
  // Gives a texture to the page materials that the new mesh uses.
  virtual void OnMeshUpdated() = 0;
  // Loads the atlas's own picture for each used page that has none, and lets go of the pages that are not used.
  void SettlePages();

 private:
  void OnCreated() override { InitializeView(); }
  void Update() override;
  void LateUpdate() override { UpdateMesh(); }

  std::string path_;
  std::string skin_;
  std::string animation_;
  bool loop_ = false;
  float time_scale_ = 1;
  float default_mix_ = 0.2f;

  std::optional<Skeleton> skeleton_;
  std::optional<AnimationState> state_;
  std::vector<MaterialPtr> page_materials_;
  int drawn_revision_ = -1;
};

// A skeleton as a mesh with one named material a page.
class SkeletonAnimation final : public SkeletonView {
 public:
  // The materials that the present mesh uses; none when it is empty.
  std::optional<std::vector<MaterialPtr>> ZK_GetMaterials() const;

  // A handler may give those materials their textures.
  Event<SkeletonAnimation&> OnMeshAndMaterialsUpdated;

 private:
  void OnMeshUpdated() override;
};

// Chooses the textures of a `SkeletonGraphic`.
class SkeletonTextureCallback : public Component {
 public:
  // `renderer` is the material that the page is drawn with, and is to get the texture; `material` is the graphic's own,
  // which may be null; `sub_material` is the atlas page's.
  virtual void OnTextureUpdate(Material& renderer, const MaterialPtr& material, const MaterialPtr& sub_material) = 0;
};

// A skeleton as a piece of UI, drawn with the graphic's material.
class SkeletonGraphic final : public SkeletonView {
 public:
  static void Describe(Schema<SkeletonGraphic>& schema);

 private:
  void OnMeshUpdated() override;

  Ref<SkeletonTextureCallback> texture_callback_;
};

}  // namespace tidemates

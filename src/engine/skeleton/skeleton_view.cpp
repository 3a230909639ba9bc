/*
 * Ties a skeleton and its animation state to a component. `InitializeView` builds both, or neither
 * when the data is faulty, so the other methods check for them first. Each frame `Update` advances
 * the tracks and poses the skeleton, and `LateUpdate` rebuilds the mesh if the skeleton's revision
 * has moved. The subclass then has its say about the page materials, and `SettlePages` fills in or
 * drops their textures.
 */
#include "engine/skeleton/skeleton_view.h"

#include <algorithm>

namespace tidemates {
namespace {

const ShaderPtr kSkeletonShader = Shader::Register("Spine/Skeleton", Shader::kPlainSource);

}  // namespace

REGISTER_COMPONENT(SkeletonAnimation);
REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonView::Describe(Schema<SkeletonView>& schema) {
  schema.Base<MeshRenderer>();
  schema.Field("skeleton", &SkeletonView::path_).Required();
  schema.Field("skin", &SkeletonView::skin_);
  schema.Field("animation", &SkeletonView::animation_);
  schema.Field("loop", &SkeletonView::loop_);
  schema.Field("timeScale", &SkeletonView::time_scale_);
  schema.Field("defaultMix", &SkeletonView::default_mix_);
}

void SkeletonView::InitializeView() {
  if (skeleton_) return;
  SkeletonDataPtr data;
  try {
    data = SkeletonData::Load(path_);
  } catch (const DataError& error) {
    Log::Error("The skeleton '{}' cannot be read: {}", path_, error.what());
    return;
  }
  skeleton_.emplace(data);
  state_.emplace(data, default_mix_);
  for (const SkeletonAtlas::Page& page : data->Atlas().pages) {
    // One for each page in the atlas's order, because `BuildMesh` and `SettlePages` find them by
    // page index.
    page_materials_.push_back(std::make_shared<Material>(kSkeletonShader, page.material));
  }
  // When the skin is not found, the skeleton keeps the one that its constructor gave it.
  if (const SkeletonSkin* skin = data->FindSkin(skin_)) skeleton_->SetSkin(*skin);
  if (!animation_.empty() && state_->SetAnimation(0, animation_, loop_) == nullptr) {
    Log::Warning("The skeleton '{}' has no animation '{}'", path_, animation_);
  }
}

void SkeletonView::Update() { Advance(static_cast<float>(Time::Delta().count()) * time_scale_); }

void SkeletonView::Advance(float seconds) {
  if (!skeleton_) return;
  skeleton_->SetTime(skeleton_->Time() + seconds);
  // The tracks move first, so that the pose shows the new time. `seconds` is already scaled by
  // `time_scale_` when it comes from `Update`; an entry's own `timeScale` is applied on top.
  state_->Update(seconds);
  state_->Apply(*skeleton_);
}

void SkeletonView::UpdateMesh() {
  if (!skeleton_ || drawn_revision_ == skeleton_->Revision()) return;
  // Noted before `OnMeshUpdated`, so a handler that changes the skeleton gets another rebuild at
  // the next call. It starts at -1 and revisions at 0, so the first call builds the mesh.
  drawn_revision_ = skeleton_->Revision();
  Mesh& mesh = EditMesh();
  mesh.Clear();
  skeleton_->BuildMesh(mesh, page_materials_);
  OnMeshUpdated();
}

void SkeletonView::SettlePages() {
  const std::vector<MaterialPtr> used = Materials();
  for (std::size_t page = 0; page < page_materials_.size(); ++page) {
    const MaterialPtr& material = page_materials_[page];
    if (std::ranges::find(used, material) == used.end()) {
      if (material->MainTexture()) material->SetMainTexture(nullptr);
    } else if (!material->MainTexture()) {
      const TexturePtr picture = Texture::Load(skeleton_->Data().Atlas().pages[page].picture);
      // When no picture comes back, `Texture::Clear()` fills the place, so the load is not tried
      // again at each new mesh.
      material->SetMainTexture(picture ? picture : Texture::Clear());
    }
  }
}

void SkeletonView::ClearTrack(int track) {
  if (state_) state_->ClearTrack(track);
}

void SkeletonView::PlayOnce(int track, std::string_view animation, float speed) {
  if (TrackEntry* entry = state_ ? state_->SetAnimation(track, animation, false) : nullptr) {
    entry->timeScale = speed;
  } else {
    Log::Warning("The skeleton '{}' has no animation '{}'", path_, animation);
  }
}

void SkeletonView::ShowPose() {
  // Zero seconds leave the clocks where they are, but still pose the skeleton.
  Advance(0);
  UpdateMesh();
}

std::optional<std::vector<MaterialPtr>> SkeletonAnimation::ZK_GetMaterials() const {
  std::vector<MaterialPtr> materials = Materials();
  if (materials.empty()) return std::nullopt;
  return materials;
}

void SkeletonAnimation::OnMeshUpdated() {
  // Handlers go first: `SettlePages` loads a picture only for a used page that has no texture by
  // then.
  OnMeshAndMaterialsUpdated.Raise(*this);
  SettlePages();
}

void SkeletonGraphic::Describe(Schema<SkeletonGraphic>& schema) {
  schema.Base<SkeletonView>();
  schema.Field("textureCallback", &SkeletonGraphic::texture_callback_);
}

void SkeletonGraphic::OnMeshUpdated() {
  for (const MaterialPtr& page : Materials()) {
    // Done before the callback, which thus gets a page that already has the graphic's shader.
    if (GetMaterial()) page->SetShader(GetMaterial()->GetShader());
    if (texture_callback_) texture_callback_->OnTextureUpdate(*page, GetMaterial(), page);
  }
  SettlePages();
}

}  // namespace tidemates

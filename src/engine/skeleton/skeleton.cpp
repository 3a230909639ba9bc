/*
 * Holds a figure's skin and pose and turns them into a mesh. The pose names an attachment for each
 * slot and the skin has the picture for that name, so a change of either can change the mesh. Both
 * setters therefore raise `revision_`, by which a view knows when to rebuild.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>

namespace tidemates {

SkeletonPose SkeletonPose::Setup(const SkeletonData& data) {
  SkeletonPose pose;
  for (const SkeletonData::Bone& bone : data.Bones()) pose.bones.push_back(bone.setup);
  for (const SkeletonData::Slot& slot : data.Slots()) pose.slots.push_back(slot.attachment);
  return pose;
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)), pose_(SkeletonPose::Setup(*data_)) {
  if (const SkeletonSkin* skin = data_->FindSkin("default")) skin_ = *skin;
}

void Skeleton::SetSkin(SkeletonSkin skin) {
  skin_ = std::move(skin);
  ++revision_;
}

void Skeleton::SetPose(SkeletonPose pose) {
  // `AnimationState::Apply` hands over a full pose each time, so without this a figure that stands
  // still would get a new mesh every frame.
  if (pose == pose_) return;
  pose_ = std::move(pose);
  ++revision_;
}

void Skeleton::SetSlotsToSetupPose() { SetPose({pose_.bones, SkeletonPose::Setup(*data_).slots}); }

const Attachment* Skeleton::ShownIn(std::string_view slot_name) const {
  const auto& slots = data_->Slots();
  const auto slot = std::ranges::find(slots, slot_name, &SkeletonData::Slot::name);
  return slot != slots.end() ? Shown(static_cast<int>(slot - slots.begin())) : nullptr;
}

void Skeleton::BuildMesh(Mesh& mesh, std::span<const MaterialPtr> page_materials) const {
  std::vector<Affine> to_root;
  for (const SkeletonData::Bone& bone : data_->Bones()) {
    // `to_root` grows along with the loop, so its size is the index of the present bone, and a
    // parent, coming earlier, already has its transform there.
    const BonePose& pose = pose_.bones[to_root.size()];
    const Affine local = Affine::From(pose.position, pose.rotation, pose.scale);
    to_root.push_back(bone.parent < 0 ? local : to_root[bone.parent] * local);
  }
  for (int slot = 0; std::cmp_less(slot, pose_.slots.size()); ++slot) {
    const Attachment* attachment = Shown(slot);
    if (attachment == nullptr) continue;
    const Affine& bone = to_root[data_->Slots()[slot].bone];
    mesh.Use(nullptr, page_materials[attachment->page]);
    for (Vertex& vertex : mesh.AddRect(attachment->rect, ToRgba(Color::White()), attachment->uv)) {
      vertex.position = bone.Point(vertex.position);
    }
  }
}

}  // namespace tidemates

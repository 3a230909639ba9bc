// One figure made from a `SkeletonData`: the skin that it wears and the pose that it stands in.
#pragma once

#include <span>

#include "engine/skeleton/skeleton_data.h"

namespace tidemates {

struct SkeletonPose {
  static SkeletonPose Setup(const SkeletonData& data);

  std::vector<BonePose> bones;
  // The attachment name that each slot asks for.
  std::vector<std::string> slots;

  bool operator==(const SkeletonPose&) const = default;
};

class Skeleton {
 public:
  // It wears the skin "default", if there is one.
  explicit Skeleton(SkeletonDataPtr data);

  const SkeletonData& Data() const { return *data_; }
  const SkeletonSkin& GetSkin() const { return skin_; }
  void SetSkin(SkeletonSkin skin);
  const SkeletonPose& Pose() const { return pose_; }
  void SetPose(SkeletonPose pose);
  void SetSlotsToSetupPose();

  // Seconds that it has been advanced by. The tracks keep their own.
  float Time() const { return time_; }
  void SetTime(float time) { time_ = time; }

  // Null when the slot shows nothing, or there is no such slot.
  const Attachment* ShownIn(std::string_view slot_name) const;
  // Rises whenever `BuildMesh` would come out differently.
  int Revision() const { return revision_; }
  // Takes one material for each page of the atlas.
  void BuildMesh(Mesh& mesh, std::span<const MaterialPtr> page_materials) const;

 private:
  const Attachment* Shown(int slot) const { return skin_.GetAttachment(slot, pose_.slots[slot]); }

  SkeletonDataPtr data_;
  SkeletonSkin skin_;
  SkeletonPose pose_;
  float time_ = 0;
  int revision_ = 0;
};

}  // namespace tidemates

// What a skeleton is made of: bones, slots, skins, animations and the atlas of its pictures. It is read once from the
// JSON that docs/avatars.md describes, and shared by all that show it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/codec.h"
#include "engine/render/mesh.h"

namespace tidemates {

struct SkeletonAtlas {
  struct Page {
    std::string material;  // the name of the material that draws it
    std::string picture;   // a resource path
  };

  std::string name;
  std::vector<Page> pages;
};

// Relative to the parent bone; degrees, anticlockwise.
struct BonePose {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};

  bool operator==(const BonePose&) const = default;
};

// A picture of the atlas, placed on its slot's bone.
struct Attachment {
  int page = 0;
  UvRect uv;
  Rect rect;
};

// The pictures that slots show, by the name that each slot asks for.
class SkeletonSkin {
 public:
  explicit SkeletonSkin(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetAttachment(int slot, std::string name, const Attachment& attachment);
  // Null when there is none.
  const Attachment* GetAttachment(int slot, const std::string& name) const;
  // Where both have an attachment, `other` wins.
  void AddSkin(const SkeletonSkin& other);

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, Attachment> attachments_;
};

// Keys are in the order of their times, in seconds.
struct SkeletonClip {
  template <class Value>
  struct Key {
    float time = 0;
    Value value{};
  };
  // Relative to the setup pose, and linear between keys.
  struct BoneKeys {
    int bone = 0;
    std::vector<Key<Vec2>> translate;
    std::vector<Key<float>> rotate;
    std::vector<Key<Vec2>> scale;
  };
  // Each attachment name holds until the next.
  struct SlotKeys {
    int slot = 0;
    std::vector<Key<std::string>> names;
  };

  std::string name;
  float duration = 0;
  std::vector<BoneKeys> bones;
  std::vector<SlotKeys> slots;
};

class SkeletonData;
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

class SkeletonData {
 public:
  struct Bone {
    std::string name;
    int parent = -1;  // comes before its children
    BonePose setup;
  };
  struct Slot {
    std::string name;
    int bone = 0;
    std::string attachment;  // of the setup pose
  };

  // Kept for the run; it holds no textures. Throws `DataError`.
  static SkeletonDataPtr Load(std::string_view path);
  // Throws `DataError`.
  SkeletonData(const Json& skeleton, const Json& atlas);

  const SkeletonAtlas& Atlas() const { return atlas_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  // From back to front.
  const std::vector<Slot>& Slots() const { return slots_; }

  // Null when there is none.
  const SkeletonSkin* FindSkin(std::string_view name, Case letter_case = Case::Exact) const;
  const SkeletonClip* FindAnimation(std::string_view name) const;

 private:
  void ReadSkins(const Json& skins, const Json& atlas);
  void ReadAnimation(const std::string& name, const Json& animation);

  SkeletonAtlas atlas_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::map<std::string, SkeletonSkin, std::less<>> skins_;
  std::map<std::string, SkeletonClip, std::less<>> animations_;
};

}  // namespace tidemates

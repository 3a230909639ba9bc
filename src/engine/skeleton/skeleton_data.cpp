/*
 * Reads a skeleton and its atlas from JSON into lists that refer to each other by index. `Load`
 * parses a file once and shares the result. The constructor reads bones, slots, skins and
 * animations in that order, since the later ones look up names in the earlier lists. An unknown
 * name or keys out of order throw `DataError`, so a finished object has only valid indices, which
 * posing and drawing use unchecked.
 */
#include "engine/skeleton/skeleton_data.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Gives `fallback` where no number can be read, so a field may be left out of the JSON.
float Number(const Json& object, std::string_view key, float fallback = 0) {
  return static_cast<float>(AsNumber(Member(object, key)).value_or(fallback));
}

std::string Text(const Json& object, std::string_view key) { return AsText(Member(object, key)).value_or(""); }

Vec2 Point(const Json& object, float fallback = 0) {
  return {Number(object, "x", fallback), Number(object, "y", fallback)};
}

Vec2 Extent(const Json& object) { return {Number(object, "width"), Number(object, "height")}; }

template <class Named>
int IndexOf(const std::vector<Named>& list, std::string_view name, std::string_view kind) {
  // Of several with one name, the first is taken.
  const auto found = std::ranges::find(list, name, &Named::name);
  if (found == list.end()) throw DataError(fmt::format("The skeleton has no {} '{}'", kind, name));
  return static_cast<int>(found - list.begin());
}

Attachment ReadAttachment(const Json& attachment, const Json& atlas) {
  const std::string name = Text(attachment, "region");
  const Json& region = Member(Member(atlas, "regions"), name);
  const Json& pages = Member(atlas, "pages");
  // A region without a page number becomes page -1, and so ends in the same error as a page out of
  // range.
  const std::int64_t page = AsInteger(Member(region, "page")).value_or(-1);
  if (!pages.is_array() || page < 0 || std::cmp_greater_equal(page, pages.size())) {
    throw DataError(fmt::format("The atlas has no region '{}'", name));
  }
  // At least 1, so that the UVs are never divided by zero. A region of 32x32 at (64, 0) on a page
  // of 128x128 has UVs from (0.5, 0) to (0.75, 0.25).
  const Vec2 page_size = glm::max(Extent(pages[static_cast<std::size_t>(page)]), Vec2(1));
  const Vec2 size = Extent(region);
  // The attachment's point is the centre of its rectangle: at x = 10 and 32 wide, it runs from -6
  // to 26.
  return {.page = static_cast<int>(page),
          .uv = {Point(region) / page_size, (Point(region) + size) / page_size},
          .rect = {Point(attachment) - size / 2.0f, Point(attachment) + size / 2.0f}};
}

template <class Read>
auto ReadKeys(const Json& list, Read read) {
  using Key = SkeletonClip::Key<decltype(read(list))>;
  std::vector<Key> keys;
  for (const Json& key : list) keys.push_back({Number(key, "time"), read(key)});
  // `KeyAfter` does a binary search, which needs sorted keys. Equal times are let through, and
  // make the value jump.
  if (!std::ranges::is_sorted(keys, {}, &Key::time)) throw DataError("An animation's keys are out of order");
  return keys;
}

}  // namespace

void SkeletonSkin::SetAttachment(int slot, std::string name, const Attachment& attachment) {
  attachments_[{slot, std::move(name)}] = attachment;
}

const Attachment* SkeletonSkin::GetAttachment(int slot, const std::string& name) const {
  const auto found = attachments_.find({slot, name});
  return found != attachments_.end() ? &found->second : nullptr;
}

void SkeletonSkin::AddSkin(const SkeletonSkin& other) {
  for (const auto& [place, attachment] : other.attachments_) attachments_[place] = attachment;
}

SkeletonDataPtr SkeletonData::Load(std::string_view path) {
  static std::map<std::string, SkeletonDataPtr> loaded;
  const Resource file = Resources::Require(path, ResourceKind::Text);
  // This adds a null entry before anything is parsed. If the parsing throws, the entry stays null,
  // and the next call reads the file again.
  SkeletonDataPtr& data = loaded[file.Identity()];
  if (!data) {
    const Json skeleton = ParseJson(file.Read());
    const Resource atlas = Resources::Require(Text(skeleton, "atlas"), ResourceKind::Text);
    data = std::make_shared<SkeletonData>(skeleton, ParseJson(atlas.Read()));
  }
  return data;
}

SkeletonData::SkeletonData(const Json& skeleton, const Json& atlas) {
  atlas_.name = Text(atlas, "name");
  for (const Json& page : Member(atlas, "pages")) {
    // An attachment's `page` is an index into this list, so it has to keep the order of the JSON.
    atlas_.pages.push_back({Text(page, "material"), Text(page, "picture")});
  }
  for (const Json& bone : Member(skeleton, "bones")) {
    const std::string parent = Text(bone, "parent");
    // Only the bones read so far are searched, so a bone that is listed before its parent throws;
    // `Skeleton::BuildMesh` relies on that order. Just the position is read, which leaves a setup
    // rotation of 0 and a scale of 1.
    bones_.push_back({Text(bone, "name"), parent.empty() ? -1 : IndexOf(bones_, parent, "bone"), {Point(bone)}});
  }
  for (const Json& slot : Member(skeleton, "slots")) {
    slots_.push_back({Text(slot, "name"), IndexOf(bones_, Text(slot, "bone"), "bone"), Text(slot, "attachment")});
  }
  ReadSkins(Member(skeleton, "skins"), atlas);
  for (const auto& [name, animation] : Member(skeleton, "animations").items()) ReadAnimation(name, animation);
}

void SkeletonData::ReadSkins(const Json& skins, const Json& atlas) {
  for (const auto& [skin_name, slots] : skins.items()) {
    SkeletonSkin& skin = skins_.try_emplace(skin_name, skin_name).first->second;
    for (const auto& [slot_name, attachments] : slots.items()) {
      const int slot = IndexOf(slots_, slot_name, "slot");
      for (const auto& [name, attachment] : attachments.items()) {
        skin.SetAttachment(slot, name, ReadAttachment(attachment, atlas));
      }
    }
  }
}

void SkeletonData::ReadAnimation(const std::string& name, const Json& animation) {
  SkeletonClip& clip = animations_[name];
  clip.name = name;
  clip.duration = Number(animation, "duration");
  for (const auto& [bone, keys] : Member(animation, "bones").items()) {
    // A scale multiplies the setup pose, so its missing `x` or `y` reads as 1; translations and
    // angles are added to it, so theirs read as 0.
    clip.bones.push_back({
        .bone = IndexOf(bones_, bone, "bone"),
        .translate = ReadKeys(Member(keys, "translate"), [](const Json& key) { return Point(key); }),
        .rotate = ReadKeys(Member(keys, "rotate"), [](const Json& key) { return Number(key, "angle"); }),
        .scale = ReadKeys(Member(keys, "scale"), [](const Json& key) { return Point(key, 1); }),
    });
  }
  for (const auto& [slot, keys] : Member(animation, "slots").items()) {
    clip.slots.push_back(
        {IndexOf(slots_, slot, "slot"), ReadKeys(keys, [](const Json& key) { return Text(key, "name"); })});
  }
}

const SkeletonSkin* SkeletonData::FindSkin(std::string_view name, Case letter_case) const {
  // An exact match wins over one that differs in case. Among several of the latter, the first in
  // the map's order is taken.
  if (const auto exact = skins_.find(name); exact != skins_.end()) return &exact->second;
  if (letter_case == Case::Exact) return nullptr;
  const auto found = std::ranges::find_if(skins_, [&](const auto& skin) { return EqualsIgnoreCase(skin.first, name); });
  return found != skins_.end() ? &found->second : nullptr;
}

const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
  const auto found = animations_.find(name);
  return found != animations_.end() ? &found->second : nullptr;
}

}  // namespace tidemates

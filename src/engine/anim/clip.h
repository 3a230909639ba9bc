// Motion written as content: key frames for objects, and calls at given times. docs/motion.md describes the format.
//
//   <Clip ease="OutCubic">
//     <Track target="Panel" scale="0: 0.8; 0.3: 1 OutBack" alpha="0: 0; 0.2: 1"/>
//     <Event time="0.3" call="Reveal"/>
//   </Clip>
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ease.h"

namespace tidemates {

struct AnimationClip {
  // The keys of one property of one object.
  struct Channel {
    std::string target;
    std::string property;
    std::vector<KeyText> keys;
    bool optional = false;  // the target may be missing
    std::string source;     // file and line, for errors
  };
  struct Cue {
    Seconds time{};
    std::string call;
    std::string source;
  };

  std::string name;
  Seconds length{};
  float frame_rate = 60;
  bool loop = false;
  std::vector<Channel> channels;
  std::vector<Cue> cues;  // in order of time

  // For an animator: the state that follows this one, and the trigger or truth parameter that leads to it.
  std::string next;
  std::string trigger;
  std::string when;
};

// As a field it is written as a path.
using ClipPtr = std::shared_ptr<const AnimationClip>;

// The clip at `path`, or with "path#Name" one of a `<Clips>` file. Throws `DataError`, for a missing file too.
ClipPtr LoadClip(std::string_view path);
// The same, but a `<Clips>` file gives all of its clips.
std::vector<ClipPtr> LoadClips(std::string_view path);
// `file` names the text in errors, and a clip that has no name of its own.
std::vector<ClipPtr> ParseClips(std::string_view xml, std::string_view file);

// A field of clips, written as paths with commas between them.
struct ClipList {
  std::vector<ClipPtr> clips;

  // Null when there is none.
  ClipPtr Find(std::string_view name) const;
};

template <>
struct Codec<ClipPtr> {
  static void Read(const Json& json, ClipPtr& clip, const ReadContext&);
};

template <>
struct Codec<ClipList> {
  static void Read(const Json& json, ClipList& list, const ReadContext& context);
};

}  // namespace tidemates

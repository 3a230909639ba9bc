/*
 * Turns XML into shared, constant clips and finds them by path. `ClipReader` walks the document
 * once, with `offset_` following the element it is in, so that errors, tracks and events can name
 * their line. `LoadClips` keeps the result for each file, and `LoadClip` and the codecs go through
 * it, so fields that name the same path share one clip object.
 */
#include "engine/anim/clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>

#include "engine/assets/resources.h"

namespace tidemates {
namespace {

class ClipReader {
 public:
  ClipReader(std::string_view xml, std::string_view file) : xml_(xml), file_(file) {}

  std::vector<ClipPtr> Read() {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml_.data(), xml_.size());
    // Until an element is opened, errors point to where the parser stopped.
    offset_ = parsed.offset;
    try {
      if (!parsed) throw DataError(parsed.description());
      const pugi::xml_node root = document.document_element();
      // Any other root is read as a single clip, so a wrong one is reported as "expected <Clip>".
      if (std::string_view(root.name()) != "Clips") return {ReadClip(root)};
      std::vector<ClipPtr> clips;
      for (const pugi::xml_node node : root.children()) clips.push_back(ReadClip(node));
      return clips;
    } catch (const DataError& error) {
      throw DataError(fmt::format("{}: {}", Source(), error.what()));
    }
  }

 private:
  // Reads the attributes of one element, each once, so that those left over can be told.
  class Attributes {
   public:
    explicit Attributes(pugi::xml_node node) : node_(node) {}

    template <class T>
    T Take(const char* name, T value) {
      if (const pugi::xml_attribute attribute = node_.attribute(name)) {
        ReadValue(attribute.value(), value, {.strict = true});
        // `node_` is a handle, so this removes the attribute from the document itself. `ReadTrack`
        // needs that: whatever is left on its node afterwards is a property to animate.
        node_.remove_attribute(attribute);
      }
      return value;
    }
    void ExpectNoMore() const {
      if (const pugi::xml_attribute extra = node_.first_attribute()) {
        throw DataError(fmt::format("<{}> has no attribute \"{}\"", node_.name(), extra.name()));
      }
    }

   private:
    pugi::xml_node node_;
  };

  std::string Source() const {
    return fmt::format("{}:{}", file_, 1 + std::ranges::count(xml_.substr(0, offset_), '\n'));
  }

  Attributes Open(pugi::xml_node node, std::string_view expected) {
    offset_ = node.offset_debug();
    if (node.name() != expected) throw DataError(fmt::format("expected <{}>, found <{}>", expected, node.name()));
    return Attributes(node);
  }

  ClipPtr ReadClip(pugi::xml_node node) {
    Attributes attributes = Open(node, "Clip");
    AnimationClip clip;
    clip.name = attributes.Take("name", Path(file_).stem().string());
    clip.frame_rate = attributes.Take("frameRate", clip.frame_rate);
    clip.loop = attributes.Take("loop", false);
    clip.next = attributes.Take("next", std::string());
    clip.trigger = attributes.Take("trigger", std::string());
    clip.when = attributes.Take("when", std::string());
    const auto length = attributes.Take("length", std::optional<Seconds>());
    const Ease ease = attributes.Take("ease", Ease::Linear);
    // Checked before the children are opened, while `offset_` still points to this element.
    attributes.ExpectNoMore();

    for (const pugi::xml_node child : node.children()) {
      if (std::string_view(child.name()) == "Event") {
        ReadCue(child, clip);
      } else {
        ReadTrack(child, ease, clip);
      }
    }
    // Tracks and events have raised `clip.length` to the latest time among them. A written length
    // replaces that, even when shorter, and a negative one becomes 0. A last key at 0.3 and an
    // event at 0.5 give 0.5, but length="0.4" gives 0.4.
    clip.length = std::max(length.value_or(clip.length), Seconds());
    return std::make_shared<AnimationClip>(std::move(clip));
  }

  void ReadTrack(pugi::xml_node node, Ease clip_ease, AnimationClip& clip) {
    Attributes attributes = Open(node, "Track");
    const std::string target = attributes.Take("target", std::string("."));
    const bool optional = attributes.Take("optional", false);
    const Ease ease = attributes.Take("ease", clip_ease);
    for (const pugi::xml_attribute property : node.attributes()) {
      clip.channels.push_back({target, property.name(), ParseKeys(property.value(), ease), optional, Source()});
      // The last key is taken as the latest, and there must be at least one.
      clip.length = std::max(clip.length, Seconds(clip.channels.back().keys.back().time));
    }
  }

  void ReadCue(pugi::xml_node node, AnimationClip& clip) {
    Attributes attributes = Open(node, "Event");
    const AnimationClip::Cue cue{attributes.Take("time", Seconds()), attributes.Take("call", std::string()), Source()};
    attributes.ExpectNoMore();
    // Goes after cues of the same time, so those keep the order of the file.
    clip.cues.insert(std::ranges::upper_bound(clip.cues, cue.time, {}, &AnimationClip::Cue::time), cue);
    clip.length = std::max(clip.length, cue.time);
  }

  std::string_view xml_;
  std::string_view file_;
  std::size_t offset_ = 0;  // of the element being read
};

}  // namespace

std::vector<ClipPtr> ParseClips(std::string_view xml, std::string_view file) { return ClipReader(xml, file).Read(); }

std::vector<ClipPtr> LoadClips(std::string_view path) {
  static std::map<std::string, ClipList> loaded;
  const std::size_t mark = path.find('#');
  const Resource resource = Resources::Require(path.substr(0, mark), ResourceKind::Xml);
  ClipList& file = loaded[resource.Identity()];
  // Parsed on the first request and kept for the rest of the run. If parsing throws, the entry
  // stays empty and the next request tries again.
  if (file.clips.empty()) file.clips = ParseClips(resource.Read(), resource.file);
  if (mark == std::string_view::npos) return file.clips;
  if (ClipPtr clip = file.Find(path.substr(mark + 1))) return {clip};
  throw DataError(fmt::format("there is no clip \"{}\"", path));
}

ClipPtr LoadClip(std::string_view path) {
  const std::vector<ClipPtr> clips = LoadClips(path);
  // A `<Clips>` file with a single clip passes without "#Name"; an empty one fails like one with
  // several.
  if (clips.size() != 1) throw DataError(fmt::format("\"{0}\" is not one clip: name one, as in \"{0}#Name\"", path));
  return clips.front();
}

ClipPtr ClipList::Find(std::string_view name) const {
  // Of two clips with the same name, the first is found.
  const auto found = std::ranges::find(clips, name, &AnimationClip::name);
  return found == clips.end() ? nullptr : *found;
}

void Codec<ClipPtr>::Read(const Json& json, ClipPtr& clip, const ReadContext&) {
  const std::string path = codec::ReadText(json);
  clip = path.empty() ? nullptr : LoadClip(path);
}

void Codec<ClipList>::Read(const Json& json, ClipList& list, const ReadContext& context) {
  // A read replaces the list. The order of the paths is kept, and it matters: the first clip is
  // the one that `Animator` and `ClipPlayer` start with by default.
  list.clips.clear();
  codec::ForEachItem(json, context, [&](const Json& path) {
    std::ranges::copy(LoadClips(codec::ReadText(path)), std::back_inserter(list.clips));
  });
}

}  // namespace tidemates

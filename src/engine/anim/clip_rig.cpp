/*
 * Ties the tracks and events of a clip to the objects around a root, then poses those objects and
 * invokes those calls. `Tie` does the costly part once for each clip: it finds the targets, reads
 * the keys and keeps a `Poser` for each track, a function that takes a time in seconds and sets
 * one property. `Pose` and `FireEvents` both go through it, so the first use of a clip decides
 * which objects it moves.
 */
#include "engine/anim/clip_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/motion_value.h"
#include "engine/base/strings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace tidemates {
namespace {

using Poser = std::function<void(float time)>;

// More than this many loops in one frame are not worth hearing again.
constexpr double kMaxLoopsAFrame = 64;

// Reads the keys' values now, so one that is no `T` throws while the clip is tied, not while it
// plays. The poser refers to the channel's keys, so the channel must outlive it.
template <class T, class Setter>
Poser MakePoser(const AnimationClip::Channel& channel, Setter set) {
  std::vector<T> values;
  for (const KeyText& key : channel.keys) {
    T value = T();
    ReadValue(Json(key.value), value, {.strict = true});
    values.push_back(value);
  }
  return [&keys = channel.keys, values = std::move(values), set](float time) {
    const KeySpan span = FindSpan(keys, time);
    if constexpr (Blendable<T>) {
      set(MotionValue(values[span.from]).Towards(values[span.to], span.weight).template As<T>());
    } else {
      set(values[span.from]);
    }
  };
}

struct PlacementProperty {
  std::string_view name;
  Vec2 Placement::* member;
  // Empty for both axes.
  std::optional<int> axis;
  // Values are added to the rest position instead of replacing the position.
  bool from_rest = false;
};

constexpr PlacementProperty kPlacementProperties[] = {
    {"position", &Placement::anchored_position, {}},
    {"x", &Placement::anchored_position, 0},
    {"y", &Placement::anchored_position, 1},
    {"dx", &Placement::anchored_position, 0, true},
    {"dy", &Placement::anchored_position, 1, true},
    {"scale", &Placement::scale, {}},
    {"scaleX", &Placement::scale, 0},
    {"scaleY", &Placement::scale, 1},
    {"size", &Placement::size_delta, {}},
    {"width", &Placement::size_delta, 0},
    {"height", &Placement::size_delta, 1},
    {"anchorMin", &Placement::anchor_min, {}},
    {"anchorMax", &Placement::anchor_max, {}},
    {"pivot", &Placement::pivot, {}},
};

Poser PosePlacement(const AnimationClip::Channel& channel, Ref<SceneObject> object, PlacementProperty property,
                    Vec2 origin) {
  const auto set = [=](Vec2 value) {
    if (!object) return;
    // The placement is read again for each pose and only the property's own axis is changed, so
    // tracks for x and y can run side by side. With a rest of (120, 40), "dx" at -30 gives x = 90
    // and leaves y alone.
    Placement placement = object->GetPlacement();
    for (const int axis : {0, 1}) {
      if (property.axis.value_or(axis) == axis) (placement.*property.member)[axis] = origin[axis] + value[axis];
    }
    object->SetPlacement(placement);
  };
  return MakePoser<Vec2>(channel, set);
}

template <class T>
Poser PoseTypedField(const AnimationClip::Channel& channel, Ref<Component> component, void* address) {
  return MakePoser<T>(channel, [component, field = static_cast<T*>(address)](const T& value) {
    // A held value stops here, so the component is not told again each frame. The component is
    // tested first, because `field` points into it.
    if (!component || *field == value) return;
    *field = value;
    component->OnFieldsChanged();
    MarkSceneChanged();
  });
}

// Numbers, points and colours blend; any other field, such as a picture, changes at its keys.
Poser PoseField(const AnimationClip::Channel& channel, Ref<Component> component, const FieldInfo& field) {
  void* address = field.locate(component->Address());
  const ValueType* type = field.type;
  if (type->id == typeid(float)) return PoseTypedField<float>(channel, component, address);
  if (type->id == typeid(double)) return PoseTypedField<double>(channel, component, address);
  if (type->id == typeid(int)) return PoseTypedField<int>(channel, component, address);
  if (type->id == typeid(bool)) return PoseTypedField<bool>(channel, component, address);
  if (type->id == typeid(Vec2)) return PoseTypedField<Vec2>(channel, component, address);
  if (type->id == typeid(Color)) return PoseTypedField<Color>(channel, component, address);
  // The keys stay text, which the field's own type reads at each pose.
  return MakePoser<std::string>(channel, [=](const std::string& text) {
    if (!component) return;
    type->read(text, address, {.strict = true, .origin = &component->ObjectRef()});
    component->OnFieldsChanged();
    MarkSceneChanged();
  });
}

// "field" or "Component.field".
Poser PoseComponent(const AnimationClip::Channel& channel, SceneObject& object) {
  const std::string_view property = channel.property;
  const std::size_t dot = property.find('.');
  const std::string_view name = dot == std::string_view::npos ? property : property.substr(dot + 1);
  // Without a component name, the first component that has the field wins. "CanvasGroup.alpha"
  // looks only at components of that type, for a field "alpha".
  for (const Ref<Component>& component : object.GetComponents<Component>()) {
    const ComponentType* type = component->Type();
    if (!type || (dot != std::string_view::npos && type->name != property.substr(0, dot))) continue;
    if (name == "enabled") {
      return MakePoser<bool>(channel, [component](bool enabled) {
        if (component) component->SetEnabled(enabled);
      });
    }
    if (const FieldInfo* field = type->info().FindField(name)) return PoseField(channel, component, *field);
  }
  throw DataError(fmt::format("\"{}\" has nothing named \"{}\" to animate", object.Name(), property));
}

Poser PoseAlpha(const AnimationClip::Channel& channel, const Ref<SceneObject>& object) {
  // An object with a graphic, but no children and no `CanvasGroup`, fades through its component's
  // own field "alpha". Otherwise a `CanvasGroup` carries the value; a missing one is added when
  // the poser runs, not here, so `Check` adds nothing. The choice is made once, when the clip is
  // tied.
  const bool lone_graphic = object->ChildCount() == 0 && object->GetComponent<Graphic>();
  if (lone_graphic && !object->GetComponent<CanvasGroup>()) return PoseComponent(channel, *object);
  return MakePoser<float>(channel, [object](float alpha) {
    if (object) object->GetOrAddComponent<CanvasGroup>()->SetAlpha(alpha);
  });
}

Ref<SceneObject> FindTarget(SceneObject& root, std::string_view target) {
  if (target == ".") return &root;
  if (target == "..") return root.Parent();
  Ref<SceneObject> object = &root;
  // "Panel/Icon" looks for Icon below the Panel it found; one missing name makes the result null.
  for (const std::string& name : Split(target, '/')) object = object ? object->FindDescendant(name) : nullptr;
  return object;
}

// Empty for an optional track whose target is missing.
Poser PoseChannel(SceneObject& root, const AnimationClip::Channel& channel,
                  std::map<std::string, Vec2>& rest_positions) {
  const Ref<SceneObject> object = FindTarget(root, channel.target);
  if (!object && channel.optional) return nullptr;
  if (!object) throw DataError(fmt::format("there is no \"{}\" below \"{}\"", channel.target, root.Name()));

  for (const PlacementProperty& property : kPlacementProperties) {
    if (property.name != channel.property) continue;
    // Kept from the first placement track tied for this target and shared by the clips of a rig.
    // If one clip has moved the object from x = 120 to 90, a clip tied later still counts "dx"
    // from 120.
    const Vec2 rest = rest_positions.try_emplace(channel.target, object->AnchoredPosition()).first->second;
    return PosePlacement(channel, object, property, property.from_rest ? rest : Vec2(0));
  }
  if (channel.property == "rotation") {
    return MakePoser<float>(channel, [object](float degrees) {
      if (object) object->SetRotation(degrees);
    });
  }
  if (channel.property == "active") {
    return MakePoser<bool>(channel, [object](bool active) { SetActive(object, active); });
  }
  if (channel.property == "alpha") return PoseAlpha(channel, object);
  // The names above come first, so a component's own field called "scale" is reached only with the
  // component's name before it.
  return PoseComponent(channel, *object);
}

Bindings ReadCalls(SceneObject& root, const AnimationClip::Cue& cue) {
  Bindings calls;
  ReadValue(Json(cue.call), calls, {.strict = true, .origin = &root});
  return calls;
}

template <class Make>
auto AtSource(const std::string& source, Make make) {
  try {
    return make();
  } catch (const DataError& error) {
    throw DataError(fmt::format("{}: {}", source, error.what()));
  }
}

}  // namespace

const ClipRig::TiedClip& ClipRig::Tie(SceneObject& root, const ClipPtr& clip) {
  // The clip alone is the key, so a rig serves one root: given a second, it would go on moving the
  // objects of the first.
  const auto [entry, added] = tied_.try_emplace(clip);
  TiedClip& tied = entry->second;
  if (!added) return tied;
  for (const AnimationClip::Channel& channel : clip->channels) {
    Guarded("a clip", [&] {
      Poser poser = AtSource(channel.source, [&] { return PoseChannel(root, channel, rest_positions_); });
      // An optional track without a target gives an empty function, which would throw when called.
      if (poser) tied.channels.push_back(std::move(poser));
    });
  }
  for (const AnimationClip::Cue& cue : clip->cues) {
    // The slot is added before its call is read, so that `calls[i]` belongs to `cues[i]` even when
    // reading fails; `FireEvents` relies on that.
    Bindings& calls = tied.calls.emplace_back();
    Guarded("a clip", [&] { calls = AtSource(cue.source, [&] { return ReadCalls(root, cue); }); });
  }
  return tied;
}

// Builds the same posers as `Tie` but runs none of them. Errors are not guarded here, so the first
// one reaches the caller, and the rig's own rest positions are not touched.
void ClipRig::Check(SceneObject& root, const AnimationClip& clip) {
  std::map<std::string, Vec2> rest_positions;
  for (const AnimationClip::Channel& channel : clip.channels) {
    AtSource(channel.source, [&] { return PoseChannel(root, channel, rest_positions); });
  }
  for (const AnimationClip::Cue& cue : clip.cues) AtSource(cue.source, [&] { return ReadCalls(root, cue); });
}

void ClipRig::Pose(SceneObject& root, const ClipPtr& clip, Seconds time) {
  // Rounding down also wraps times before 0: in a loop of 2 s, 5 becomes 1 and -0.5 becomes 1.5.
  // Without a loop, the clamp below holds the first or last pose.
  if (clip->loop && clip->length > 0s) time -= clip->length * std::floor(time / clip->length);
  const auto seconds = static_cast<float>(std::clamp(time, Seconds(), clip->length).count());
  for (const Poser& pose : Tie(root, clip).channels) pose(seconds);
}

void ClipRig::FireEvents(SceneObject& root, const ClipPtr& clip, Seconds from, Seconds to) {
  if (clip->cues.empty()) return;
  const bool forwards = to >= from;
  const bool loops = clip->loop && clip->length > 0s;
  // A cue exactly at `to` is left for the next step, which starts there, so that it fires once:
  // with a cue at 0.5, the step from 0.4 to 0.5 skips it and the one from 0.5 to 0.6 fires it.
  // Where a clip ends no step follows, so it fires now.
  const bool ends = !loops && (forwards ? to >= clip->length : to <= 0s);
  const Seconds low = std::min(from, to);
  const Seconds high = std::max(from, to);
  // A cue at the very end of one loop lies at the start of the next.
  const double first_loop = loops ? std::floor(low / clip->length) - 1 : 0;
  // With a loop of 0.01 s, a step from 0 to 1 would cover loops -1 to 100; it is cut off at 63.
  const double last_loop = loops ? std::min(std::floor(high / clip->length), first_loop + kMaxLoopsAFrame) : 0;

  const TiedClip& tied = Tie(root, clip);
  std::vector<const Bindings*> due;
  for (double loop = first_loop; loop <= last_loop; ++loop) {
    for (std::size_t i = 0; i < clip->cues.size(); ++i) {
      // A cue beyond a shorter written length counts as lying at the end.
      const Seconds time = std::min(clip->cues[i].time, clip->length) + loop * clip->length;
      if (time >= low && time <= high && (time != to || ends)) due.push_back(&tied.calls[i]);
    }
  }
  // The cues were gathered in order of time, so playing backwards needs them reversed.
  if (!forwards) std::ranges::reverse(due);
  for (const Bindings* calls : due) Guarded("a clip event", [&] { calls->Invoke(); });
}

}  // namespace tidemates

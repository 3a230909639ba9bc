// Timed steps that run as routines of a component, and so stop when its object is deactivated or destroyed.
// Every action may be empty.
#pragma once

#include <string_view>

#include "engine/anim/clip_player.h"
#include "engine/scene/component.h"

namespace tidemates::RoutineExtensions {

// In game time. Without a positive time the action runs before this returns.
void DoAfterSeconds(const Ref<Component>& component, Seconds seconds, Action action);
Routine DoAfterSeconds(Seconds seconds, Action action);

void DoOnEndOfFrame(const Ref<Component>& component, Action action);
Routine DoOnEndOfFrame(Action action);

Routine WaitAnimDone(Ref<ClipPlayer> animation, Action on_done);

// Plays a clip, backwards at a negative speed, and runs `on_done` once the player has stopped. A clip that is not yet
// playing first holds its opening pose for `delay`. Stops every routine of `component`, an earlier wait included.
void DoAfterAnimation(const Ref<Component>& component, const Ref<ClipPlayer>& animation, std::string_view anim_name,
                      float speed = 1, Action on_done = {}, Seconds delay = {});
// With the first player on or below the component's object.
void DoAfterAnimation(const Ref<Component>& component, std::string_view anim_name, float speed = 1, Action on_done = {},
                      Seconds delay = {});

inline bool NotContains(std::string_view text, std::string_view part) { return text.find(part) == text.npos; }

}  // namespace tidemates::RoutineExtensions

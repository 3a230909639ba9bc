// What a player could see and reach on the screen right now. Targets are described in headless_game.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace tidemates {

// Something of which a part is on the screen: not inactive, faded out or masked away.
struct Sighting {
  Ref<SceneObject> object;
  // The visible part, in screen pixels.
  Rect area;
};

struct TapSpot {
  Ref<SceneObject> object;
  Vec2 point;
};

// Frontmost first.
std::vector<Sighting> FindVisible(std::string_view target);
inline bool IsVisible(std::string_view target) { return !FindVisible(target).empty(); }
// Without their tags and on one line each, back to front.
std::vector<std::string> VisibleTexts();

// A point at which a finger reaches the target.
std::optional<Vec2> FindTapPoint(std::string_view target);
std::string WhyNotTappable(std::string_view target);
// Every object that handles presses and that a finger can reach.
std::vector<TapSpot> TappableObjects();

// The scene, the visible texts and the tappable objects, for a person to read.
std::string DescribeScreen();

}  // namespace tidemates

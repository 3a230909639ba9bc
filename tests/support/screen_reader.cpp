/*
 * Answers what is visible and where a finger would reach it, from the list of graphics on the
 * screen and the hit test. `FindVisible` resolves a target to sightings; `FindTapPoint` narrows
 * them to those that take presses and probes each for a point that really hits. Everything is
 * computed anew at each call, so an answer holds only until the next frame. The lists of graphics
 * run back to front, and sightings are reversed to put the frontmost first.
 */
#include "support/screen_reader.h"

#include <algorithm>

#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "engine/ui/control.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/label.h"
#include "engine/ui/safe_area.h"

namespace tidemates {
namespace {

// An opacity, from 0 to 1, below which a graphic counts as unseen.
constexpr float kFaintest = 0.05f;

// True for the tree's root itself as well as for anything below it.
bool Holds(const SceneObject& tree, const SceneObject& object) { return &object == &tree || object.IsWithin(tree); }

// A clear graphic counts when it is there to be tapped.
std::vector<ScreenGraphic> VisibleGraphics() {
  std::vector<ScreenGraphic> graphics = GraphicsOnScreen();
  std::erase_if(graphics, [](const ScreenGraphic& seen) {
    const bool tap_area = seen.graphic->RaycastTarget() && !seen.graphic.As<Label>();
    // For a tap area only the alpha from around it counts, not its own: a fully clear button
    // surface in an opaque group has 1 * 1 and stays, while a label of alpha 0.04 there has 0.04
    // and goes.
    return seen.alpha * (tap_area ? 1 : seen.graphic->Alpha()) < kFaintest;
  });
  return graphics;
}

// Empty for a graphic that shows no text.
std::string TextOf(const ScreenGraphic& seen) {
  const Ref<Label> label = seen.graphic.As<Label>();
  // A label that has not revealed a character yet shows no text, though it holds one.
  if (!label || label->MaxVisibleCharacters() <= 0) return {};
  // Line breaks and runs of blanks become single blanks, so a target need not know how a text
  // wraps: "Play\nnow" reads "Play now".
  return Join(Split(ReplaceAll(label->PlainText(), "\n", " "), ' ', EmptyParts::Drop), " ");
}

bool MatchesPattern(std::string_view text, std::string_view pattern) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return text == pattern;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  // Tries each length for the star, from nothing to the rest of the text. For "Level *" and "Level
  // 12" the pattern's remainder is empty and matches once the star has taken "12".
  for (std::size_t rest = star; rest <= text.size(); ++rest) {
    if (MatchesPattern(text.substr(rest), pattern.substr(star + 1))) return true;
  }
  return false;
}

std::string ShortName(const SceneObject& object) { return ReplaceAll(object.Name(), "(Clone)", ""); }

bool HasName(const SceneObject& object, std::string_view name) {
  // Instances match with or without their "(Clone)", so a target can leave it out.
  return MatchesPattern(object.Name(), name) || MatchesPattern(ShortName(object), name);
}

// The last name is the object's own; the others are of its ancestors, in order, with any left out.
bool HasPath(const SceneObject& object, const std::vector<std::string>& names) {
  auto name = names.rbegin();
  // An empty path matches nothing. Otherwise the object itself must bear the last name before any
  // ancestor is looked at.
  if (name == names.rend() || !HasName(object, *name++)) return false;
  for (const SceneObject* above = object.ParentPointer(); above && name != names.rend();
       above = above->ParentPointer()) {
    // Moves on to the next name only on a match, so for "PopupInfo/Close" any number of objects
    // may lie between the two.
    if (HasName(*above, *name)) ++name;
  }
  return name == names.rend();
}

std::vector<Sighting> FindNamed(const std::vector<ScreenGraphic>& graphics, std::string_view path) {
  const std::vector<std::string> names = Split(path, '/', EmptyParts::Drop);
  std::vector<Sighting> found;
  for (const ScreenGraphic& seen : graphics) {
    // Climbs from each graphic to the root, so that an object with no graphic of its own is found
    // through its children.
    for (Ref<SceneObject> object = seen.graphic->Object(); object; object = object->Parent()) {
      if (!HasPath(*object, names)) continue;
      const auto known = std::ranges::find(found, object, &Sighting::object);
      if (known == found.end()) {
        found.push_back({object, seen.rect});
      } else {
        // The area grows to the box around all visible graphics of the object. It can hold gaps
        // that belong to something else, which is why points are probed later.
        known->area = {glm::min(known->area.min, seen.rect.min), glm::max(known->area.max, seen.rect.max)};
      }
    }
  }
  return found;
}

// The middle first, then a grid.
template <class Accepts>
std::optional<Vec2> FindPoint(const HitTester& screen, const Rect& area, Accepts accepts) {
  // Fractions of the area, tried row by row. In an area 100 wide from x = 200 they give 250, 230,
  // 270, 210 and 290, so the very edges are left out.
  static constexpr float kSteps[] = {0.5f, 0.3f, 0.7f, 0.1f, 0.9f};
  for (const float y : kSteps) {
    for (const float x : kSteps) {
      Vec2 point = area.min + area.Size() * Vec2(x, y);
      if (accepts(screen.At(point))) return point;
    }
  }
  return std::nullopt;
}

// Goes back to front and stops at whichever comes first. False also when neither has a graphic on
// the screen.
bool IsDrawnBefore(const SceneObject& first, const SceneObject& tree) {
  for (const ScreenGraphic& seen : GraphicsOnScreen()) {
    if (Holds(tree, seen.graphic->ObjectRef())) return false;
    if (&seen.graphic->ObjectRef() == &first) return true;
  }
  return false;
}

std::optional<Vec2> PointOn(const Sighting& sighting) {
  const HitTester screen;
  const SceneObject& object = *sighting.object;
  // Accepts a hit on the object or on anything inside it.
  const auto within = [&](const Ref<SceneObject>& hit) { return hit && Holds(object, *hit); };
  // The object or one above it handles the press. A point that leads to the same handler is best,
  // as for a caption in a button.
  if (const Ref<SceneObject> receiver = PressReceiver(sighting.object)) {
    const auto point =
        FindPoint(screen, sighting.area, [&](const auto& hit) { return PressReceiver(hit) == receiver; });
    // Otherwise any point on the object itself will do, even where a control inside it takes the
    // press.
    return point ? point : FindPoint(screen, sighting.area, within);
  }
  // With no handler, an uncovered spot of the object is preferred to one that is tapped through.
  if (const auto point = FindPoint(screen, sighting.area, within)) return point;
  // Something that handles no presses itself, such as a line of a story, is tapped through.
  return FindPoint(screen, sighting.area, [&](const auto& hit) { return !hit || IsDrawnBefore(*hit, object); });
}

// Where a button and a heading read the same, the button is meant.
std::vector<Sighting> TapCandidates(std::string_view target) {
  std::vector<Sighting> found = FindVisible(target);
  const auto inert = [](const Sighting& sighting) {
    return !PressReceiver(sighting.object) && !sighting.object->GetComponentInChildren<PointerClickHandler>();
  };
  // Drops the inert sightings only if at least one other remains; when all are inert they all
  // stay, so plain text can still be tapped.
  if (!std::ranges::all_of(found, inert)) std::erase_if(found, inert);
  return found;
}

std::string DescribeSpot(const TapSpot& spot, const std::vector<ScreenGraphic>& graphics) {
  const Ref<SceneObject> parent = spot.object->Parent();
  // The height is printed from the top: on a screen 720 high, a point at y = 700 reads 20. `TapAt`
  // counts from the bottom.
  std::string line = fmt::format("  @{}{} at {:.0f},{:.0f}", parent ? ShortName(*parent) + "/" : "",
                                 ShortName(*spot.object), spot.point.x, ScreenSize().y - spot.point.y);
  // The first text, from the back, whose press would go to this object.
  const auto caption = std::ranges::find_if(graphics, [&](const ScreenGraphic& seen) {
    return !TextOf(seen).empty() && PressReceiver(seen.graphic->Object()) == spot.object;
  });
  if (caption != graphics.end()) line += fmt::format(" \"{}\"", TextOf(*caption));
  const Ref<Control> control = spot.object->GetComponent<Control>();
  if (control && !control->IsInteractable()) line += " (switched off)";
  return line + "\n";
}

}  // namespace

std::vector<Sighting> FindVisible(std::string_view target) {
  const std::vector<ScreenGraphic> graphics = VisibleGraphics();
  std::vector<Sighting> found;
  if (target.starts_with('@')) {
    found = FindNamed(graphics, target.substr(1));
  } else {
    for (const ScreenGraphic& seen : graphics) {
      // A text target must match the whole text of a label, not a part, unless it has a star.
      // Labels without text are skipped, or a lone "*" would match them.
      const std::string text = TextOf(seen);
      if (!text.empty() && MatchesPattern(text, target)) found.push_back({seen.graphic->Object(), seen.rect});
    }
  }
  std::ranges::reverse(found);
  return found;
}

std::vector<std::string> VisibleTexts() {
  std::vector<std::string> texts;
  for (const ScreenGraphic& seen : VisibleGraphics()) {
    if (std::string text = TextOf(seen); !text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

std::optional<Vec2> FindTapPoint(std::string_view target) {
  // Frontmost first, going on to the next candidate when one is wholly covered.
  for (const Sighting& sighting : TapCandidates(target)) {
    if (const std::optional<Vec2> point = PointOn(sighting)) return point;
  }
  return std::nullopt;
}

std::string WhyNotTappable(std::string_view target) {
  const std::vector<Sighting> found = TapCandidates(target);
  if (found.empty()) return fmt::format("{} is not visible", target);
  // Judged by the frontmost candidate's middle alone, whereas the search for a point tried the
  // whole grid.
  const Ref<SceneObject> hit = HitTest(found.front().area.Center());
  return fmt::format("A tap on {} would go to {}", target, hit ? hit->FullPath() : "nothing");
}

std::vector<TapSpot> TappableObjects() {
  const HitTester screen;
  std::vector<TapSpot> spots;
  for (const ScreenGraphic& seen : GraphicsOnScreen()) {
    const Ref<SceneObject> receiver = seen.graphic->RaycastTarget() ? PressReceiver(seen.graphic->Object()) : nullptr;
    // Several graphics can lead to one handler, which is listed once. If one graphic offers no
    // reachable point, a later one of the same handler gets its own try.
    if (!receiver || std::ranges::find(spots, receiver, &TapSpot::object) != spots.end()) continue;
    const auto point = FindPoint(screen, seen.rect, [&](const auto& hit) { return PressReceiver(hit) == receiver; });
    if (point) spots.push_back({receiver, *point});
  }
  return spots;
}

std::string DescribeScreen() {
  std::string description = fmt::format("scene: {}\ntexts:\n", Scenes::ActiveName());
  for (const std::string& text : VisibleTexts()) description += fmt::format("  {}\n", text);
  description += "tappable:\n";
  // Taken once and shared, since each spot searches these graphics for its caption.
  const std::vector<ScreenGraphic> graphics = VisibleGraphics();
  for (const TapSpot& spot : TappableObjects()) description += DescribeSpot(spot, graphics);
  return description;
}

}  // namespace tidemates

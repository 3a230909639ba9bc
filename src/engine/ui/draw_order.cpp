/*
 * Walks the scene's trees, collects an entry for each graphic to be shown with its transform, clip
 * and group state, and sorts the entries from back to front. The screen takes one walk for each
 * camera without a target, then one for the overlays. A camera drawn by itself takes a single
 * walk, over its subject if it has one. Inherited state goes down by value, while entries and
 * clips gather in the one order.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/scene/scenes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/masks.h"

namespace tidemates {

// One walk of the scene: through a camera, or without one for the overlays.
struct DrawOrder::View {
  const Camera* camera = nullptr;
  Affine world_to_target;
};

// What an object hands to its children. `AddTree` takes a copy, so a change stays within one
// subtree.
struct DrawOrder::Inherited {
  const Clip* clip = nullptr;
  bool under_canvas = false;
  // Turns false under a root canvas in screen space, where world positions are pixels and the
  // view's transform is left out.
  bool in_world = true;
  std::string_view layer = {};
  Sorting sorting = {};
  float alpha = 1;
  Color tint = Color::White();
  bool takes_touches = true;
};

namespace {

// The enabled components of one object that matter here.
struct Visuals {
  // The first; it is rare for an object to have more.
  Graphic* graphic = nullptr;
  std::vector<Graphic*> more_graphics;
  const Canvas* canvas = nullptr;
  const CanvasGroup* group = nullptr;
  const Clipper* clipper = nullptr;
  bool has_effects = false;
  bool hidden = false;
};

Visuals VisualsOf(const SceneObject& object) {
  Visuals found;
  for (const auto& component : object.OwnedComponents()) {
    auto* visual = ComponentCast<Visual>(*component);
    if (!visual) continue;
    if (!visual->Enabled()) {
      // Other disabled visuals are merely skipped; a disabled canvas takes its whole tree with it.
      found.hidden |= visual->GetRole() == Visual::Role::Canvas;
      continue;
    }
    switch (visual->GetRole()) {
      case Visual::Role::Graphic:
        (found.graphic ? found.more_graphics.emplace_back() : found.graphic) = static_cast<Graphic*>(visual);
        break;
      case Visual::Role::Canvas:
        found.canvas = static_cast<Canvas*>(visual);
        break;
      case Visual::Role::Group:
        found.group = static_cast<CanvasGroup*>(visual);
        break;
      case Visual::Role::Mask:
        found.clipper = static_cast<Clipper*>(visual);
        break;
      case Visual::Role::Effect:
        found.has_effects = true;
        break;
      case Visual::Role::Camera:
        break;
    }
  }
  return found;
}

// Picks the walks that draw a root canvas. Overlays, and canvases in camera mode without a camera,
// belong to the walk without a viewer; a canvas with a camera belongs to that camera's walk; a
// world canvas without one appears in every camera's.
bool ShowsRoot(const Camera* viewer, const Canvas& canvas) {
  const Camera* own = canvas.Mode() == RenderMode::Overlay ? nullptr : canvas.GetCamera().Get();
  return canvas.Mode() == RenderMode::World && !own ? viewer != nullptr : viewer == own;
}

}  // namespace

// Entries hold pointers to these clips. A deque keeps them valid when it grows at its end and when
// the order is moved; a growing vector would not.
DrawOrder::DrawOrder(Vec2 size) { clips_.push_back({{Vec2(0), size}, {}}); }

DrawOrder DrawOrder::OfScreen(Vec2 size) {
  DrawOrder order(size);
  for (const Ref<Camera>& camera : Camera::All()) {
    if (!camera->TargetTexture()) order.AddScene({camera.Get(), camera->WorldToTarget(size)});
  }
  // Comes last because sequence numbers rise from walk to walk: at equal sorting, overlays land in
  // front of what the cameras show.
  order.AddScene({});
  order.Sort();
  return order;
}

DrawOrder DrawOrder::OfCamera(const Camera& camera, Vec2 size) {
  DrawOrder order(size);
  const View view{&camera, camera.WorldToTarget(size)};
  if (camera.Subject()) {
    // Starting as if under a canvas skips the `ShowsRoot` test, so the subject is drawn whatever
    // its canvas's mode.
    order.AddTree(*camera.Subject(), view, {.clip = &order.clips_.front(), .under_canvas = true});
  } else {
    order.AddScene(view);
  }
  order.Sort();
  return order;
}

void DrawOrder::AddScene(const View& view) {
  for (const auto& root : Scenes::Roots()) AddTree(*root, view, {.clip = &clips_.front()});
}

void DrawOrder::AddTree(const SceneObject& object, const View& view, Inherited state) {
  if (!object.ActiveSelf()) return;
  const Visuals own = VisualsOf(object);
  if (own.hidden) return;
  if (!object.Layer().empty()) state.layer = object.Layer();

  if (own.canvas && !state.under_canvas) {
    if (!ShowsRoot(view.camera, *own.canvas)) return;
    state.in_world = own.canvas->Mode() == RenderMode::World;
  }
  // The exchange runs for every canvas and marks the tree below it. A root, or a nested canvas
  // that overrides sorting, brings its own sorting and goes back to the clip of the whole target.
  if (own.canvas && (!std::exchange(state.under_canvas, true) || own.canvas->OverridesSorting())) {
    state.sorting = own.canvas->GetSorting();
    state.clip = &clips_.front();
  }
  if (own.group) {
    const bool inherits = !own.group->IgnoresParentGroups();
    // Groups multiply: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner one ignores its parents.
    state.alpha = std::clamp(own.group->Alpha(), 0.0f, 1.0f) * (inherits ? state.alpha : 1);
    state.tint = own.group->GetColor() * (inherits ? state.tint : Color::White());
    state.takes_touches = own.group->BlocksRaycasts() && (!inherits || state.takes_touches);
  }

  if (own.graphic || own.clipper) {
    const Affine to_target = state.in_world ? view.world_to_target * object.LocalToWorld() : object.LocalToWorld();
    // The walk without a camera adds no world graphics, yet it still goes on to the children,
    // where an overlay canvas may lie.
    if (own.graphic && (!state.in_world || (view.camera && view.camera->Sees(state.layer)))) {
      const float alpha = own.clipper && own.clipper->HidesOwnGraphic() ? 0 : state.alpha;
      const auto add = [&](Graphic* graphic) {
        // Only the first graphic gets the effects. A graphic's own sorting beats the canvas's, and
        // the entry count serves as a rising, unique sequence number.
        entries_.push_back({graphic, to_target, state.clip, alpha, state.tint, state.takes_touches,
                            own.has_effects && graphic == own.graphic, graphic->OwnSorting().value_or(state.sorting),
                            entries_.size()});
      };
      add(own.graphic);
      std::ranges::for_each(own.more_graphics, add);
    }
    if (own.clipper) {
      // A copy, so siblings keep the wider clip. The object's own graphic was added before this
      // and is not narrowed by it.
      Clip& clip = clips_.emplace_back(*state.clip);
      own.clipper->Narrow(clip, to_target);
      state.clip = &clip;
    }
  }
  for (const auto& child : object.OwnedChildren()) AddTree(*child, view, state);
}

void DrawOrder::Sort() {
  // The unique sequence settles ties, so a sort that is not stable still keeps the order of the
  // walk.
  const auto key = [](const Entry& entry) { return std::pair(entry.sorting, entry.sequence); };
  if (!std::ranges::is_sorted(entries_, {}, key)) std::ranges::sort(entries_, {}, key);
}

}  // namespace tidemates

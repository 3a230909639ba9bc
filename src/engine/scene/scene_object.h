// A node of the scene tree: a named rectangle that owns its components and children.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace tidemates {

class Component;

// What stays the same when an object gets another parent.
enum class Keep { LocalLayout, ScreenPlace };
// Whether a search also looks at inactive objects. The object that it starts from always counts.
enum class Inactive { Skip, Include };

// Where an object lies in its parent's rectangle.
struct Placement {
  // Fractions of the parent's rectangle. Apart, they make the object stretch with it.
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  // The fraction of the object's own rectangle that is its origin.
  Vec2 pivot{0.5f, 0.5f};
  // Of the pivot, from the anchors.
  Vec2 anchored_position;
  // The size beyond the distance between the anchors.
  Vec2 size_delta{100, 100};
  Vec2 scale{1, 1};
  // Degrees, anticlockwise.
  float rotation = 0;

  bool operator==(const Placement&) const = default;
};

class SceneObject final : public Tracked {
 public:
  // An empty, active object; at the top of the current scene without a parent.
  static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = nullptr);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The names from the top of the tree down, joined by '/'.
  std::string FullPath() const;

  // Cameras choose what they draw by it. Empty means the parent's.
  const std::string& Layer() const { return layer_; }
  void SetLayer(std::string layer);

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  // Deactivating stops the routines of every component below.
  void SetActive(bool active);

  // Part of a loaded template: never active, there to be read and instantiated.
  bool IsTemplate() const { return is_template_; }
  // `Destroy` was called for it; it goes at the end of the frame.
  bool Doomed() const { return doomed_; }

  // The tree.

  Ref<SceneObject> Parent() const { return parent_; }
  // As the last child. No parent means the top of the current scene.
  void SetParent(const Ref<SceneObject>& parent, Keep keep = Keep::LocalLayout);
  bool IsWithin(const SceneObject& ancestor) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Empty when out of range.
  Ref<SceneObject> Child(int index) const;
  // A copy, so the tree may change while it is walked.
  std::vector<Ref<SceneObject>> Children() const;

  // Later siblings are drawn in front. The index is clamped.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

  // By a path of child names ("Panel/Title"), or by one name at any depth, nearest first. Both see inactive objects.
  Ref<SceneObject> Find(std::string_view path) const;
  Ref<SceneObject> FindDescendant(std::string_view name) const;

  // Components (defined in component.h). `T` may be a base class or an interface.

  template <class T>
  Ref<T> AddComponent();
  template <class T>
  Ref<T> GetOrAddComponent();
  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  template <class T>
  Ref<T> GetComponentInParent() const;
  template <class T>
  Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const;

  // For walks that change nothing, such as drawing.
  const std::vector<std::unique_ptr<SceneObject>>& OwnedChildren() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& OwnedComponents() const { return components_; }
  SceneObject* ParentPointer() const { return parent_; }

  // The rectangle.

  const Placement& GetPlacement() const { return placement_; }
  void SetPlacement(const Placement& placement);

  Vec2 AnchorMin() const { return placement_.anchor_min; }
  Vec2 AnchorMax() const { return placement_.anchor_max; }
  Vec2 Pivot() const { return placement_.pivot; }
  Vec2 AnchoredPosition() const { return placement_.anchored_position; }
  Vec2 SizeDelta() const { return placement_.size_delta; }
  Vec2 Scale() const { return placement_.scale; }
  float Rotation() const { return placement_.rotation; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 size);
  void SetScale(Vec2 scale);
  void SetScale(float scale) { SetScale(Vec2(scale)); }
  void SetRotation(float degrees);

  // The lower left and upper right corners, each from its anchor.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);
  // Fills the parent.
  void Stretch();

  // Whatever the anchors.
  Vec2 Size() const { return LocalRect().Size(); }
  void SetSize(Vec2 size);
  // Around the pivot, before scale and rotation.
  const Rect& LocalRect() const;

  // Of the pivot: from the parent's pivot, and in the world.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);
  Vec2 WorldPosition() const { return LocalToWorld().origin; }
  void SetWorldPosition(Vec2 position);

  const Affine& LocalToWorld() const;
  Vec2 ToWorld(Vec2 local) const { return LocalToWorld().Point(local); }
  Vec2 ToLocal(Vec2 world) const { return LocalToWorld().Inverse().Point(world); }
  // Lower left, upper left, upper right, lower right.
  std::array<Vec2, 4> WorldCorners() const;
  Rect WorldRect() const { return LocalToWorld().Bounds(LocalRect()); }

 private:
  friend class World;

  explicit SceneObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void Collect(Inactive inactive, std::vector<Ref<T>>& found) const;

  Rect ParentRect() const;
  Vec2 AnchorPoint() const;
  void Invalidate();
  void Resolve() const;

  std::string name_;
  std::string layer_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Placement placement_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool is_template_ = false;
  bool persistent_ = false;
  bool doomed_ = false;
  bool dying_ = false;

  // While an object is stale, so is everything below it.
  mutable bool stale_ = true;
  mutable Rect rect_;
  mutable Affine to_world_;
};

// Copies a template or a live object with everything below it: the fields that components declare, with references
// inside the tree moved to the copies. The copy is named with "(Clone)" and is created and enabled before this returns.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<SceneObject>& parent = nullptr);

// At the end of the frame, or of the first frame after `delay` of game time. An empty handle is passed over.
void Destroy(const Ref<SceneObject>& object, Seconds delay = {});
// Now, for when the tree must be right before the frame ends. The memory lasts to the end of the frame.
void DestroyImmediate(const Ref<SceneObject>& object);
void DestroyChildren(const Ref<SceneObject>& parent);

// Lets the tree that holds `object` survive scene loads.
void KeepAcrossScenes(const Ref<SceneObject>& object);

// Rises with every change that could be seen, so layout and drawing can rest while it stands still. Objects call
// `MarkSceneChanged` themselves; a component that draws calls it when its look changes.
std::uint64_t SceneRevision();
void MarkSceneChanged();

}  // namespace tidemates

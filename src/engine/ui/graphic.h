// Something that is drawn in its object's rectangle and can be touched there.
//
// A subclass fills a mesh in `BuildMesh` and calls `MarkSceneChanged` (or sets fields through `Change`) whenever that
// mesh would come out differently.
#pragma once

#include <optional>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"

namespace tidemates {

class Graphic : public Visual {
 public:
  static void Describe(Schema<Graphic>& schema);

  // Stored as given and clamped only for drawing.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { Change(color_, color); }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { Change(color_.a, alpha); }
  // Multiplies all that is drawn, rim and effects too, and leaves the colour alone: for a control's states.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { Change(tint_, tint); }

  // Null is the default material.
  const MaterialPtr& GetMaterial() const { return material_; }
  void SetMaterial(MaterialPtr material) { Change(material_, std::move(material)); }

  // Whether it takes touches, which it does even when transparent.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool target) { raycast_target_ = target; }
  // The rectangle that takes them: the object's, grown by the field "touchMargin".
  Rect TouchRect() const;

  // What it would like from a layout.
  virtual float PreferredWidth() const { return 0; }
  virtual float PreferredHeight(float /*width*/) const { return 0; }
  Vec2 PreferredSize() const { return {PreferredWidth(), PreferredHeight(ObjectRef().Size().x)}; }

  // Adds its triangles, in local units and with `GetColor` applied, to an empty mesh. Called only for a frame that is
  // really drawn; it must not change the scene.
  virtual void BuildMesh(Mesh& mesh) const = 0;
  // The analytic outline of what is drawn, if it has one; shadows follow it.
  virtual std::optional<RoundedBox> Outline() const { return std::nullopt; }
  // A place of its own in the order of drawing, in place of its canvas's.
  virtual std::optional<Sorting> OwnSorting() const { return std::nullopt; }

 protected:
  explicit Graphic(bool raycast_target = false) : Visual(Role::Graphic), raycast_target_(raycast_target) {}

 private:
  Color color_;
  Color tint_;
  MaterialPtr material_;
  bool raycast_target_;
  float touch_margin_ = 0;
};

}  // namespace tidemates

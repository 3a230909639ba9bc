// Components that cut off what lies below their object, for the eye and for the finger.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/ui/visual.h"

namespace tidemates {

class Clipper : public Visual {
 public:
  // Narrows `clip`; `to_target` takes the object's local units to the clip's pixels.
  virtual void Narrow(Clip& clip, const Affine& to_target) const = 0;
  virtual bool HidesOwnGraphic() const { return false; }

 protected:
  Clipper() : Visual(Role::Mask) {}
};

// Cuts to the rectangle, less "padding" (negative to let shadows out). The cheapest mask.
class RectMask final : public Clipper {
 public:
  static void Describe(Schema<RectMask>& schema);
  void Narrow(Clip& clip, const Affine& to_target) const override;

 private:
  Insets padding_;
};

// Cuts, with smooth edges, to the object's Image: to its corners and to its picture's alpha. Without an image it cuts
// to the rectangle with corners of "radius". "inverted" keeps the outside instead.
class Mask final : public Clipper {
 public:
  static void Describe(Schema<Mask>& schema);

  void SetShowGraphic(bool show) { Change(show_graphic_, show); }
  void Narrow(Clip& clip, const Affine& to_target) const override;
  bool HidesOwnGraphic() const override { return !show_graphic_; }

 private:
  float radius_ = 0;
  bool show_graphic_ = true;
  bool inverted_ = false;
};

}  // namespace tidemates

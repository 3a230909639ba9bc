// A picture, or without one a plain box. Either may have round corners, a rim and a gradient, all drawn sharp at any
// size, so cards and buttons need no art:
//
//   <Image color="coral" gradient="#e8506a" radius="28" border="3" borderColor="white/0.4"/>
//   <Image sprite="ui/icons/gem" preserveAspect="true"/>
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace tidemates {

// The part of an image that the fill amount leaves.
enum class FillMethod { None, Horizontal, Vertical, Radial };
ENUM_NAMES(FillMethod, None, Horizontal, Vertical, Radial)

class Image : public Graphic {
 public:
  static void Describe(Schema<Image>& schema);
  Image() : Graphic(/*raycast_target=*/true) {}

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { Change(sprite_, std::move(sprite)); }
  // Gives the object the sprite's size in pixels; nothing without a sprite.
  void SetNativeSize();

  // Keeps the picture's proportions, either by leaving part of the rectangle empty or ("cover") by cropping.
  // The pivot decides where it lies.
  void SetPreserveAspect(bool preserve) { Change(preserve_aspect_, preserve); }
  void SetCover(bool cover) { Change(cover_, cover); }
  // The margins of the picture, in its pixels, that are not stretched; they are drawn "sliceScale" units a pixel.
  void SetSlice(Insets slice) { Change(slice_, slice); }

  // More than half the shorter side makes a pill or a circle.
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Change(radius_, radius); }
  // Blurs the edge over this width, for a glow.
  void SetSoftness(float softness) { Change(softness_, softness); }
  // A rim inside the edge. Its colour does not follow the image's, so fade a rimmed image with a CanvasGroup.
  void SetBorder(float width) { Change(border_, width); }
  Color BorderColor() const { return border_color_; }
  void SetBorderColor(Color color) { Change(border_color_, color); }
  // The colour that the image's own runs into, at the bottom unless "gradientAngle" (as Gradient's) says otherwise.
  void SetGradient(std::optional<Color> end) { Change(gradient_, end); }

  // Fills start at the left, at the bottom, or at the top going clockwise; "fillReversed" turns that round.
  void SetFillMethod(FillMethod method) { Change(fill_method_, method); }
  float FillAmount() const { return fill_amount_; }
  // Clamped from 0 to 1.
  void SetFillAmount(float amount);

  // Where the picture is drawn, and which part of it.
  std::pair<Rect, UvRect> Frame() const;

  float PreferredWidth() const override;
  float PreferredHeight(float width) const override;
  void BuildMesh(Mesh& mesh) const override;
  std::optional<RoundedBox> Outline() const override;

 private:
  bool IsSliced() const { return sprite_ && slice_ != Insets{}; }
  bool FillsByShrinking() const;
  RoundedBox Box(Rect rect) const;
  void AddSlices(Mesh& mesh, const Rect& rect) const;
  void CutToFill(Mesh& mesh, const Rect& rect) const;

  Sprite sprite_;
  bool preserve_aspect_ = false;
  bool cover_ = false;
  Insets slice_;
  float slice_scale_ = 1;
  float radius_ = 0;
  float softness_ = 0;
  float border_ = 0;
  Color border_color_;
  std::optional<Color> gradient_;
  float gradient_angle_ = 0;
  FillMethod fill_method_ = FillMethod::None;
  float fill_amount_ = 1;
  bool fill_reversed_ = false;
};

// Shows a whole texture, such as a download or a camera's target.
class RawImage final : public Image {
 public:
  const TexturePtr& GetTexture() const { return GetSprite().GetTexture(); }
  void SetTexture(TexturePtr texture) { SetSprite(Sprite(std::move(texture))); }
};

}  // namespace tidemates

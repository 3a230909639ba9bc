/*
 * Builds the mesh of a picture or plain box. Frame first decides where the picture lies and which
 * part of the texture it shows, then Box applies the corner radius, the softness and, for a plain
 * bar, the fill. BuildMesh lays down the body, tints it, adds the rim and finally cuts away what
 * other fills leave out. Outline reports the same box to effects such as Shadow, or nothing where
 * the box would not match what is drawn.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/ui/effects.h"

namespace tidemates {
namespace {

// The four lines that cut the span from `from` to `to` into two margins and a middle. Margins that do not fit shrink.
std::array<float, 4> SliceLines(float from, float to, float first_margin, float last_margin) {
  // A span of 40 with margins of 30 and 30 gives a fit of 2/3: both shrink to 20 and the middle is
  // empty. The lower bound covers margins of zero.
  const float fit = std::min(1.0f, (to - from) / std::max(first_margin + last_margin, 1e-6f));
  return {from, from + first_margin * fit, to - last_margin * fit, to};
}

Rect FilledPart(Rect rect, int axis, float amount, bool reversed) {
  // Axis 0 is x and 1 is y. A width of 200 at 0.25 loses 150, from the right or, if reversed, from
  // the left.
  const float missing = rect.Size()[axis] * (1 - amount);
  if (reversed) {
    rect.min[axis] += missing;
  } else {
    rect.max[axis] -= missing;
  }
  return rect;
}

// The sector that begins at the top. `turn` is 1 for clockwise and -1 for anticlockwise.
Mesh Sector(const Mesh& mesh, Vec2 center, float amount, float turn) {
  const float angle = 2 * std::numbers::pi_v<float> * amount;
  // Normal to the sector's moving edge, pointing to the side already swept. A clockwise quarter
  // gives (0, 1), which keeps the upper part of the right half.
  const Vec2 behind_hand(-turn * std::cos(angle), std::sin(angle));
  Mesh first_half = mesh.Clipped(center, {turn, 0});
  if (amount <= 0.5f) return first_half.Clipped(center, behind_hand);
  // Past half a turn the sector is no longer convex, so one pair of cuts cannot make it. The first
  // half stays whole and the rest is cut from the other half.
  first_half.Append(mesh.Clipped(center, {-turn, 0}).Clipped(center, behind_hand));
  return first_half;
}

}  // namespace

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(RawImage);

void Image::Describe(Schema<Image>& schema) {
  schema.Base<Graphic>();
  schema.Field("sprite", &Image::sprite_);
  schema.Field("preserveAspect", &Image::preserve_aspect_);
  schema.Field("cover", &Image::cover_);
  schema.Field("slice", &Image::slice_);
  schema.Field("sliceScale", &Image::slice_scale_);
  schema.Field("radius", &Image::radius_);
  schema.Field("softness", &Image::softness_);
  schema.Field("border", &Image::border_);
  schema.Field("borderColor", &Image::border_color_);
  schema.Field("gradient", &Image::gradient_);
  schema.Field("gradientAngle", &Image::gradient_angle_);
  schema.Field("fillMethod", &Image::fill_method_);
  schema.Field("fillAmount", &Image::fill_amount_);
  schema.Field("fillReversed", &Image::fill_reversed_);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  // With both anchors at one point the size no longer depends on the parent, so the size delta is
  // the whole size.
  ObjectRef().SetAnchors(ObjectRef().AnchorMin(), ObjectRef().AnchorMin());
  ObjectRef().SetSizeDelta(sprite_.Size());
}

void Image::SetFillAmount(float amount) { Change(fill_amount_, std::clamp(amount, 0.0f, 1.0f)); }

float Image::PreferredWidth() const {
  // For a sliced picture, the least width at which the margins are drawn without shrinking.
  return IsSliced() ? (slice_.left + slice_.right) * slice_scale_ : sprite_.Size().x;
}

float Image::PreferredHeight(float) const {
  return IsSliced() ? (slice_.top + slice_.bottom) * slice_scale_ : sprite_.Size().y;
}

std::pair<Rect, UvRect> Image::Frame() const {
  const Rect& rect = ObjectRef().LocalRect();
  const UvRect uv = sprite_.Uv();
  // Also keeps the divisions below from meeting an absent sprite or an empty rectangle.
  if (!sprite_ || !(preserve_aspect_ || cover_) || !HasArea(rect)) return {rect, uv};
  const Vec2 pivot = ObjectRef().Pivot();
  const Vec2 fit = rect.Size() / sprite_.Size();
  if (cover_) {
    const Vec2 whole = uv.bottom_right - uv.top_left;
    // A 100 x 100 sprite in a 200 x 100 rectangle has a fit of (2, 1), so its full width and half
    // its height are shown. If both modes are set, "cover" wins.
    const Vec2 shown = whole * fit / std::max(fit.x, fit.y);
    // Texture rows run downwards while the pivot's y runs upwards, hence 1 - pivot.y.
    const Vec2 top_left = uv.top_left + (whole - shown) * Vec2(pivot.x, 1 - pivot.y);
    return {rect, {top_left, top_left + shown}};
  }
  const Vec2 size = sprite_.Size() * std::min(fit.x, fit.y);
  const Vec2 corner = rect.min + (rect.Size() - size) * pivot;
  return {{corner, corner + size}, uv};
}

// A plain bar keeps both of its round ends as it fills.
bool Image::FillsByShrinking() const {
  return !sprite_ && (fill_method_ == FillMethod::Horizontal || fill_method_ == FillMethod::Vertical);
}

RoundedBox Image::Box(Rect rect) const {
  if (FillsByShrinking()) {
    const int axis = fill_method_ == FillMethod::Vertical;
    // Clamped again because the field can be set without going through SetFillAmount.
    rect = FilledPart(rect, axis, std::clamp(fill_amount_, 0.0f, 1.0f), fill_reversed_);
  }
  return {rect, radius_, 0, softness_};
}

std::optional<RoundedBox> Image::Outline() const {
  const bool shows_picture = sprite_ || GetMaterial();
  // A picture without a radius may have any shape, and a cut fill is no longer a rounded box.
  // Shadow then copies the mesh instead.
  if ((shows_picture && radius_ <= 0) || (fill_method_ != FillMethod::None && !FillsByShrinking())) return std::nullopt;
  return Box(Frame().first);
}

void Image::BuildMesh(Mesh& mesh) const {
  const auto [rect, uv] = Frame();
  const RoundedBox box = Box(rect);
  if (!HasArea(box.rect)) return;

  // With a gradient the far end may be visible even if the image's own colour is transparent.
  if (Alpha() > 0 || gradient_) {
    mesh.Use(sprite_.GetTexture(), GetMaterial());
    // White under a gradient, because MultiplyByGradient brings in the image's colour and would
    // otherwise apply it twice.
    const Rgba color = ToRgba(gradient_ ? Color::White() : GetColor());
    if (IsSliced()) {
      AddSlices(mesh, rect);
    } else if (radius_ > 0 || softness_ > 0) {
      // Under a solid rim the inside stops short, or it would show through the rim's smoothed edge.
      const float inset = border_color_.a >= 1 ? std::min(border_ / 2, 1.0f) : 0;
      mesh.AddBox({{box.rect.min + inset, box.rect.max - inset}, radius_ - inset, 0, softness_}, color, uv);
    } else {
      mesh.AddRect(box.rect, color, uv);
    }
    // Touches all vertices so far, so it must come before the rim, which keeps its own colour.
    if (gradient_) MultiplyByGradient(mesh.Vertices(), box.rect, GetColor(), *gradient_, gradient_angle_);
  }
  if (border_ > 0) {
    mesh.Use(nullptr);
    mesh.AddBox({box.rect, radius_, border_, softness_}, ToRgba(border_color_));
  }
  // Comes last so that the rim is cut together with the body.
  if (fill_method_ != FillMethod::None && fill_amount_ < 1 && !FillsByShrinking()) CutToFill(mesh, rect);
}

void Image::AddSlices(Mesh& mesh, const Rect& rect) const {
  const UvRect uv = sprite_.Uv();
  // The size of one sprite pixel in texture coordinates. The slice scale affects only the drawn
  // margins: 12 pixels at scale 2 cover 24 units but still sample 12 pixels.
  const Vec2 pixel = (uv.bottom_right - uv.top_left) / sprite_.Size();
  const auto x = SliceLines(rect.min.x, rect.max.x, slice_.left * slice_scale_, slice_.right * slice_scale_);
  const auto y = SliceLines(rect.min.y, rect.max.y, slice_.bottom * slice_scale_, slice_.top * slice_scale_);
  const auto u = SliceLines(uv.top_left.x, uv.bottom_right.x, slice_.left * pixel.x, slice_.right * pixel.x);
  const auto v = SliceLines(uv.top_left.y, uv.bottom_right.y, slice_.top * pixel.y, slice_.bottom * pixel.y);
  const Rgba color = ToRgba(gradient_ ? Color::White() : GetColor());
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      mesh.AddRect({{x[column], y[row]}, {x[column + 1], y[row + 1]}}, color,
                   {{u[column], v[2 - row]}, {u[column + 1], v[3 - row]}});
    }
  }
}

void Image::CutToFill(Mesh& mesh, const Rect& rect) const {
  if (fill_amount_ <= 0) {
    mesh.Clear();
  } else if (fill_method_ == FillMethod::Radial) {
    mesh = Sector(mesh, rect.Center(), fill_amount_, fill_reversed_ ? -1 : 1);
  } else {
    const int axis = fill_method_ == FillMethod::Vertical;
    const Rect kept = FilledPart(rect, axis, fill_amount_, fill_reversed_);
    Vec2 inwards(0);
    inwards[axis] = fill_reversed_ ? 1 : -1;
    // The normal has only one component, so only that coordinate of the corner matters.
    mesh = mesh.Clipped(fill_reversed_ ? kept.min : kept.max, inwards);
  }
}

}  // namespace tidemates

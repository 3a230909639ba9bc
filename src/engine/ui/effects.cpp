/*
 * Rewrites the vertices of a graphic's mesh to tint it, put a shadow behind it or sweep a band of
 * light over it. An effect's Apply works on the mesh as the effect before it left it, so the order
 * matters. Shadow and band vertices get silhouette = 1, by which a later gradient leaves them
 * alone and a later shine does not light them. Shine also keeps a clock: Update advances elapsed_,
 * and Apply turns it into a position.
 */
#include "engine/ui/effects.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace tidemates {
namespace {

// A unit vector with y pointing up: 0 gives (0, -1), straight down, and 90 gives (1, 0), to the
// right.
Vec2 Turned(float degrees) { return {std::sin(glm::radians(degrees)), -std::cos(glm::radians(degrees))}; }

// How far `rect` reaches from its centre along `direction`.
float Reach(const Rect& rect, Vec2 direction) { return glm::dot(rect.Size() / 2.0f, glm::abs(direction)); }

// Keeps each vertex's share of the alpha and replaces the rest of its look by `color`.
void Paint(Vertex& vertex, Color color) {
  vertex.silhouette = 1;
  vertex.color = ToRgba(color.WithAlpha(color.a * ToColor(vertex.color).a));
}

}  // namespace

REGISTER_COMPONENT(Gradient);
REGISTER_COMPONENT(Shadow);
REGISTER_COMPONENT(Shine);

void MultiplyByGradient(std::span<Vertex> vertices, const Rect& rect, Color from, Color to, float degrees) {
  const Vec2 direction = Turned(degrees);
  // The rectangle's full extent along the direction, so the colours just span it at any angle. The
  // lower bound avoids a division by zero for an empty rectangle.
  const float length = std::max(2 * Reach(rect, direction), 1e-3f);
  for (Vertex& vertex : vertices) {
    // With a height of 100 and 0 degrees, a vertex on the top edge gets 0.5 - 50 / 100 = 0, which
    // is `from`. Vertices beyond the rectangle take the nearer end colour.
    const float along = 0.5f + glm::dot(vertex.position - rect.Center(), direction) / length;
    vertex.color = ToRgba(ToColor(vertex.color) * Mix(from, to, std::clamp(along, 0.0f, 1.0f)));
  }
}

void Gradient::Describe(Schema<Gradient>& schema) {
  schema.Field("from", &Gradient::from_);
  schema.Field("to", &Gradient::to_);
  schema.Field("angle", &Gradient::angle_);
}

void Gradient::SetColors(Color from, Color to) {
  Change(from_, from);
  Change(to_, to);
}

void Gradient::Apply(const Graphic&, Mesh& mesh) const {
  for (Vertex& vertex : mesh.Vertices()) {
    const bool is_shadow_or_shine = vertex.silhouette != 0;
    // Vertices can be handled singly because the blend depends on the object's rectangle, not on
    // neighbouring vertices.
    if (!is_shadow_or_shine) MultiplyByGradient({&vertex, 1}, ObjectRef().LocalRect(), from_, to_, angle_);
  }
}

void Shadow::Describe(Schema<Shadow>& schema) {
  schema.Field("color", &Shadow::color_);
  schema.Field("offset", &Shadow::offset_);
  schema.Field("blur", &Shadow::blur_);
  schema.Field("spread", &Shadow::spread_);
}

void Shadow::Apply(const Graphic& graphic, Mesh& mesh) const {
  // Trades storage with `mesh`, so that no frame allocates.
  static Mesh shadowed;
  if (const std::optional<RoundedBox> box = graphic.Outline()) {
    const Rect rect{box->rect.min + offset_ - spread_, box->rect.max + offset_ + spread_};
    const Rgba color = ToRgba(color_.WithAlpha(color_.a * std::min(graphic.Alpha(), 1.0f)));
    for (Vertex& vertex : shadowed.AddBox({rect, box->radius + spread_, 0, 2 * blur_}, color)) vertex.silhouette = 1;
  } else {
    AddSilhouette(shadowed, mesh);
  }
  // The graphic is appended after its shadow so that it is drawn on top.
  shadowed.Append(mesh);
  std::swap(shadowed, mesh);
  // The next call appends without clearing first, so the static mesh must be left empty here.
  shadowed.Clear();
}

// Glyphs blur by their distances. A picture has none, so it is blurred by a ring of faint, coarse copies.
void Shadow::AddSilhouette(Mesh& shadow, const Mesh& mesh) const {
  constexpr int kRingCopies = 8;
  constexpr float kWidestGlyphBlur = 0.8f;
  const bool is_text = std::ranges::count(mesh.Vertices(), Vertex::Cut::Glyph, &Vertex::cut) > 0;
  const int copies = is_text || blur_ <= 0 ? 1 : kRingCopies;
  // Stacked copies compound, so each gets the alpha that adds up to the wanted one: for 0.25 and 8
  // copies, 1 - 0.75^(1/8) is about 0.035.
  const float alpha = 1 - std::pow(1 - std::clamp(color_.a, 0.0f, 0.99f), 1.0f / copies);
  for (int copy = 0; copy < copies; ++copy) {
    // Copies alternate between two distances: a blur of 16 gives 5.3 and 2.7 units.
    const float distance = copies == 1 ? 0 : blur_ / (copy % 2 == 0 ? 3 : 6);
    const Vec2 shift = offset_ + Turned(360.0f * copy / copies) * distance;
    for (Vertex& vertex : shadow.Append(mesh)) {
      vertex.position += shift;
      Paint(vertex, color_.WithAlpha(alpha));
      // For glyphs, half_size.x holds the factor from local units to glyph distances, set in
      // Label::AddGlyphs.
      if (vertex.cut == Vertex::Cut::Glyph) vertex.softness = std::min(blur_ * vertex.half_size.x, kWidestGlyphBlur);
      if (vertex.cut == Vertex::Cut::None) vertex.softness = std::log2(std::max(blur_ * 0.75f, 1.0f));
    }
  }
}

void Shine::Describe(Schema<Shine>& schema) {
  schema.Field("color", &Shine::color_);
  schema.Field("width", &Shine::width_);
  schema.Field("duration", &Shine::duration_);
  schema.Field("interval", &Shine::interval_);
  schema.Field("loop", &Shine::loop_);
  schema.Field("playOnEnable", &Shine::play_on_enable_);
  schema.Method("Play", &Shine::Play);
}

void Shine::Play() { Change(elapsed_, Seconds{}); }

void Shine::Stop() { Change(elapsed_, std::nullopt); }

void Shine::OnEnabled() {
  MeshEffect::OnEnabled();
  if (play_on_enable_) Play();
}

void Shine::Update() {
  if (!elapsed_) return;
  // Tested before the time is added, so the frame that passes the end is still redrawn and the
  // last band disappears. During the interval nothing is marked.
  if (*elapsed_ < duration_) MarkSceneChanged();
  *elapsed_ += Time::Delta();
  if (!loop_ && *elapsed_ >= duration_) {
    Stop();
  } else if (*elapsed_ >= duration_ + interval_) {
    Play();
  }
}

void Shine::Apply(const Graphic&, Mesh& mesh) const {
  if (!elapsed_ || *elapsed_ >= duration_ || width_ <= 0) return;
  const Vec2 direction = Turned(70);
  const Rect& rect = ObjectRef().LocalRect();
  const float half_width = width_ / 2;
  const auto progress = static_cast<float>(*elapsed_ / duration_);
  // Runs from fully outside one side, at progress 0, through the centre at 0.5 to fully outside
  // the other.
  const Vec2 middle = rect.Center() + direction * (Reach(rect, direction) + half_width) * (2 * progress - 1);

  // Cutting along the middle as well creates vertices there with full strength, from which the
  // light fades to 0 at both edges. Without them the band would have only its faint edges to
  // interpolate between.
  Mesh band = mesh.Clipped(middle, direction).Clipped(middle + direction * half_width, -direction);
  band.Append(mesh.Clipped(middle, -direction).Clipped(middle - direction * half_width, direction));
  for (Vertex& vertex : mesh.Append(band)) {
    // Must be read before Paint, which sets silhouette to 1.
    const bool is_shadow = vertex.silhouette != 0;
    const float strength = is_shadow ? 0 : 1 - std::abs(glm::dot(vertex.position - middle, direction)) / half_width;
    Paint(vertex, color_.WithAlpha(color_.a * strength));
  }
}

}  // namespace tidemates

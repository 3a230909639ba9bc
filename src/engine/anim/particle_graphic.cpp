/*
 * Adds one particle to a mesh as a rectangle around the origin, which is then turned and moved
 * vertex by vertex, so that it spins about its own centre.
 */
#include "engine/anim/particle_graphic.h"

namespace tidemates {

void ParticleGraphic::Describe(Schema<ParticleGraphic>& schema) {
  schema.Base<Graphic>();
  schema.Field("sprite", &ParticleGraphic::sprite_);
  schema.Field("additive", &ParticleGraphic::additive_);
  schema.Field("sizeOverLife", &ParticleGraphic::sizeOverLife);
  schema.Field("alphaOverLife", &ParticleGraphic::alphaOverLife);
}

void ParticleGraphic::AddParticle(Mesh& mesh, const Look& look) const {
  const float half = look.size * sizeOverLife.Evaluate(look.life) / 2;
  if (half <= 0) return;
  const Rgba color = ToRgba(GetColor() * look.color * Color::White().WithAlpha(alphaOverLife.Evaluate(look.life)));
  // `size` is the width, and the height keeps the picture's proportions: 20 with a 64 by 32 sprite
  // gives half extents of 10 and 5. Without a sprite, a corner radius of `half` makes the square a
  // dot.
  const Vec2 extent(half, sprite_ ? half * sprite_.Size().y / sprite_.Size().x : half);
  const Rect rect{-extent, extent};
  const Affine place = Affine::From(look.position, look.rotation, Vec2(1));

  mesh.Use(sprite_.GetTexture(), GetMaterial());
  for (Vertex& vertex : sprite_ ? mesh.AddRect(rect, color, sprite_.Uv()) : mesh.AddBox({rect, half}, color)) {
    vertex.position = place.Point(vertex.position);
    vertex.additive = additive_;
  }
}

}  // namespace tidemates

// The base of graphics that draw many small copies of one picture, or round dots when they have none.
#pragma once

#include "engine/anim/ease.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace tidemates {

class ParticleGraphic : public Graphic {
 public:
  static void Describe(Schema<ParticleGraphic>& schema);

  void SetSprite(Sprite sprite) { Change(sprite_, std::move(sprite)); }

 protected:
  struct Look {
    Vec2 position;  // local
    float size = 0;
    float rotation = 0;
    Color color;
    float life = 0;  // from 0 at its birth to 1 at its end
  };

  void AddParticle(Mesh& mesh, const Look& look) const;

  // Factors over a particle's life.
  Curve sizeOverLife = Curve::Parse("1");
  Curve alphaOverLife = Curve::Parse("1");

 private:
  Sprite sprite_;
  bool additive_ = false;
};

}  // namespace tidemates

// Flies particles one after another along a smooth path through given points, and reports each arrival.
#pragma once

#include "engine/anim/particle_graphic.h"

namespace tidemates {

class ParticleAttractor final : public ParticleGraphic {
 public:
  static void Describe(Schema<ParticleAttractor>& schema);

  // Moves the path's first point to the source and its last to the destination, making a path if there is none.
  void AlignSourceAndDestination();
  // Sends `spawnCount` more particles on their way. Those in flight are dropped when the object is deactivated.
  void Spawn();
  bool IsPlaying() const { return !ages_.empty(); }

  void BuildMesh(Mesh& mesh) const override;

  Ref<SceneObject> source;
  Ref<SceneObject> destination;
  // In the world.
  std::vector<Vec2> pathPoints;
  int spawnCount = 1;
  Event<> onArrival;

 private:
  void OnDisabled() override;
  void LateUpdate() override;

  Vec2 PointAt(float progress) const;

  Seconds interval_ = 0.08s;
  Seconds duration_ = 0.7s;  // of one flight
  Curve ease_ = Ease::InOutSine;
  float particleSize_ = 56;

  std::vector<Seconds> ages_;  // below 0 while a particle waits its turn
};

}  // namespace tidemates

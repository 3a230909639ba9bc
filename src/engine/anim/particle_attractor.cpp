/*
 * Keeps each particle as nothing but an age, from which its place is worked out anew for every
 * mesh. Spawn adds ages, LateUpdate advances them and raises `onArrival` for those that reach the
 * duration, and BuildMesh turns the rest into points on the path. Path points are in the world and
 * are converted to local ones only when drawn.
 */
#include "engine/anim/particle_attractor.h"

namespace tidemates {

REGISTER_COMPONENT(ParticleAttractor);

void ParticleAttractor::Describe(Schema<ParticleAttractor>& schema) {
  schema.Base<ParticleGraphic>();
  schema.Field("source", &ParticleAttractor::source);
  schema.Field("destination", &ParticleAttractor::destination);
  schema.Field("pathPoints", &ParticleAttractor::pathPoints);
  schema.Field("spawnCount", &ParticleAttractor::spawnCount);
  schema.Field("interval", &ParticleAttractor::interval_);
  schema.Field("duration", &ParticleAttractor::duration_);
  schema.Field("ease", &ParticleAttractor::ease_);
  schema.Field("particleSize", &ParticleAttractor::particleSize_);
}

void ParticleAttractor::AlignSourceAndDestination() {
  if (pathPoints.size() < 2) pathPoints.resize(2, ObjectRef().WorldPosition());
  if (source) pathPoints.front() = source->WorldPosition();
  if (destination) pathPoints.back() = destination->WorldPosition();
}

void ParticleAttractor::Spawn() {
  // A path that already exists is used as it is, even if the source or the destination has moved
  // since.
  if (pathPoints.size() < 2) AlignSourceAndDestination();
  // At an interval of 0.08 s the third particle starts at -0.16 s, and so leaves 0.16 s after the
  // first.
  for (int i = 0; i < spawnCount; ++i) ages_.push_back(-i * interval_);
}

void ParticleAttractor::OnDisabled() {
  ParticleGraphic::OnDisabled();
  ages_.clear();
}

void ParticleAttractor::LateUpdate() {
  if (ages_.empty()) return;
  for (Seconds& age : ages_) age += Time::Delta();
  MarkSceneChanged();
  const std::size_t arrivals = std::erase_if(ages_, [this](Seconds age) { return age >= duration_; });
  // Raised after the erasing, so a handler may call Spawn without disturbing a walk over `ages_`.
  for (std::size_t i = 0; i < arrivals; ++i) onArrival.Raise();
}

// A Catmull-Rom spline, which passes through every point.
Vec2 ParticleAttractor::PointAt(float progress) const {
  const int last = static_cast<int>(pathPoints.size()) - 1;
  const float place = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(last);
  const int span = static_cast<int>(place);
  const float t = place - static_cast<float>(span);
  // Beyond the ends the end point is repeated. At progress 1 `span` is `last` and `t` is 0, which
  // gives exactly the last point.
  const auto point = [&](int offset) { return pathPoints[std::clamp(span + offset, 0, last)]; };
  const Vec2 a = point(-1), b = point(0), c = point(1), d = point(2);
  return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

void ParticleAttractor::BuildMesh(Mesh& mesh) const {
  if (pathPoints.empty()) return;
  for (const Seconds age : ages_) {
    if (age <= 0s) continue;
    // Size and alpha follow this plain share of the time; only the place is eased.
    const auto life = static_cast<float>(age / duration_);
    AddParticle(mesh,
                {.position = ObjectRef().ToLocal(PointAt(ease_.Evaluate(life))), .size = particleSize_, .life = life});
  }
}

}  // namespace tidemates

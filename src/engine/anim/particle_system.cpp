/*
 * Simulates particles that are born at random in the object's rectangle, move under gravity and
 * drag, and die of age. Play starts a period with a burst, and LateUpdate then moves the living,
 * emits what the rate has made due and looks for the end. Two flags keep the phases apart:
 * `emitting_` while more are to be born, `playing_` until the last one is gone.
 */
#include "engine/anim/particle_system.h"

#include <cmath>
#include <random>

namespace tidemates {
namespace {

constexpr int kMaxParticles = 1000;

// Decoration has a generator of its own, so that it never changes what a seeded game draws.
std::minstd_rand generator;

float Draw(Vec2 range) { return std::lerp(range.x, range.y, std::uniform_real_distribution<float>()(generator)); }

}  // namespace

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Describe(Schema<ParticleSystem>& schema) {
  schema.Base<ParticleGraphic>();
  schema.Field("burst", &ParticleSystem::burst_);
  schema.Field("rate", &ParticleSystem::rate_);
  schema.Field("duration", &ParticleSystem::duration_);
  schema.Field("loop", &ParticleSystem::loop_);
  schema.Field("playOnEnable", &ParticleSystem::playOnEnable_);
  schema.Field("stopAction", &ParticleSystem::stopAction_);
  schema.Field("lifetime", &ParticleSystem::lifetime_);
  schema.Field("speed", &ParticleSystem::speed_);
  schema.Field("direction", &ParticleSystem::direction_);
  schema.Field("particleSize", &ParticleSystem::particleSize_);
  schema.Field("spin", &ParticleSystem::spin_);
  schema.Field("gravity", &ParticleSystem::gravity_);
  schema.Field("drag", &ParticleSystem::drag_);
  schema.Field("colors", &ParticleSystem::colors_);
  schema.Method("Play", &ParticleSystem::Play);
  schema.Method("Stop", &ParticleSystem::Stop);
}

ParticleSystem::ParticleSystem() {
  // These replace the constant curves of the base: a particle swells during its first fifth, and
  // fades from 0.6 of its life, to half its alpha at 0.8.
  sizeOverLife = Curve::Parse("0: 0.2; 0.2: 1 OutQuad; 1: 0.6");
  alphaOverLife = Curve::Parse("0.6: 1; 1: 0");
}

void ParticleSystem::Play() {
  emitting_ = playing_ = true;
  time_ = {};
  Emit(burst_);
}

void ParticleSystem::Clear() {
  particles_.clear();
  MarkSceneChanged();
}

void ParticleSystem::OnEnabled() {
  ParticleGraphic::OnEnabled();
  // If Play was called before the object was enabled, a second burst is avoided.
  if (playOnEnable_ && !playing_) Play();
}

void ParticleSystem::OnDisabled() {
  ParticleGraphic::OnDisabled();
  emitting_ = playing_ = false;
  Clear();
}

void ParticleSystem::LateUpdate() {
  if (!playing_ || Time::Delta() == 0s) return;
  // Moving comes first, so that particles born in this frame are shown where they were born.
  Move(static_cast<float>(Time::Delta().count()));
  if (emitting_) EmitOver(Time::Delta());
  if (emitting_ || !particles_.empty()) return;
  // Cleared before the stop action, which may switch off or destroy this very object.
  playing_ = false;
  if (stopAction_ == ParticleStopAction::Disable) Object()->SetActive(false);
  if (stopAction_ == ParticleStopAction::Destroy) Destroy(Object());
}

void ParticleSystem::EmitOver(Seconds step) {
  double due = 0;
  // Whole particles are emitted and the fraction is carried on: at a rate of 10 and steps of 0.016
  // s, the seventh step brings the sum to 1.12, so one is born and 0.12 stays owed. The last step
  // counts only up to the end of the period.
  owed_ = std::modf(owed_ + rate_ * std::min(step, duration_ - time_).count(), &due);
  Emit(static_cast<int>(due));
  time_ += step;
  if (time_ >= duration_) loop_ ? Play() : Stop();
}

void ParticleSystem::Emit(int count) {
  const Rect& area = ObjectRef().LocalRect();
  // At the limit the rest of the request is dropped, not put off.
  for (; count > 0 && ParticleCount() < kMaxParticles; --count) {
    Particle& particle = particles_.emplace_back();
    particle.look.position = {Draw({area.min.x, area.max.x}), Draw({area.min.y, area.max.y})};
    particle.look.size = Draw(particleSize_);
    if (!colors_.empty()) particle.look.color = colors_[generator() % colors_.size()];
    // A vector along x, turned by the drawn angle.
    particle.velocity = Affine::From({}, Draw(direction_), Vec2(1)).Direction({Draw(speed_), 0});
    particle.spin = Draw(spin_);
    // Move divides by the lifetime, so it must stay above 0.
    particle.lifetime = std::max(Draw(lifetime_), 0.01f);
    MarkSceneChanged();
  }
}

void ParticleSystem::Move(float step) {
  if (particles_.empty()) return;
  // An exponential makes the slowing independent of the frame rate: two half steps multiply to the
  // same factor as one whole step.
  const float kept_speed = std::exp(-drag_ * step);
  for (Particle& particle : particles_) {
    particle.velocity = (particle.velocity + gravity_ * step) * kept_speed;
    particle.look.position += particle.velocity * step;
    particle.look.rotation += particle.spin * step;
    particle.look.life += step / particle.lifetime;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.look.life >= 1; });
  MarkSceneChanged();
}

void ParticleSystem::BuildMesh(Mesh& mesh) const {
  for (const Particle& particle : particles_) AddParticle(mesh, particle.look);
}

}  // namespace tidemates

// Sparks, confetti and hearts, born anywhere in the object's rectangle.
//
//   <ParticleSystem name="Burst" size="0" sprite="ui/icons/star" burst="16" speed="200 420" colors="sun, coral"/>
#pragma once

#include "engine/anim/particle_graphic.h"

namespace tidemates {

// What becomes of the object when a system has stopped and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy };
ENUM_NAMES(ParticleStopAction, None, Disable, Destroy)

class ParticleSystem final : public ParticleGraphic {
 public:
  static void Describe(Schema<ParticleSystem>& schema);
  ParticleSystem();

  // Starts over; living particles stay.
  void Play();
  // No more are born; the living ones play out.
  void Stop() { emitting_ = false; }
  void Clear();
  // Until it has stopped and its last particle is gone.
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  void SetStopAction(ParticleStopAction action) { stopAction_ = action; }

  void BuildMesh(Mesh& mesh) const override;

 private:
  // Each particle draws a value between x and y.
  using Range = Vec2;

  struct Particle {
    Look look;
    Vec2 velocity;
    float spin = 0;
    float lifetime = 0;
  };

  void OnEnabled() override;
  void OnDisabled() override;
  void LateUpdate() override;

  void Emit(int count);
  void EmitOver(Seconds step);
  void Move(float step);

  int burst_ = 0;   // at the start of each `duration`
  float rate_ = 0;  // a second, throughout it
  Seconds duration_ = 0.5s;
  bool loop_ = false;
  bool playOnEnable_ = true;
  ParticleStopAction stopAction_ = ParticleStopAction::None;
  Range lifetime_{0.6f, 1};  // seconds
  Range speed_{120, 320};    // units a second
  Range direction_{0, 360};  // degrees; 90 is up
  Range particleSize_{16, 32};
  Range spin_{0, 0};  // degrees a second
  Vec2 gravity_{0, 0};
  float drag_ = 0;  // speed falls to 1/e in 1/drag seconds
  std::vector<Color> colors_;

  std::vector<Particle> particles_;
  Seconds time_{};
  double owed_ = 0;  // the fraction of a particle that `rate` has not yet emitted
  bool emitting_ = false;
  bool playing_ = false;
};

}  // namespace tidemates

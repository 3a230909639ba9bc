// Components that change the look of the graphic on their object while they are enabled.
#pragma once

#include "engine/ui/graphic.h"

namespace tidemates {

class MeshEffect : public Visual {
 public:
  // Effects run in the order of their components.
  virtual void Apply(const Graphic& graphic, Mesh& mesh) const = 0;

 protected:
  MeshEffect() : Visual(Role::Effect) {}
};

// Multiplies the graphic by colours that run "from" the top "to" the bottom. "angle" turns that anticlockwise, in
// degrees: 90 runs from left to right.
class Gradient final : public MeshEffect {
 public:
  static void Describe(Schema<Gradient>& schema);

  Color From() const { return from_; }
  Color To() const { return to_; }
  void SetColors(Color from, Color to);
  void Apply(const Graphic& graphic, Mesh& mesh) const override;

 private:
  Color from_;
  Color to_;
  float angle_ = 0;
};

void MultiplyByGradient(std::span<Vertex> vertices, const Rect& rect, Color from, Color to, float degrees);

// A shadow behind a box, a picture or text: moved by "offset", its edge blurred over "blur" units and (for a box)
// grown by "spread". It fades with the graphic.
class Shadow final : public MeshEffect {
 public:
  static void Describe(Schema<Shadow>& schema);

  Color GetColor() const { return color_; }
  void SetColor(Color color) { Change(color_, color); }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { Change(offset_, offset); }
  void Apply(const Graphic& graphic, Mesh& mesh) const override;

 private:
  void AddSilhouette(Mesh& shadow, const Mesh& mesh) const;

  Color color_{0, 0, 0, 0.25f};
  Vec2 offset_{0, -6};
  float blur_ = 16;
  float spread_ = 0;
};

// A slanted band of light that crosses the graphic in "duration"; with "loop", again after each "interval".
class Shine final : public MeshEffect {
 public:
  static void Describe(Schema<Shine>& schema);

  void Play();
  void Stop();
  bool IsPlaying() const { return elapsed_.has_value(); }
  void Apply(const Graphic& graphic, Mesh& mesh) const override;

 private:
  void OnEnabled() override;
  void Update() override;

  Color color_{1, 1, 1, 0.45f};
  float width_ = 96;
  Seconds duration_ = 0.8s;
  Seconds interval_ = 2s;
  bool loop_ = true;
  bool play_on_enable_ = true;
  std::optional<Seconds> elapsed_;
};

}  // namespace tidemates

// A small synthesiser: struck and held notes made of sine partials, filtered noise and a room.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tidemates::sounds {

inline constexpr int kSampleRate = 32000;

struct Partial {
  float ratio;  // of the note's frequency
  float gain;
  float decay;  // seconds to fall to 1/e
};

struct Instrument {
  std::vector<Partial> partials;
  float attack;   // seconds
  float release;  // seconds after the note's length
};

extern const Instrument kBell, kMarimba, kKeys, kPluck, kPad, kBass, kFlute;

// Times are in seconds, pitches are MIDI numbers (60 is middle C), pan runs from -1 (left) to 1.
struct Note {
  float at;
  float pitch;
  float length = 0.3f;
  float gain = 1;
  float pan = 0;
};

// A sine that slides between two frequencies as it dies away: pops, thumps and chirps.
struct Glide {
  float at;
  float length;
  float from_hz;
  float to_hz;
  float gain = 1;
  float pan = 0;
};

// Noise through a moving band-pass filter: swishes, shakers and surf.
struct Noise {
  float at;
  float length;
  float from_hz;
  float to_hz;
  float peak = 0.5f;  // where in its length it is loudest
  float gain = 1;
  float pan = 0;
};

// A stereo sound under construction. In a loop, whatever runs past the end comes in at the start, so it has no seam.
class Track {
 public:
  enum class Kind { Once, Loop };

  explicit Track(float seconds, Kind kind = Kind::Once);

  Track& Play(const Instrument& instrument, const Note& note);
  Track& Play(const Glide& glide);
  Track& Play(const Noise& noise);
  // One note every `step` seconds.
  Track& Run(const Instrument& instrument, float at, float step, const std::vector<float>& pitches, float gain = 1);
  Track& Reverb(float wet);
  // The same numbers in every build.
  float Random(float low, float high);

  // A 16-bit WAV file whose loudest sample is `peak` of full scale.
  std::string ToWav(float peak) const;

 private:
  void Mix(float at, const std::vector<float>& samples, float gain, float pan);

  Kind kind_;
  std::vector<float> left_;
  std::vector<float> right_;
  std::minstd_rand random_;
};

}  // namespace tidemates::sounds

/*
 * Turns notes, glides and noise into stereo samples and packs them as a WAV file. Each Play
 * overload that takes one sound renders it in mono, and Mix pans it and adds it to both sides at
 * its start time. Reverb reworks only what has been mixed so far, so it belongs after the last
 * Play. ToWav scales the whole track to the wanted peak, so gains matter only relative to each
 * other within a track.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tidemates::sounds {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::max(seconds, 0.0f) * kSampleRate); }

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Parallel damped echoes, diffused by two all-pass filters. `spread` makes the two sides differ.
void AddRoom(std::vector<float>& samples, float wet, std::size_t spread, bool loop) {
  // For a loop, up to the last 4 s go through the room first, so that their echoes already ring
  // when the start is reached. The room's output for this lead-in is dropped below.
  const std::size_t lead_in = loop ? std::min(Samples(4), samples.size()) : 0;
  std::vector<float> dry(samples.end() - static_cast<std::ptrdiff_t>(lead_in), samples.end());
  dry.insert(dry.end(), samples.begin(), samples.end());

  std::vector<float> room(dry.size());
  for (const std::size_t delay : {941, 1063, 1187, 1319, 1453, 1567}) {
    std::vector<float> line(delay + spread);
    float damped = 0;
    for (std::size_t i = 0, at = 0; i < dry.size(); ++i, at = at + 1 == line.size() ? 0 : at + 1) {
      room[i] += line[at] / 6;
      // A low-pass in the feedback path: each trip round the line loses treble. The factor 0.82
      // must stay below 1 or the echoes would grow.
      damped += 0.55f * (line[at] - damped);
      line[at] = dry[i] + 0.82f * damped;
    }
  }
  for (const std::size_t delay : {401, 163}) {
    std::vector<float> line(delay + spread);
    for (std::size_t i = 0, at = 0; i < room.size(); ++i, at = at + 1 == line.size() ? 0 : at + 1) {
      const float delayed = line[at];
      line[at] = room[i] + 0.5f * delayed;
      room[i] = delayed - 0.5f * line[at];
    }
  }
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += wet * room[i + lead_in];
}

// Lowest byte first, as WAV wants: 32000 in four bytes is 00 7D 00 00.
void Append(std::string& bytes, std::size_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

const Instrument kBell{{{1, 1, 0.55f}, {2, 0.3f, 0.3f}, {3.01f, 0.12f, 0.16f}, {4.2f, 0.06f, 0.07f}}, 0.003f, 0.7f};
const Instrument kMarimba{{{1, 1, 0.2f}, {4, 0.2f, 0.04f}, {9.9f, 0.04f, 0.012f}}, 0.002f, 0.25f};
const Instrument kKeys{{{1, 1, 1.3f}, {2, 0.32f, 0.7f}, {3, 0.1f, 0.35f}, {7, 0.03f, 0.06f}}, 0.006f, 0.3f};
const Instrument kPluck{
    {{1, 1, 0.7f}, {2, 0.5f, 0.35f}, {3, 0.26f, 0.2f}, {4, 0.12f, 0.12f}, {5, 0.06f, 0.07f}}, 0.004f, 0.3f};
const Instrument kPad{{{1, 0.7f, 30}, {1.004f, 0.35f, 30}, {2, 0.2f, 12}, {2.995f, 0.07f, 8}}, 0.8f, 1.1f};
const Instrument kBass{{{1, 1, 1.2f}, {2, 0.5f, 0.5f}, {3, 0.2f, 0.25f}}, 0.012f, 0.12f};
const Instrument kFlute{{{1, 1, 2.5f}, {2, 0.16f, 1.5f}, {3, 0.05f, 0.8f}}, 0.06f, 0.22f};

Track::Track(float seconds, Kind kind) : kind_(kind), left_(Samples(seconds)), right_(left_.size()) {}

Track& Track::Play(const Instrument& instrument, const Note& note) {
  std::vector<float> samples(Samples(note.length + instrument.release));
  const double hz = 440 * std::exp2((note.pitch - 69) / 12);
  for (const Partial& partial : instrument.partials) {
    // Partials above 14400 Hz are left out; past 16000 Hz, half the sample rate, they would fold
    // back as wrong tones.
    if (hz * partial.ratio > 0.45 * kSampleRate) continue;
    // A decaying sine by its two-term recurrence, which costs two multiplications a sample.
    const double step = 2 * std::numbers::pi * hz * partial.ratio / kSampleRate;
    const double fall = std::exp(-1.0 / (partial.decay * kSampleRate));
    const double feedback = 2 * fall * std::cos(step);
    double current = 0;
    double next = partial.gain * fall * std::sin(step);
    // After nine decays a partial is down to about 0.0001 of its gain, so the rest is not
    // computed.
    const std::size_t audible = std::min(samples.size(), Samples(9 * partial.decay));
    for (std::size_t i = 0; i < audible; ++i) {
      samples[i] += static_cast<float>(current);
      const double after = feedback * next - fall * fall * current;
      current = next;
      next = after;
    }
  }
  const std::size_t attack = std::min(Samples(instrument.attack), samples.size());
  const std::size_t release = Samples(instrument.release);
  for (std::size_t i = 0; i < attack; ++i) samples[i] *= Smooth(float(i) / float(attack));
  // The samples include the release, so this index stays in range as long as the note's length is
  // not negative.
  for (std::size_t i = 0; i < release; ++i) samples[samples.size() - 1 - i] *= Smooth(float(i) / float(release));
  Mix(note.at, samples, note.gain, note.pan);
  return *this;
}

Track& Track::Play(const Glide& glide) {
  std::vector<float> samples(Samples(glide.length));
  float phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / float(samples.size());
    // The phase is summed up because the frequency changes. It moves by equal ratios, so 120 to 50
    // Hz passes 77 Hz halfway, and both ends must be above zero.
    phase += 2 * kPi * glide.from_hz * std::pow(glide.to_hz / glide.from_hz, t) / kSampleRate;
    samples[i] = std::sin(phase) * Smooth(t / 0.05f) * (1 - t) * (1 - t);
  }
  Mix(glide.at, samples, glide.gain, glide.pan);
  return *this;
}

Track& Track::Play(const Noise& noise) {
  std::vector<float> samples(Samples(noise.length));
  float low = 0;
  float band = 0;
  float soft = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / float(samples.size());
    const float tuning = std::min(2 * kPi * (noise.from_hz + (noise.to_hz - noise.from_hz) * t) / kSampleRate, 1.0f);
    low += tuning * band;
    band += tuning * (Random(-1, 1) - low - 0.9f * band);
    soft += tuning * (band - soft);
    const float level = Smooth(t < noise.peak ? t / noise.peak : (1 - t) / (1 - noise.peak));
    samples[i] = soft * level * level / std::sqrt(tuning);
  }
  Mix(noise.at, samples, noise.gain, noise.pan);
  return *this;
}

Track& Track::Run(const Instrument& instrument, float at, float step, const std::vector<float>& pitches, float gain) {
  float pan = 0.2f;
  for (const float pitch : pitches) {
    Play(instrument, {at, pitch, 0.3f, gain, pan = -pan});
    at += step;
  }
  return *this;
}

Track& Track::Reverb(float wet) {
  AddRoom(left_, wet, 0, kind_ == Kind::Loop);
  AddRoom(right_, wet, 37, kind_ == Kind::Loop);
  return *this;
}

float Track::Random(float low, float high) { return low + (high - low) * float(random_()) / float(random_.max()); }

void Track::Mix(float at, const std::vector<float>& samples, float gain, float pan) {
  // The squares of the two gains add up to `gain` squared, so loudness holds across the pan; the
  // middle gives each side 0.71.
  const float left = gain * std::cos((pan + 1) * kPi / 4);
  const float right = gain * std::sin((pan + 1) * kPi / 4);
  std::size_t index = Samples(at);
  for (const float sample : samples) {
    if (index >= left_.size()) {
      if (kind_ == Kind::Once) return;
      // The remainder also brings in a sound that starts past the end. It needs a loop of at least
      // one sample.
      index %= left_.size();
    }
    left_[index] += sample * left;
    right_[index++] += sample * right;
  }
}

std::string Track::ToWav(float peak) const {
  constexpr std::size_t kFrameBytes = 4;
  const std::size_t data_bytes = left_.size() * kFrameBytes;
  std::string bytes = "RIFF";
  Append(bytes, 36 + data_bytes, 4);
  bytes += "WAVEfmt ";
  Append(bytes, 16, 4);  // the size of the format chunk
  Append(bytes, 1, 2);   // PCM
  Append(bytes, 2, 2);   // channels
  Append(bytes, kSampleRate, 4);
  Append(bytes, kSampleRate * kFrameBytes, 4);
  Append(bytes, kFrameBytes, 2);
  Append(bytes, 16, 2);  // bits a sample
  bytes += "data";
  Append(bytes, data_bytes, 4);

  // Starts above zero so that a silent track does not divide by zero.
  float loudest = 1e-6f;
  for (std::size_t i = 0; i < left_.size(); ++i) loudest = std::max({loudest, std::abs(left_[i]), std::abs(right_[i])});
  for (std::size_t i = 0; i < left_.size(); ++i) {
    // A one-shot fades over its last fifth, which also softens a reverb cut short by the end. A
    // loop must not fade, or its seam would be heard.
    const float fade = kind_ == Kind::Loop ? 1 : Smooth(5 * float(left_.size() - 1 - i) / float(left_.size()));
    for (const float sample : {left_[i], right_[i]}) {
      // `peak` must not exceed 1, or the product leaves the 16-bit range.
      Append(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * fade * peak / loudest * 32767)), 2);
    }
  }
  return bytes;
}

}  // namespace tidemates::sounds

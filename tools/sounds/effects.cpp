/*
 * Builds the game's interface sounds, story effects and ambiences from instrument notes, gliding
 * tones and bands of noise laid on a Track. Small builders shape one kind of sound each, and the
 * two lists at the end pair a name and a number with a function that makes the track. Listing a
 * recipe renders nothing: the track comes into being when its function is called, so whatever a
 * function needs must be held inside it.
 */
#include "tools/sounds/recipes.h"

namespace tidemates::sounds {
namespace {

Track Tap(float pitch) { return Track(0.18f).Play(kMarimba, {0, pitch, 0.02f}).Play(Glide{0, 0.04f, 420, 240, 0.4f}); }

// The tone under the noise heads for half the noise's end: 450 to 1500 gives a tone from 450 to
// 750. The order of the two arguments decides whether the swish rises or falls.
Track Swish(float from_hz, float to_hz) {
  return Track(0.3f).Play(Noise{0, 0.26f, from_hz, to_hz, 0.4f}).Play(Glide{0.04f, 0.2f, from_hz, to_hz / 2, 0.15f});
}

// The extra 1 leaves room for the last note and the reverb to ring out: three notes with a step of
// 0.1 make a track of 1.3.
Track Chime(const Instrument& instrument, float step, const std::vector<float>& pitches) {
  return Track(step * float(pitches.size()) + 1).Run(instrument, 0, step, pitches).Reverb(0.4f);
}

// A quick run that opens into a held chord.
Track Flourish(const std::vector<float>& run, const std::vector<float>& chord) {
  // The chord enters one step after the last note of the run, so this 0.075 must match the step
  // given to Run below. Five notes put the chord at 0.375.
  const float arrival = 0.075f * float(run.size());
  Track track(arrival + 1.8f);
  track.Run(kBell, 0, 0.075f, run, 0.7f).Play(Noise{0, arrival + 0.5f, 2000, 5000, 0.5f, 0.15f});
  for (const float pitch : chord) {
    // Each chord note is doubled by a quieter bell 12 higher.
    track.Play(kKeys, {arrival, pitch, 1, 0.45f}).Play(kBell, {arrival, pitch + 12, 0.6f, 0.25f});
  }
  return track.Reverb(0.5f);
}

// Needs at least one time, in rising order, because the last one sets the track's length: the
// heartbeat gets 1.09 + 0.2 + 0.25 = 1.54.
Track Thumps(const std::vector<float>& times, float hz, float length) {
  Track track(times.back() + length + 0.25f);
  for (const float at : times) {
    track.Play(Glide{at, length, hz, hz / 2}).Play(Noise{at, 0.05f, 4 * hz, 2 * hz, 0.1f, 0.6f});
  }
  return track.Reverb(0.2f);
}

Track Applause() {
  Track track(3.2f);
  for (int clap = 0; clap < 420; ++clap) {
    // Adding two draws spreads the claps over 0 to 2.9 and thins them out towards both ends, where
    // one even draw would start and stop abruptly. The last can end at 2.94, inside the track.
    const float at = track.Random(0, 0.6f) + track.Random(0, 2.3f);
    const float hz = track.Random(900, 2400);
    track.Play(Noise{at, 0.04f, hz, hz, 0.06f, track.Random(0.3f, 1), track.Random(-0.9f, 0.9f)});
  }
  return track.Reverb(0.5f);
}

Track Splash() {
  Track track(1.4f);
  track.Play(Glide{0, 0.18f, 260, 90, 0.6f}).Play(Noise{0.02f, 1.1f, 2600, 900, 0.08f});
  for (int drop = 0; drop < 14; ++drop) {
    const float hz = track.Random(500, 1300);
    // Each drop glides upwards, for instance from 500 to 850, and ends by 1.06 at the latest,
    // before the track does.
    track.Play(Glide{track.Random(0.2f, 1), 0.06f, hz, 1.7f * hz, 0.15f, track.Random(-0.7f, 0.7f)});
  }
  return track;
}

Track Sting() {
  Track track(2.6f);
  track.Play(Glide{0, 0.7f, 130, 45, 1.5f});
  for (const float pitch : {45, 57, 60, 64, 65}) track.Play(kKeys, {0, pitch, 1.8f, 0.5f});
  return track.Reverb(0.6f);
}

void AddAffinity(std::vector<Recipe>& recipes, const std::string& gender, float root) {
  const auto add = [&](const std::string& change, const Instrument& instrument, float step, std::vector<float> tune) {
    // The tunes are offsets from the root: {0, 7} becomes 79 and 86 for a root of 79, but 72 and
    // 79 for a root of 72.
    for (float& pitch : tune) pitch += root;
    // Captures by copy, since the recipe outlives this call along with its tune and step.
    recipes.push_back({"Affinity_" + change + "_" + gender, 0.45f, [=] { return Chime(instrument, step, tune); }});
  };
  add("One", kBell, 0.09f, {0, 7});
  add("Two", kBell, 0.08f, {0, 4, 7, 12});
  add("Minus_One", kKeys, 0.16f, {-9, -12});
  add("Minus_Two", kKeys, 0.17f, {-5, -9, -13});
}

// The story plays these once, as effects, so each rises from silence and fades away rather than looping.
Track Waves() {
  Track track(18);
  for (const float at : {0.0f, 5.6f, 11.4f}) {
    const float pan = track.Random(-0.5f, 0.5f);
    // The higher noise follows 1.8 later on the opposite side, so each wave moves across the
    // listener.
    track.Play(Noise{at, 7.5f, 160, 420, 0.4f, 1, pan}).Play(Noise{at + 1.8f, 5, 1100, 2200, 0.25f, 0.35f, -pan});
  }
  return track;
}

Track Night() {
  Track track(16);
  // Each stretch lasts 9 but the next starts after 4, so the bed has no gap up to the track's end
  // at 16.
  for (const float at : {0, 4, 8}) track.Play(Noise{at, 9, 220, 300, 0.5f, 0.5f, track.Random(-0.6f, 0.6f)});
  for (const float pan : {-0.7f, 0.6f}) {
    // One caller per side, each with its own random gaps. Stopping at 15.4 lets the last group of
    // three pulses end by 15.56, within the track.
    for (float at = track.Random(0.4f, 1); at < 15.4f; at += track.Random(0.7f, 1.6f)) {
      // The side also sets the pitch, which keeps the callers apart: 3490 at -0.7 and 3880 at 0.6.
      const float hz = 3700 + 300 * pan;
      for (const float pulse : {0.0f, 0.055f, 0.11f}) track.Play(Glide{at + pulse, 0.05f, hz, hz, 0.12f, pan});
    }
  }
  return track.Reverb(0.4f);
}

Track Rain() {
  Track track(12);
  // Gusts start 1 apart and last 4, so up to four overlap, while the remainder switches sides:
  // -0.5 for gust 0, 0.5 for gust 1.
  for (int gust = 0; gust < 12; ++gust) track.Play(Noise{float(gust), 4, 1500, 1900, 0.5f, 0.5f, gust % 2 - 0.5f});
  for (int drop = 0; drop < 260; ++drop) {
    const float hz = track.Random(1400, 3200);
    track.Play(Glide{track.Random(0, 12), 0.015f, hz, 1.3f * hz, track.Random(0.05f, 0.3f), track.Random(-1, 1)});
  }
  return track;
}

}  // namespace

std::vector<Recipe> Effects() {
  std::vector<Recipe> recipes{
      {"Ui_Tap_Basic", 0.35f, [] { return Tap(79); }},
      {"Ui_Tap_Close", 0.3f, [] { return Tap(72); }},
      {"Ui_Tap_Custom_Left", 0.3f, [] { return Tap(76); }},
      {"Ui_Tap_Custom_Right", 0.3f, [] { return Tap(81); }},
      {"Ui_Tap_Narrative", 0.35f, [] { return Track(0.4f).Run(kMarimba, 0, 0.06f, {76, 83}); }},
      {"Ui_Panel_In", 0.3f, [] { return Swish(450, 1500); }},
      {"Ui_Panel_Out", 0.3f, [] { return Swish(1200, 450); }},
      {"UI_ProgressMeterUp", 0.35f, [] { return Chime(kMarimba, 0.06f, {67, 69, 72, 74, 76, 79}); }},
      {"UI_ProgressMeterClaim", 0.5f, [] { return Flourish({79, 84}, {60, 67, 76}); }},
      {"UI_CompPresentToken", 0.4f, [] { return Chime(kBell, 0.07f, {83, 88}); }},
      {"Open_Gift", 0.5f, [] { return Swish(350, 2400).Play(Glide{0.14f, 0.1f, 260, 900, 1.5f}); }},
      {"Open_Gift_Reward", 0.55f, [] { return Flourish({72, 76, 79, 84, 88}, {60, 67, 72, 76}); }},
      {"quest_done", 0.45f, [] { return Chime(kBell, 0.1f, {79, 84, 88}); }},
      {"new_couple", 0.55f, [] { return Flourish({65, 69, 72, 76, 77, 81, 84}, {53, 64, 69, 72}); }},
      {"tidemate_presentation", 0.55f, [] { return Flourish({67, 71, 74, 78}, {55, 62, 66, 71}); }},

      {"Sfx_Applause", 0.5f, Applause},
      {"Sfx_Camera", 0.4f, [] { return Thumps({0, 0.07f}, 1100, 0.025f); }},
      {"Sfx_Chime", 0.45f, [] { return Chime(kBell, 0.35f, {76, 72, 79}); }},
      {"Sfx_Clink", 0.35f, [] { return Chime(kBell, 0.04f, {98, 101.4f}); }},
      {"Sfx_Heartbeat", 0.7f, [] { return Thumps({0, 0.24f, 0.85f, 1.09f}, 120, 0.2f); }},
      {"Sfx_Knock", 0.55f, [] { return Thumps({0, 0.19f, 0.38f}, 260, 0.08f); }},
      {"Sfx_Message", 0.4f, [] { return Chime(kMarimba, 0.11f, {84, 91, 88}); }},
      {"Sfx_Sparkle", 0.35f, [] { return Chime(kBell, 0.05f, {84, 91, 88, 96, 93, 100}); }},
      {"Sfx_Splash", 0.5f, Splash},
      {"Sfx_Sting", 0.6f, Sting},
  };
  // Both calls append the same four tunes, with the second set 7 lower.
  AddAffinity(recipes, "Female", 79);
  AddAffinity(recipes, "Male", 72);
  return recipes;
}

std::vector<Recipe> Ambiences() {
  return {{"Ambience_Waves", 0.3f, Waves}, {"Ambience_Night", 0.18f, Night}, {"Ambience_Rain", 0.2f, Rain}};
}

}  // namespace tidemates::sounds

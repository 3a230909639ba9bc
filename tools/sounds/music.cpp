/*
 * Renders three looped songs and hands them out as recipes. A song is a table of chords, one-bar
 * patterns and two melodies; Performance turns it into timed notes on one Track, then adds the
 * room over the finished mix. Timing, loudness and the shaker's noise all draw from that track's
 * one random sequence, so adding, dropping or reordering a draw changes the ones after it.
 */
#include <cctype>
#include <sstream>
#include <string_view>

#include "tools/sounds/recipes.h"

namespace tidemates::sounds {
namespace {

// Patterns are indexed from 0 to 7, so `figure`, `bass` and `drums` each need at least eight
// characters.
constexpr int kSteps = 8;  // quavers in a bar

struct Chord {
  float bass;
  std::vector<float> voices;
};

// Eight bars, played three times: the accompaniment alone, then under the tune, then under its answer.
// Patterns have one character a quaver.
struct Song {
  float beats_per_minute;
  float swing;  // how late the off-beats are, as a part of a quaver
  std::vector<Chord> chords;
  const Instrument& figure_instrument;
  // A digit with no such voice in the current chord matches nothing and stays silent, so '3' needs
  // a fourth voice.
  std::string_view figure;  // a digit is a voice of the chord, 'x' strums them all
  std::string_view bass;    // 'r' is the root, 'f' its fifth
  std::string_view drums;   // 'k' is a soft kick, 's' a shaker
  const Instrument& lead;
  std::string_view tune;  // one word a quaver: a pitch, '-' to hold it, '.' to rest; '|' only helps the eye
  std::string_view answer;
};

class Performance {
 public:
  // A beat is two quavers, hence 30 over the tempo: 88 beats a minute give 0.341 s a quaver, and
  // 24 bars last about 65.5 s. `track_` is sized from `quaver_` and `bars_`, so both must stay
  // declared before it. Only a reference to the song is kept, so the song must outlive this
  // object.
  explicit Performance(const Song& song)
      : song_(song),
        quaver_(30 / song.beats_per_minute),
        bars_(int(song.chords.size())),
        track_(float(3 * bars_ * kSteps) * quaver_, Track::Kind::Loop) {}

  // The drums join halfway through the first pass, at bar 4 of 8. Reverb comes last because it
  // works on what is already mixed; a note played after it would have no room.
  Track Record() {
    for (int bar = 0; bar < 3 * bars_; ++bar) {
      Accompany(bar, song_.chords[bar % bars_]);
      if (bar >= bars_ / 2) Drum(bar);
    }
    Lead(bars_, song_.tune);
    Lead(2 * bars_, song_.answer);
    return track_.Reverb(0.45f);
  }

 private:
  // Odd steps are the off-beats, in any bar, as a bar has an even number of steps. At 88 beats a
  // minute with swing 0.16, step 3 falls at 3.16 * 0.341 = 1.08 s, plus up to 8 ms of chance.
  float Time(int step) { return (float(step) + float(step % 2) * song_.swing) * quaver_ + track_.Random(0, 0.008f); }
  float Touch(float gain) { return gain * track_.Random(0.8f, 1); }

  void Accompany(int bar, const Chord& chord) {
    float pan = 0.6f;
    for (const float pitch : chord.voices) {
      // The sign flips before each use, so the voices alternate between left and right. The
      // release runs on into the next bar, and from the last bar round to the first.
      track_.Play(kPad, {Time(bar * kSteps), pitch, (kSteps - 1) * quaver_, 0.07f, pan = -pan});
    }
    for (int step = 0; step < kSteps; ++step) {
      const float at = Time(bar * kSteps + step);
      for (std::size_t voice = 0; voice < chord.voices.size(); ++voice) {
        const bool strum = song_.figure[step] == 'x';
        if (!strum && song_.figure[step] != char('0' + voice)) continue;
        // A strum starts each voice 14 ms after the one before, so four voices spread over 42 ms,
        // panned from -0.4 to 0.2.
        track_.Play(song_.figure_instrument, {at + (strum ? 0.014f * float(voice) : 0), chord.voices[voice],
                                              2 * quaver_, Touch(strum ? 0.13f : 0.22f), 0.2f * float(voice) - 0.4f});
      }
      if (song_.bass[step] != '.') {
        track_.Play(kBass, {at, chord.bass + (song_.bass[step] == 'f' ? 7 : 0), 2.6f * quaver_, Touch(0.34f)});
      }
    }
  }

  void Drum(int bar) {
    for (int step = 0; step < kSteps; ++step) {
      const float at = Time(bar * kSteps + step);
      if (song_.drums[step] == 'k') track_.Play(Glide{at, 0.16f, 120, 50, Touch(0.35f)});
      if (song_.drums[step] == 's') track_.Play(Noise{at, 0.09f, 4200, 4800, 0.2f, Touch(0.05f), 0.4f});
    }
  }

  void Lead(int first_bar, std::string_view tune) {
    std::vector<Note> notes;
    std::istringstream words{std::string(tune)};
    int step = first_bar * kSteps;
    for (std::string word; words >> word;) {
      if (word == "|") continue;
      // A hold lengthens the note gathered last, so a pitch must come before it, and nothing is
      // played until all words are read. A pitch with one '-' lasts 0.9 + 1 = 1.9 quavers.
      if (word == "-") notes.back().length += quaver_;
      if (std::isdigit(word.front())) notes.push_back({Time(step), std::stof(word), 0.9f * quaver_, Touch(0.3f), 0.1f});
      ++step;
    }
    for (const Note& note : notes) track_.Play(song_.lead, note);
  }

  const Song& song_;
  float quaver_;
  int bars_;
  Track track_;
};

// Easy-going, in F major.
Track Home() {
  const Song song{
      .beats_per_minute = 88,
      .swing = 0.16f,
      .chords = {{41, {57, 60, 64, 67}},
                 {45, {55, 60, 64, 67}},
                 {46, {57, 62, 65, 69}},
                 {48, {55, 58, 62, 65}},
                 {50, {57, 60, 64, 65}},
                 {45, {55, 60, 64, 67}},
                 {43, {58, 62, 65, 69}},
                 {48, {58, 62, 64, 67}}},
      .figure_instrument = kKeys,
      .figure = "x..x..2.",
      .bass = "r...f...",
      .drums = "k.s.kss.",
      .lead = kBell,
      .tune =
          "72 - 69 72 76 - - . | 76 74 72 - 67 - - . | 74 - 70 74 77 - - . | 79 77 74 - 72 - - . |"
          "77 - 76 74 69 - - . | 72 - 76 - 79 - 76 . | 74 - - 72 70 - 69 - | 67 - - - . . . .",
      .answer =
          "81 - - 79 77 - 76 - | 79 - - - . 72 74 76 | 77 - - 74 81 - 77 - | 79 - - - . . 74 76 |"
          "77 - 81 - 84 - 81 - | 79 - 76 - 72 - - . | 74 - 77 - 70 - 74 - | 72 - - - . . . .",
  };
  return Performance(song).Record();
}

// Night and gold: slow, in D minor.
Track Highward() {
  const Song song{
      .beats_per_minute = 76,
      .swing = 0,
      .chords = {{38, {57, 62, 64, 65}},
                 {46, {57, 58, 62, 65}},
                 {41, {57, 60, 64, 65}},
                 {48, {55, 60, 62, 64}},
                 {43, {55, 58, 62, 65}},
                 {38, {53, 57, 62, 65}},
                 {46, {53, 58, 62, 69}},
                 {45, {57, 61, 64, 67}}},
      .figure_instrument = kPluck,
      .figure = "01231321",
      .bass = "r....r..",
      .drums = "k...s..s",
      .lead = kKeys,
      .tune =
          "69 - - - 74 - 76 - | 77 - - - 74 - - . | 72 - - - 77 - 76 - | 74 - 72 - 67 - - . |"
          "70 - - - 74 - 77 - | 76 - 74 - 69 - - . | 70 - 74 - 77 - 74 - | 73 - - - - - . .",
      .answer =
          "81 - - - 77 - 76 74 | 77 - - - - . 74 77 | 81 - - 79 77 - 72 - | 76 - - - - . 76 77 |"
          "79 - - - 82 - 81 79 | 77 - - - 74 - - . | 74 - 77 - 74 - 70 - | 69 - - - - - . .",
  };
  return Performance(song).Record();
}

// Sea and sunset: a light sway in G major.
Track Sunmere() {
  // Strums and bass notes both fall on quavers 0, 3 and 6, which splits the bar 3 + 3 + 2.
  const Song song{
      .beats_per_minute = 98,
      .swing = 0.06f,
      .chords = {{43, {55, 59, 62, 66}},
                 {40, {55, 59, 62, 64}},
                 {48, {55, 59, 60, 64}},
                 {38, {54, 57, 62, 64}},
                 {47, {54, 57, 59, 62}},
                 {40, {55, 59, 64, 67}},
                 {45, {55, 60, 64, 67}},
                 {38, {54, 57, 60, 64}}},
      .figure_instrument = kPluck,
      .figure = "x.1x.2x3",
      .bass = "r..f..r.",
      .drums = "kssskss.",
      .lead = kFlute,
      .tune =
          "71 - - 74 - - 76 74 | 71 - - - . . 67 69 | 71 - - 72 - - 76 - | 74 - - - . . . . |"
          "74 - - 78 - - 76 74 | 76 - - 71 - - . . | 72 - - 71 - - 67 - | 69 - - - - . . .",
      .answer =
          "79 - - 78 - - 74 - | 76 - - - . 71 74 76 | 79 - - 76 - - 72 - | 74 - - - . . 76 78 |"
          "78 - - 74 - - 71 - | 79 - - 76 - - 71 - | 72 - 76 - 71 - 69 - | 69 - - 66 - - . .",
  };
  return Performance(song).Record();
}

}  // namespace

// The recipes hold the functions, not finished tracks: a song is rendered only when `make` is
// called.
std::vector<Recipe> Music() {
  return {{"Play_Music_Home", 0.42f, Home}, {"Music_Highward", 0.36f, Highward}, {"Music_Sunmere", 0.36f, Sunmere}};
}

}  // namespace tidemates::sounds

// Plays the open episode as a player would, by real taps. Each call throws when the story does not get there.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/ref.h"
#include "support/headless_game.h"

namespace tidemates {

class NarrativeOption;

class StoryReader {
 public:
  enum class Prompt {
    Line,    // written out, waiting for a tap
    Choice,  // its options take taps
    Other,   // a popup or another screen waits for the player
    End,     // the episode is over, or the story scene has gone
  };

  explicit StoryReader(HeadlessGame& game) : game_(game) {}

  // Lets time pass until the story needs the player.
  Prompt Settle();
  // Taps through lines until something else comes, or `enough` holds of a written line.
  Prompt Read(const std::function<bool()>& enough = nullptr);
  // Ends the line that is being shown.
  void Next();

  // Of the waiting choice, however it is presented.
  static std::vector<Ref<NarrativeOption>> Options();
  // Taps an option, counted from 0. A picture choice still needs its confirmation.
  void Choose(int index);

 private:
  HeadlessGame& game_;
};

}  // namespace tidemates

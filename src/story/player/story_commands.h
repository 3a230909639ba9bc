// How a topic gives its commands and functions to stories: one table in its own source file.
//
//   void Command_ShowDivider(NarrativeCanvas& canvas, const Words& words);              // the story goes straight on
//   void Command_Couple(NarrativeCanvas& canvas, const Words& words, Action complete);  // it waits for `complete`
//   Routine Command_Delay(NarrativeCanvas& canvas, Words words);                        // it waits for the routine
//   Tessel::Value Function_Name(NarrativeCanvas& canvas, Tessel::Arguments arguments);
//
//   const StoryCommands kCommands{{"showDivider", Command_ShowDivider}, {"delayMS", Command_Delay}};
//   const StoryFunctions kFunctions{{"name", 1, Function_Name}};
//
// A command that throws is logged and counts as complete. A completion works once, and not after the run restarted.
// A new name also goes into tools/story/vocabulary.cpp.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/ref.h"
#include "story/runtime/library.h"

namespace tidemates {

class NarrativeCanvas;

// What follows a command's name, split at blanks.
using Words = std::vector<std::string>;

struct StoryCommand {
  using Plain = void (*)(NarrativeCanvas&, const Words&);
  using Blocking = void (*)(NarrativeCanvas&, const Words&, Action complete);
  // Runs as a routine of the canvas, so it must not hide the canvas's object.
  using Timed = Routine (*)(NarrativeCanvas&, Words);

  const char* name;
  std::variant<Plain, Blocking, Timed> handler;
};

struct StoryFunction {
  const char* name;
  int parameterCount;  // Or Tessel::kAnyParameterCount.
  Tessel::Value (*handler)(NarrativeCanvas&, Tessel::Arguments);
};

template <class Entry>
class StoryTable {
 public:
  StoryTable(std::initializer_list<Entry> entries) { Entries().insert(Entries().end(), entries); }

  // Of every topic.
  static std::span<const Entry> All() { return Entries(); }

 private:
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
};

using StoryCommands = StoryTable<StoryCommand>;
using StoryFunctions = StoryTable<StoryFunction>;

}  // namespace tidemates

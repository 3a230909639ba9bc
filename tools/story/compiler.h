// Compiles story scripts (docs/writing-stories.md). The same source always gives the same bytes.
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "story/runtime/program.h"

namespace tidemates::script {

// Its message reads "file:line: reason".
struct CompileError : std::runtime_error {
  CompileError(const std::string& file, int line, const std::string& reason);
};

// One compiled file, and where it names what other files may name too.
struct Unit {
  struct Mention {
    std::string name;
    int line = 0;
    std::string inNode;
    bool literal = false;  // A write of a literal (`@set $x = true`).
  };
  struct Text {
    std::string id;
    std::string text;
  };
  // A line, option or command as its writer typed it, without the "- " or "@".
  struct Cue {
    enum class Kind { Line, Option, Command };

    Kind kind;
    std::string source;
    int line = 0;
  };

  std::string file;
  Tessel::Program program;
  std::vector<Text> lines;
  std::vector<Mention> nodes, groups, gotos, calls;
  // Each variable where a line reads it, and where one sets it (`@set`, `@default`, `@objectName`), as spelt there.
  std::vector<Mention> reads, writes;
  std::vector<Cue> cues;  // A choice's options stand together, before their blocks.

  // By node: the line that each instruction was compiled from.
  std::map<std::string, std::vector<int>> sourceLines;
  // A choice whose every option has a condition: the place of its first instruction, and each condition's code.
  struct GuardedChoice {
    std::string node;
    std::size_t at = 0;
    int line = 0;
    std::vector<std::vector<Tessel::Instruction>> conditions;
  };
  std::vector<GuardedChoice> guardedChoices;
};

// `file` serves only for messages.
Unit Compile(const std::string& file, const std::string& source);

// Checks files that the game loads together: names are unique, every target exists, calls do not nest, and the
// paths of the story lead to an end (CheckPaths). The first of `units` is the one being built.
void CheckTogether(std::span<const Unit> units);

// Every node reaches an end of the episode, no jumps go round without a line or a choice, and no choice of the episode
// (the first unit, when it holds its start node `S01_E003`) is sure to show no option.
void CheckPaths(std::span<const Unit> units);

// One program and one line table for all of `units`.
TesselProgram Link(std::span<const Unit> units);

}  // namespace tidemates::script

/*
 * Measures how fast a compiled script runs, from stepping through its nodes to looking up the text
 * of each line. The script is compiled, linked and loaded once, outside the timing. The handlers
 * answer that execution should go on, so the dialogue is not paused at a line and one Continue
 * carries it through the rounds.
 */
#include <benchmark/benchmark.h>

#include "story/runtime/dialogue.h"
#include "story/runtime/line_table.h"
#include "tools/story/compiler.h"

namespace tidemates::Tessel {
namespace {

// 200,000 rounds, each with a counter, a modulo test and a line with one substitution.
constexpr const char* kLoop = R"(
== Start
@set $round = 0
@goto Round
== Round
@set $round += 1
@if $round % 2 == 0
    Amy: Round {$round + 0} is even.
@else
    Amy: Round {$round + 0} is odd.
@if $round < 200000
    @goto Round
)";

void StoryLines(benchmark::State& state) {
  const TesselProgram story = script::Link(std::vector{script::Compile("loop", kLoop)});
  LineTable table;
  table.Add(story.baseLocalisationStringTable);
  MemoryVariableStorage variables;
  Dialogue dialogue(variables);
  dialogue.SetProgram(story.GetProgram());

  std::int64_t lines = 0;
  const auto go_on = [](const auto&) { return HandlerExecutionType::ContinueExecution; };
  const auto read = [&](const Line& line) {
    benchmark::DoNotOptimize(table.TextFor(line, "en").value());
    ++lines;
    return HandlerExecutionType::ContinueExecution;
  };
  dialogue.handlers = {read, [](const OptionSet&) {}, go_on, go_on, {}, {}};
  for (auto _ : state) {
    // The node Start sets $round back to 0. The variables outlive an iteration, so without that a
    // second one would stop after a single round.
    dialogue.SetNode("Start");
    dialogue.Continue();
  }
  state.SetItemsProcessed(lines);
}
BENCHMARK(StoryLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidemates::Tessel

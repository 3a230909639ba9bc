// Taking up an autosave: reading it, opening the story scene and replaying its steps.
#include <benchmark/benchmark.h>

#include "story/player/narrative_canvas.h"
#include "support/story_reader.h"
#include "support/temp_folder.h"
#include "support/trial_story.h"

namespace tidemates {
namespace {

// One step in 50 is a choice, so 500 steps hold 10 of them.
constexpr int kStepsBetweenChoices = 50;

Options InFolder(const TempFolder& folder) {
  Options options;
  options.platform.folders.root = folder.Root() / "data";
  return options;
}

void ReplayAutosave(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  std::string script = "@scene DAYWEAR hall_day\n";
  for (int step = 1; step <= steps; ++step) {
    script += step % kStepsBetweenChoices == 0
                  ? fmt::format("@choice C{}\n- Yes\n- No\n", step)
                  : fmt::format("{}: This is line {} of a long episode.\n", step % 2 == 0 ? "Amy" : "Theo", step);
  }
  // The benchmark's runs share one folder and one game. The folder is declared first because
  // statics are destroyed in reverse order, so it outlasts the game that writes in it.
  static const TempFolder folder;
  static HeadlessGame game(InFolder(folder));
  Log::OverrideLevel(LogLevel::Error);
  test::UseBook("highward_1");
  test::ReplaceEpisode(2, script + "The end.");
  test::OpenEpisode(2);
  NarrativeCanvas::GetInstance()->debugFastMode = true;
  StoryReader reader(game);
  // The untimed play-through makes the progress to be replayed. Each round reads to a choice and
  // takes its first option; the step counts are multiples of 50, so the last choice is also the
  // last numbered step.
  for (int choices = steps / kStepsBetweenChoices; choices > 0; --choices) {
    reader.Read();
    reader.Choose(0);
  }

  for (auto _ : state) {
    test::OpenEpisode(2);
    game.Step();
    while (NarrativeCanvas::GetInstance()->IsReplaying()) game.Step();
    // A replay that ended early would otherwise pass for a fast one.
    if (NarrativeCanvas::GetInstance()->GetCurrentStepCount() < steps) state.SkipWithError("The replay stopped early");
  }
  state.SetComplexityN(steps);
}
BENCHMARK(ReplayAutosave)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace tidemates

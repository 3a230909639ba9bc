// Hands the topics' tables to the dialogue runner.
#include "story/player/story_commands.h"

#include "story/player/narrative_canvas.h"
#include "story/runner/dialogue_runner.h"
#include "story/runtime/errors.h"

namespace tidemates {
namespace {

// The story's own errors end the episode; a command's cost only that command.
bool RunGuarded(const char* name, auto handler) {
  try {
    handler();
    return true;
  } catch (const Tessel::Error&) {
    // This handler must stand before the general one, which would otherwise log the story's errors
    // and let the episode go on.
    throw;
  } catch (...) {
    ReportUncaught(fmt::format("the story command {}", name), std::current_exception());
    return false;
  }
}

Routine CR_RunToCompletion(const char* name, Routine routine, Action complete) {
  try {
    co_await routine;
  } catch (...) {
    ReportUncaught(fmt::format("the story command {}", name), std::current_exception());
  }
  // Stands after the try block so that it runs on success and failure alike; otherwise a failed
  // routine would leave the story waiting.
  complete();
}

}  // namespace

void NarrativeCanvas::RegisterCommands() {
  const auto once = [this](Action on_complete) -> Action {
    // Copies of the completion share one pending action, which is emptied before it is called, so
    // a second or nested call does nothing. A completion made in run 4 is ignored once run_ is 5.
    return Owned(this, [this, run = run_, pending = std::make_shared<Action>(std::move(on_complete))] {
      if (run == run_ && *pending) std::exchange(*pending, nullptr)();
    });
  };

  for (const auto& [name, handler] : StoryCommands::All()) {
    if (const auto* plain = std::get_if<StoryCommand::Plain>(&handler)) {
      tesselRunner->AddCommandHandler(
          name, [=, this](const Words& words) { RunGuarded(name, [&] { (*plain)(*this, words); }); });
    } else if (const auto* blocking = std::get_if<StoryCommand::Blocking>(&handler)) {
      tesselRunner->AddCommandHandler(name, [=, this](const Words& words, Action on_complete) {
        const Action complete = once(std::move(on_complete));
        // A handler that threw may never complete, so it is done here. If it had already
        // completed, `once` makes this call harmless.
        if (!RunGuarded(name, [&] { (*blocking)(*this, words, complete); })) complete();
      });
    } else {
      const auto timed = std::get<StoryCommand::Timed>(handler);
      tesselRunner->AddCommandHandler(name, [=, this](const Words& words, Action on_complete) {
        StartRoutine(CR_RunToCompletion(name, timed(*this, words), once(std::move(on_complete))));
      });
    }
  }
  for (const StoryFunction& function : StoryFunctions::All()) {
    // Functions run outside RunGuarded, so whatever they throw goes on to the runner.
    tesselRunner->AddFunction(function.name, function.parameterCount, [this, function](Tessel::Arguments arguments) {
      return function.handler(*this, arguments);
    });
  }
}

}  // namespace tidemates

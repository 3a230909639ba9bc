// Any bytes either fail with a typed error or run, and what decodes is written back without loss.
#include <cstdint>
#include <cstdlib>

#include "story/runtime/dialogue.h"
#include "story/runtime/errors.h"
#include "story/runtime/program.h"

namespace tidemates::Tessel {
namespace {

// A story may loop for ever, and double a text in each round.
constexpr std::size_t kMaxSteps = 2000;
constexpr std::size_t kMaxText = 4096;

void Play(const Program& program) {
  MemoryVariableStorage variables;
  Dialogue dialogue(variables);
  dialogue.SetProgram(program);
  dialogue.library.RegisterFunction("Add", 2, [](Arguments v) {
    const Value sum = v[0] + v[1];
    return sum.AsString().size() > kMaxText ? Value() : sum;
  });

  std::size_t options = 0;
  std::optional<Dialogue::ZK_Snapshot> caller;
  const auto pause = [](const auto&) { return HandlerExecutionType::PauseExecution; };
  const auto command = [&](const Command& given) {
    if (program.Nodes.contains(given.Text)) caller = dialogue.ZK_PushNetwork(given.Text);
    return HandlerExecutionType::ContinueExecution;
  };
  const auto complete = [&] {
    if (caller) dialogue.ZK_PopNetwork(*std::exchange(caller, std::nullopt));
  };
  dialogue.handlers = {pause,   [&](const OptionSet& set) { options = set.Options.size(); }, command, pause, {},
                       complete};

  dialogue.SetNode(program.Nodes.empty() ? "" : program.Nodes.begin()->first);
  std::size_t steps = 0;
  do {
    if (options > 0) dialogue.SetSelectedOption(static_cast<int>(steps % std::exchange(options, 0)));
    dialogue.Continue(20);
    steps += 20;
  } while (dialogue.IsActive() && steps < kMaxSteps);
}

}  // namespace
}  // namespace tidemates::Tessel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tidemates::Tessel;
  try {
    const Program program = Program::Parse({reinterpret_cast<const char*>(data), size});
    const std::string written = program.Serialize();
    if (Program::Parse(written).Serialize() != written) std::abort();
    Play(program);
  } catch (const Error&) {  // NOLINT(bugprone-empty-catch): refusing the input is a right answer
  }
  return 0;
}

/*
 * Collects a fallback value for each variable the book's programs assign. `Init` feeds the
 * instructions of the playing episode and those before it, in order, to `RunInstruction`, which
 * remembers the last pushed literal and files it when a store follows. `GetValue` then reads that
 * table, which is shared by the whole program, so `Init` has to come first.
 */
#include "story/variables/bypass_episode_dependency.h"

#include <algorithm>
#include <vector>

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "home/catalogue/book_paths.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/resources_ex.h"
#include "story/player/narrative_canvas.h"
#include "story/runtime/errors.h"
#include "story/runtime/program.h"
#include "story/variables/narrative_vars.h"

namespace tidemates::BypassEpisodeDependency {
namespace {

std::vector<SetCommand> setCommands;
Tessel::Value lastPushed;

// Points into `setCommands`: adding to the list or clearing it can leave the pointer dangling.
const SetCommand* FindCommand(std::string_view name) {
  const auto found = std::ranges::find(setCommands, ToUpper(name), &SetCommand::key);
  return found == setCommands.end() ? nullptr : &*found;
}

// All of them, or none.
std::vector<Tessel::Program> LoadPrograms() try {
  std::vector<Tessel::Program> programs;
  // Counts from 1 and includes the playing episode: in episode 3 it loads 1, 2 and 3. With the
  // earliest first, the first assignment found is the earliest episode's.
  for (int episode = 1; episode <= App::Game()->PlayingEpisode(); ++episode) {
    const std::string path = EpisodeProgramPath(App::Book(), App::BookIntId(), episode);
    const ResourcesEx::TextAsset bytes = ResourcesEx::LoadText(path);
    // One missing program discards those already parsed, so no value comes from an incomplete
    // scan.
    if (!bytes) return {};
    programs.push_back(TesselProgram::Parse(*bytes).GetProgram());
  }
  return programs;
} catch (const Tessel::DecodeError& error) {
  Log::Warning("Earlier episodes cannot be scanned: {}", error.what());
  return {};
}

}  // namespace

Routine Init() {
  setCommands.clear();
  for (const Tessel::Program& program : LoadPrograms()) {
    for (const auto& [name, node] : program.Nodes) std::ranges::for_each(node.Instructions, RunInstruction);
  }
  co_await NextFrame();
}

void RunInstruction(const Tessel::Instruction& instruction) {
  using enum Tessel::OpCode;
  const Tessel::Operand operand = instruction.Operands.empty() ? Tessel::Operand() : instruction.Operands.front();
  switch (instruction.Opcode) {
    case PushString:
    case PushVariable:
      lastPushed = operand.StringValue();
      break;
    case PushFloat:
      lastPushed = operand.FloatValue();
      break;
    case PushBool:
      lastPushed = operand.BoolValue();
      break;
    case StoreVariable:
      // Only the first store counts: pushing 5 and storing `coins` files `COINS` = 5, and a later
      // store of 9 is ignored. Falling through clears the value, so the next store cannot inherit
      // it.
      if (!FindCommand(operand.StringValue())) setCommands.push_back({ToUpper(operand.StringValue()), lastPushed});
      [[fallthrough]];
    case PushNull:
      lastPushed = Tessel::Value::kNull;
      break;
    default:
      break;
  }
}

Tessel::Value GetValue(std::string_view key) {
  // An empty table means that no scan succeeded or nothing was assigned, so the gap is not
  // reported to analytics.
  if (setCommands.empty()) return false;
  if (const SetCommand* command = FindCommand(key)) {
    Log::Info("GetValue: {} = {}", key, command->value.ToString());
    return command->value;
  }
  Analytics::Send_NarrativeWarning(GetEpisodeCode(), key);
  return false;
}

std::string GetEpisodeCode() {
  return NarrativeVars::GetEpisodeCode(NarrativeCanvas::sharedParams.bookID, NarrativeCanvas::sharedParams.episodeID);
}

}  // namespace tidemates::BypassEpisodeDependency

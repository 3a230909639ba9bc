// The commands that steer the run itself, and the end of a node that one of them pushed.
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/story_commands.h"
#include "story/runner/dialogue_runner.h"
#include "story/runtime/dialogue.h"
#include "story/runtime/errors.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

// One place to return to: a second push replaces the first.
struct PushedNode {
  std::optional<Tessel::Dialogue::ZK_Snapshot> network_snapshot;
};

void Command_PushNetwork(NarrativeCanvas& canvas, const Words& words) {
  if (words.empty()) throw Tessel::InvalidArgument("pushNetwork needs the name of a node");
  auto snapshot = canvas.tesselRunner->GetDialogue().ZK_PushNetwork(words[0]);
  Log::Info("<color=orange><b>PUSH NETWORK</b></color> {} --> {}", snapshot.state.currentNodeName.value_or(""),
            words[0]);
  canvas.State<PushedNode>().network_snapshot = std::move(snapshot);
}

void Command_PopNetwork(NarrativeCanvas& canvas, const Words&) {
  const auto snapshot = std::exchange(canvas.State<PushedNode>().network_snapshot, std::nullopt);
  if (!snapshot) return;
  canvas.tesselRunner->GetDialogue().ZK_PopNetwork(*snapshot);
  Log::Info("<color=orange><b>POP NETWORK. RETURN TO</b></color> {}", snapshot->state.currentNodeName.value_or(""));
}

void Command_Log(NarrativeCanvas&, const Words& words) {
  if (words.empty()) return Log::Info("<color=orange>NARRATIVE LOG:</color> ???");
  Log::Info("<color=orange>+ <b>LOG</b> </color> {}", Join(words, " "));
}

// "default $x literal", from "@default $x = literal": what $x reads as while nothing has set it.
void Command_Default(NarrativeCanvas& canvas, const Words& words) {
  if (words.size() < 2) throw Tessel::InvalidArgument("default needs a variable and its value");
  if (canvas.varsRAM->ExistValue(words[0])) return;
  canvas.varsRAM->SetValue(words[0], Tessel::Value::FromLiteral(Join(std::span(words).subspan(1), " ")));
}

// Never completes: the story does not go on after it.
void Command_Exit(NarrativeCanvas& canvas, const Words&, Action) {
  Log::Info("EXIT Command");
  canvas.EndEpisode();
}

const StoryCommands kCommands{{"pushNetwork", Command_PushNetwork},
                              {"popNetwork", Command_PopNetwork},
                              {"log", Command_Log},
                              {"default", Command_Default},
                              {"exit", Command_Exit}};

}  // namespace

void NarrativeCanvas::DialogueStarted() {
  State<PushedNode>() = {};
  ending_ = false;
}

void NarrativeCanvas::DialogueComplete() {
  if (State<PushedNode>().network_snapshot) {
    Log::Info("End Node: PopNetwork");
    return Command_PopNetwork(*this, {});
  }
  Log::Info("<color=orange><b>DIALOG COMPLETE</b></color>");
  EndEpisode();
}

}  // namespace tidemates

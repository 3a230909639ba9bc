/*
 * Builds small programs in memory, runs them through Dialogue and checks the exact order in which
 * its handlers are called. Stage turns each call into a word in heard, and its Continue returns
 * the words of one run, so an expected string such as "push b /B back:kept" is a full trace. A
 * word with a slash marks a completed node, and "end" marks the completion of the dialogue. The
 * tests near the end leave Stage aside to load a file and to check the byte form of a program.
 */
#include "story/runtime/dialogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/strings.h"
#include "story/runtime/errors.h"
#include "story/runtime/program.h"
#include "support/temp_folder.h"

namespace tidemates::Tessel {
namespace {

using enum OpCode;
using enum HandlerExecutionType;

Program ProgramOf(const std::vector<Node>& nodes) {
  Program program;
  for (const Node& node : nodes) program.Nodes[node.Name] = node;
  return program;
}

// Pauses at lines, takes the command "push" into node B, and notes all that it is told.
struct Stage {
  // The handlers capture this, so a Stage has to stay at the address where it was built.
  explicit Stage(const std::vector<Node>& nodes) {
    dialogue.SetProgram(ProgramOf(nodes));
    // Pausing here ends the current Continue, so one call never gets past a line. Substitutions
    // are added straight after the ID: "back:" with "kept" is noted as "back:kept".
    dialogue.handlers.lineHandler = [this](const Line& line) {
      heard.push_back(line.ID + Join(line.Substitutions, ""));
      return PauseExecution;
    };
    dialogue.handlers.optionsHandler = [this](const OptionSet&) { heard.emplace_back("options"); };
    dialogue.handlers.commandHandler = [this](const Command& command) {
      heard.push_back(command.Text);
      if (command.Text == "push") caller = dialogue.ZK_PushNetwork("B");
      if (command.Text == "pop") Pop();
      return ContinueExecution;
    };
    dialogue.handlers.nodeCompleteHandler = [this](const std::string& name) {
      heard.push_back("/" + name);
      return ContinueExecution;
    };
    // With a caller held, it is the pushed node that has ended, so the caller is resumed and no
    // "end" is noted. The cast gives both branches the type void.
    dialogue.handlers.dialogueCompleteHandler = [this] { caller ? Pop() : void(heard.emplace_back("end")); };
    dialogue.SetNode("A");
  }

  // Needs a held caller. The exchange empties it before the network is popped, so the next
  // completion counts as the real end.
  void Pop() { dialogue.ZK_PopNetwork(*std::exchange(caller, std::nullopt)); }

  std::string Continue() {
    heard.clear();
    dialogue.Continue();
    return Join(heard, " ");
  }

  MemoryVariableStorage variables;
  // Constructed from variables, which therefore has to be declared first.
  Dialogue dialogue{variables};
  std::optional<Dialogue::ZK_Snapshot> caller;
  std::vector<std::string> heard;
};

// Stop and running off the last instruction complete the node alike, while ShowOptions without
// options ends the dialogue with no node completion. After a final line, completion waits for the
// next Continue, so the line is not taken away while it is shown.
TEST(Dialogue, CompletesOnceAndNeverUnderAShownLine) {
  EXPECT_EQ(Stage({{"A", {{Stop}}}}).Continue(), "/A end");
  EXPECT_EQ(Stage({{"A"}}).Continue(), "/A end");
  EXPECT_EQ(Stage({{"A", {{ShowOptions}}}}).Continue(), "end");

  Stage stage({{"A", {{RunLine, {"last"}}}}});
  EXPECT_EQ(stage.Continue(), "last");
  EXPECT_EQ(stage.Continue(), "/A end");
  EXPECT_FALSE(stage.dialogue.IsActive());
  EXPECT_FALSE(stage.dialogue.CurrentNode());
}

TEST(Dialogue, ResumesAfterThePushWithItsStackHoweverTheNodeEnds) {
  // "kept" is pushed before the command and used only after B is over. The 1.0 in RunLine takes
  // one value from the stack, so the text is lost if the push does not preserve the caller's
  // stack.
  const Node caller{"A", {{PushString, {"kept"}}, {RunCommand, {"push"}}, {RunLine, {"back:", 1.0f}}}};
  EXPECT_EQ(Stage({caller, {"B", {{RunCommand, {"b"}}}}}).Continue(), "push b /B back:kept");
  EXPECT_EQ(Stage({caller, {"B", {{Stop}}}}).Continue(), "push /B back:kept");
  // Popping from inside a command leaves B at once: neither "never" nor "/B" is heard, although
  // the handler returns ContinueExecution.
  EXPECT_EQ(Stage({caller, {"B", {{RunCommand, {"pop"}}, {RunLine, {"never"}}}}}).Continue(), "push pop back:kept");
}

TEST(Dialogue, SubstitutesInPushOrder) {
  // The 2.0 is the number of values to take. The one pushed first becomes {0}, although it lies
  // deepest in the stack.
  Stage stage({{"A", {{PushString, {"a"}}, {PushFloat, {2.0f}}, {RunCommand, {"say {0} {1} {0}", 2.0f}}}}});
  EXPECT_EQ(stage.Continue(), "say a 2 a /A end");
}

TEST(Dialogue, WaitsForAValidSelection) {
  Stage stage({{"A", {{AddOption, {"x", "B"}}, {AddOption, {"y", "C"}}, {ShowOptions}, {RunNode}}}, {"B"}, {"C"}});
  EXPECT_THROW(stage.dialogue.SetSelectedOption(0), DialogueException);
  EXPECT_EQ(stage.Continue(), "options");
  // A selection is still owed here, so going on is refused. Two options allow the indices 0 and 1,
  // and index 2 is out of range without ending the wait.
  EXPECT_THROW(stage.Continue(), DialogueException);
  EXPECT_THROW(stage.dialogue.SetSelectedOption(2), ArgumentOutOfRange);
  // Index 1 stands for node C, which RunNode without an operand then enters. B is never run.
  stage.dialogue.SetSelectedOption(1);
  EXPECT_EQ(stage.Continue(), "/A /C end");
}

// Jumps that go round without a line fail once the limit is passed, however many times the story was continued; a
// line on the way starts the count again.
TEST(Dialogue, AStoryThatShowsNothingForTooLongFails) {
  Stage stuck({{"A", {{RunCommand, {"knock"}}, {RunNode, {"B"}}}}, {"B", {{RunNode, {"A"}}}}});
  stuck.dialogue.mostStepsUnseen = 100;
  EXPECT_THROW(stuck.dialogue.Continue(), DialogueException);
  // The last of these knocks falls on step 33 * 3 + 1 = 100, which is still within the limit.
  EXPECT_EQ(std::ranges::count(stuck.heard, "knock"), 34);  // Once in each round of 3 steps, for 100 steps.

  Stage seen({{"A", {{RunCommand, {"knock"}}, {RunLine, {"hi"}}, {RunNode, {"B"}}}}, {"B", {{RunNode, {"A"}}}}});
  // From one line to the next there are exactly four steps: two jumps, the command and the line
  // itself. A count that was not restarted at the line would fail in the second round.
  seen.dialogue.mostStepsUnseen = 4;
  for (int line = 0; line < 50; ++line) EXPECT_NO_THROW(seen.Continue());
}

TEST(Dialogue, DamagedProgramsThrow) {
  // The rows cover absent operands, an empty stack, labels that are unknown or outside the node,
  // counts that are huge, negative or NaN, and unknown functions, nodes and opcodes. Before
  // CallFunc, the float pushed last is the argument count, so 2.0 with nothing beneath it asks for
  // values that do not exist.
  const std::vector<Instruction> damaged[] = {
      {{RunLine}},
      {{Pop}},
      {{JumpTo, {"nowhere"}}},
      {{JumpTo, {"before"}}},
      {{JumpTo, {"beyond"}}},
      {{RunLine, {"id", 1e30f}}},
      {{RunLine, {"id", -1.0f}}},
      {{PushFloat, {NAN}}, {CallFunc, {"any"}}},
      {{PushFloat, {2.0f}}, {CallFunc, {"Add"}}},
      {{PushNull}, {PushFloat, {1.0f}}, {CallFunc, {"Add"}}},
      {{PushFloat, {0.0f}}, {CallFunc, {"missing"}}},
      {{RunNode, {"missing"}}},
      {{static_cast<OpCode>(99)}},
  };
  for (const auto& instructions : damaged) {
    Stage stage({{"A", instructions, {{"before", -1}, {"beyond", 9}}}});
    // Accepts any count, so in the NaN row it is the count itself that has to be refused and not a
    // missing function.
    stage.dialogue.library.RegisterFunction("any", kAnyParameterCount, [](Arguments) { return Value(); });
    EXPECT_THROW(stage.Continue(), Error) << &instructions - damaged;
  }
}

TEST(Dialogue, AProgramWithATakenNodeNameIsRefusedWhole) {
  Stage stage({{"A"}});
  // B is free but comes in the same program as the taken A, so it must not be added either. The
  // list below shows A and C only.
  EXPECT_THROW(stage.dialogue.AddProgram(ProgramOf({{"B"}, {"A"}})), InvalidOperation);
  stage.dialogue.AddProgram(ProgramOf({{"C"}}));
  EXPECT_EQ(stage.dialogue.AllNodes(), (std::vector<std::string>{"A", "C"}));
}

TEST(Dialogue, LoadsAProgramFromAFileAndNamesTheLinesOfItsNodes) {
  MemoryVariableStorage variables;
  Dialogue dialogue{variables};
  std::vector<std::string> errors;
  dialogue.LogErrorMessage = [&](const std::string& message) { errors.push_back(message); };
  // Asking before anything is loaded and asking for an unknown name both return nothing, but each
  // logs its own message, in the order checked below.
  EXPECT_EQ(dialogue.GetStringIDForNode("A"), std::nullopt);

  const TempFolder folder;
  const Path file = folder.Root() / "story.bytes";
  ASSERT_TRUE(WriteFile(file, ProgramOf({{"A"}, {"B"}}).Serialize()));
  dialogue.LoadProgram(file.string());
  EXPECT_EQ(dialogue.AllNodes(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(dialogue.GetStringIDForNode("B"), "line:B");
  EXPECT_EQ(dialogue.GetStringIDForNode("C"), std::nullopt);
  EXPECT_EQ(errors, (std::vector<std::string>{"No nodes are loaded!", "No node named C"}));
  EXPECT_THROW(dialogue.LoadProgram((folder.Root() / "missing.bytes").string()), InvalidArgument);
}

TEST(StoryProgram, ReadsAndWritesTheWireFormKeepingUnknownFields) {
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  const std::string bytes(
      "\x12\x1a"                                      // a node entry
      "\x0a\x01Z\x12\x15"                             //   key, value
      "\x0a\x01Z"                                     //     name
      "\x12\x09\x08\x07\x12\x05\x1d\x00\x00\x20\x40"  //     PushFloat 2.5
      "\x1a\x05\x0a\x01L\x10\x01"                     //     label L at 1
      "\x48\x07",                                     // an unknown field
      30);
  const Program program = Program::Parse(bytes);
  EXPECT_EQ(program.Nodes.at("Z"), (Node{"Z", {{PushFloat, {2.5f}}}, {{"L", 1}}}));
  EXPECT_EQ(program.Serialize(), bytes);
  // Ten bytes end inside the node entry, whose stated length reaches further.
  EXPECT_THROW(Program::Parse(bytes.substr(0, 10)), DecodeError);
}

}  // namespace
}  // namespace tidemates::Tessel

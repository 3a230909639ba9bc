/*
 * Compiles short scripts and checks what comes out: the text they play, the compiled unit or the
 * error they raise. Build takes a script through Compile, CheckTogether and Link along with a
 * small module, and Play runs the linked result in the terminal player with prepared answers as
 * input. Tests of errors expect Build to throw and compare the start of the message, which carries
 * the file and line. Tests of ids, texts and single instructions look at what Compile alone
 * returns.
 */
#include "tools/story/compiler.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "story/runtime/dialogue.h"
#include "tools/story/terminal.h"

namespace tidemates::script {
namespace {

constexpr const char* kModule = "== Toast\nCheers, {$name}!\n@if $keys > 1\n  @return\nNever seen.\n";

// The script goes in before the module, so a node defined in both is reported at m.story, with
// e.story as the first place. A CompileError from any of the three steps passes through to the
// caller.
TesselProgram Build(const std::string& source) {
  const std::vector units{Compile("e.story", source), Compile("m.story", kModule)};
  CheckTogether(units);
  return Link(units);
}

// Each line of `answers` is one reply at a choice, so a script without choices needs none. A
// failed run is recorded, yet the transcript so far still comes back for the caller to compare.
std::string Play(const std::string& source, const std::string& answers = "") {
  std::istringstream in(answers);
  std::ostringstream out;
  EXPECT_TRUE(PlayInTerminal(Build(source), "A", in, out));
  return out.str();
}

TEST(StoryCompiler, AScriptPlaysAsWritten) {
  const std::string source = R"(
// The opening.
== A
@set $name = "Jo"
@set $keys = 1
@choice Outer
- Leave
    @exit
- Me_happy: Stay @pay B
    @set $keys += 1
    @choice Inner
    - Drink
        @call Toast
    - Hidden @if $keys == 0
    - Shown @if $keys == 2
@if $keys < 2
    Few.
@elif $keys == 2
    Amy: [plural "{$keys}" one="% key" other="% keys"], the [ordinal "{$keys + 1}" few="%rd"] time.
@else
    Many.
@affinity amy {$keys * 2}
@goto B
== B
[select "{$name}" Jo="Bye"]
)";
  // The answer 9 is outside the two options, so the player asks again; 2 then picks Stay, which
  // raises $keys from 1 to 2, and 1 picks Drink. Hidden needs $keys == 0 and drops out, so Shown
  // moves up to number 2. Afterwards 2 keys take the plural `other` form, 2 + 1 takes the ordinal
  // `few` form as 3rd, and the affinity is 2 * 2 = 4.
  EXPECT_EQ(Play(source, "9\n2\n1\n"), R"(@optionGroup Outer
@optionPrices B
  1) Leave
  2) *Me_happy: Stay
Choose from 1 to 2.
@optionGroup Inner
  1) Drink
  2) Shown
@pushNetwork Toast
Cheers, Jo!
Amy: 2 keys, the 3rd time.
@affinity amy 4
Bye
)");
}

// Several cases give another result if the binding changes: 7 - 2 - 1 grouped from the right would
// be 6, and `true or true and false` read from left to right would be False. The remainder keeps
// the sign of its left side, so -3 % 2 is -1 and not 1.
TEST(StoryCompiler, OperatorsBindAsUsual) {
  const char* const cases[][2] = {{"1 + 2 * 3", "7"},
                                  {"(1+2)*3", "9"},
                                  {"7 - 2 - 1", "4"},
                                  {"-(1 + 2) % 2", "-1"},
                                  {"2 - -3", "5"},
                                  {"not 1 == 2 and true", "True"},
                                  {"true or true and false", "True"},
                                  {"\"a\" + 1 != \"a1\"", "False"}};
  for (const auto& [expression, result] : cases) {
    EXPECT_EQ(Play(std::string("== A\n{") + expression + "}"), result + std::string("\n")) << expression;
  }
}

// A colon stays a colon only after a speaker; elsewhere it becomes (MC), as in 10:30 or after
// words with spaces between them. A plain variable keeps its braces, while a function call turns
// into the placeholder {0}. The backslash lets a line start with a dash without being taken for an
// option.
TEST(StoryCompiler, WritesTextsAsTheGameReadsThem) {
  const char* const cases[][2] = {{"Amy_sad: Rule one: {$x}", "Amy_sad: Rule one(MC) {$x}"},
                                  {"It is 10:30", "It is 10(MC)30"},
                                  {"The sign says: no", "The sign says(MC) no"},
                                  {"{affinityEX(1, \"a\")}_happy: Hi", "{0}_happy: Hi"},
                                  {"\\- a dash", "- a dash"}};
  for (const auto& [line, text] : cases) EXPECT_EQ(Compile("", std::string("== A\n") + line).lines.at(0).text, text);
}

// Two equal lines need different ids, and the second Yes must keep its id when New pushes it down
// a line. An id therefore cannot be built from the line number, nor from the text alone.
TEST(StoryCompiler, LineIdsAreUniqueAndSurviveEdits) {
  const Unit before = Compile("", "== A\nYes\nYes");
  const Unit after = Compile("", "== A\nNew\nYes\nYes");
  EXPECT_NE(before.lines[0].id, before.lines[1].id);
  EXPECT_EQ(before.lines[1].id, after.lines[2].id);
}

// A declared default holds until something sets the variable, and never replaces what was set.
TEST(StoryCompiler, ADefaultIsWhatAnUnsetVariableReads) {
  // $n2 starts from its default, so 2 + 1 gives 3, while $t was set before its default comes and
  // stays as it was. The defaults also show up in the transcript as commands.
  EXPECT_EQ(
      Play("== A\n@default $n2 = 2\n@set $n2 += 1\n@set $t = \"mine\"\n@default $t = \"a b\"\n@default $u = \"a b\"\n"
           "{$n2}, {$t}, {$u}."),
      "@default $n2 2\n@default $t \"a b\"\n@default $u \"a b\"\n3, mine, a b.\n");
  // A default counts as a write, and += as both a read and a write, which is why $b appears in
  // both lists. A variable inside the quoted value of a select is a read too.
  const Unit unit = Compile("e.story", "== A\n@default $a = 1\n@set $b += $c\n{$d} [select \"{$e}\" x=\"y\"]");
  const auto names = [](const std::vector<Unit::Mention>& mentions) {
    std::vector<std::string> names;
    for (const Unit::Mention& mention : mentions) names.push_back(fmt::format("{}@{}", mention.name, mention.line));
    return names;
  };
  EXPECT_THAT(names(unit.writes), testing::ElementsAre("$a@2", "$b@3"));
  EXPECT_THAT(names(unit.reads), testing::ElementsAre("$b@3", "$c@3", "$d@4", "$e@4"));
}

// The minus is folded into the constant, so the store has to follow directly as the second
// instruction.
TEST(StoryCompiler, ANegativeDefaultIsOnePush) {
  const auto code = Compile("", "== A\n@set $x = -2").program.Nodes.at("A").Instructions;
  EXPECT_EQ(code.at(0), (Tessel::Instruction{Tessel::OpCode::PushFloat, {-2.0f}}));
  EXPECT_EQ(code.at(1).Opcode, Tessel::OpCode::StoreVariable);
}

// With $x at 1 the first @if is taken and the second skipped, so both ways through a branch run
// before the stack is checked. A condition value left behind by either of them, or by the option
// with @if, would still lie there at the end.
TEST(StoryCompiler, BranchesLeaveTheStackEmpty) {
  Tessel::MemoryVariableStorage variables;
  Tessel::Dialogue dialogue(variables);
  dialogue.SetProgram(
      Build("== A\n@set $x = 1\n@if $x\n  a\n@if not $x\n  b\n@choice G\n- c\n- d @if $x\ne").GetProgram());
  const auto go_on = [](const auto&) { return Tessel::HandlerExecutionType::ContinueExecution; };
  const auto pause = [](const auto&) { return Tessel::HandlerExecutionType::PauseExecution; };
  dialogue.handlers = {pause, [](const auto&) {}, go_on, go_on, {}, {}};
  dialogue.SetNode("A");
  // The first Continue stops at the line a and the second at the choice; index 1 is then d, and
  // the last Continue stops at e.
  dialogue.Continue();
  dialogue.Continue();
  dialogue.SetSelectedOption(1);
  dialogue.Continue();
  // The dialogue must still be waiting at e, since a finished one would say nothing about the
  // stack in the middle of a node.
  ASSERT_TRUE(dialogue.IsActive());
  EXPECT_TRUE(dialogue.ZK_PushNetwork("A").state.stack.empty());
}

TEST(StoryCompiler, MistakesNameTheirFileAndLine) {
  const char* const cases[][2] = {
      {"@goto Nowhere", "e.story:2: unknown node 'Nowhere'"},
      {"@dance", "e.story:2: unknown command 'dance'"},
      {"x\n{luck()}", "e.story:3: unknown function 'luck'"},
      {"{max2(1)}", "e.story:2: 'max2' takes 2 arguments, not 1"},
      {"== Toast", "m.story:1: duplicate node 'Toast', first at e.story:2"},
      {"@choice G\n- a\n@choice G\n- b", "e.story:4: duplicate choice group"},
      {"@call B\n== B\n@goto C\n== C\n@call Toast", "e.story:6: 'C' runs inside a call"},
      {"@choice G\n- a @if $x\n- b", "e.story:4: options with @if come last"},
      {"@choice G\n- a @if $x\n- b @pay A @if $y", "e.story:4: a paid option cannot follow"},
      {"@choice G\n- a: b: c", "e.story:3: an option holds no colon"},
      {"@choice G\n- 1\n- 2\n- 3\n- 4\n- 5\n- 6\n- 7\n- 8\n- 9", "e.story:11: a choice has at most 8"},
      {"- a", "e.story:2: an option without @choice"},
      {"a [b", "e.story:2: Unexpected end of line"},
      {"@if $x ==\n  a", "e.story:2: an expression ends too early"},
      {"@if $x\n    a\n  b", "e.story:4: this indentation"},
      {"a\n  b", "e.story:3: only an option"},
      {"@default $x = 1 + $y", "e.story:2: write @default $variable = a number"},
      {"@default x = 1", "e.story:2: write @default $variable = a number"},
      {"@if $x == \u201cyes\u201d\n  a",
       "e.story:2: unexpected '\u201c' in an expression: a text stands between straight"},
      {"The $s04002_boat lives!", "e.story:2: '$s04002_boat' would show as it stands: write it in braces"},
      {"@choice G\n- Take the $oar", "e.story:3: '$oar' would show as it stands"},
  };
  // Only the start of a message is compared, so a case may leave out its end. A body that builds
  // without an error fails the test.
  for (const auto& [body, message] : cases) {
    try {
      Build(std::string("== A\n") + body);
      ADD_FAILURE() << body;
    } catch (const CompileError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(message)) << error.what();
    }
  }
}

// What would freeze the game, play on for ever or end the episode at a choice, by the line that causes it.
TEST(StoryCompiler, PathsThatCannotGoOnFailTheBuild) {
  const char* const cases[][2] = {
      // Two nodes that only jump to each other.
      {"== S04_E002\nHi.\n@goto Ping\n== Ping\n@goto Pong\n== Pong\n@goto Ping",
       "e.story:5: the jumps Ping → Pong → Ping go round without showing a line"},
      // A branch that jumps back to its own node, which a call on the way does not break unless it shows a line.
      {"== S04_E002\n@call Toast\n@goto Wait\n== Wait\n@call Quiet\n@if $keys < 1\n    @goto Wait\nBye.\n"
       "== Quiet\n@set $x = 1",
       "e.story:7: the jumps Wait → Wait go round"},
      // A node that jumps back to itself at its end, with lines on the way.
      {"== S04_E002\nHi.\n@goto Scene\n== Scene\nThe tide comes in.\n@choice G\n- Wait\n- Sleep\n@goto Scene",
       "e.story:4: no end can be reached from the node 'Scene'"},
      {"== S04_E002\nHi.\n@goto Dock\n== Dock\nThe boat waits.\n@goto Boat\n== Boat\n@choice G\n- Row\n- Drift\n"
       "@goto Boat",
       "e.story:7: no end can be reached from the node 'Boat'"},
      // Every option behind a variable that only one of them sets.
      {"== S04_E002\nHi.\n@choice S0402_Boat\n- Row @if $s04002_oar\n- Swim @if $s04002_oar == false and "
       "$s04002_fins\n    @set $s04002_oar = true\n@set $s04002_fins = 1",
       "e.story:3: no option of the choice 'S0402_Boat' can show, so the episode would end at it: each one's "
       "condition is false here, since no way to the choice sets $s04002_fins, $s04002_oar"},
  };
  for (const auto& [source, message] : cases) {
    try {
      Build(source);
      ADD_FAILURE() << source;
    } catch (const CompileError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(message)) << source << "\n" << error.what();
    }
  }
  // What may stand: a loop that shows a line and offers a way out; options whose variable an earlier episode, a
  // line on the way or a call may set, or that hold when it is unset; a module's choice, which any episode may reach.
  for (const char* source : {
           "== S04_E002\n@goto Scene\n== Scene\nThe tide comes in.\n@choice G\n- Wait\n    @goto Scene\n- Leave",
           "== S04_E002\n@choice G\n- Row @if $s04001_oar\n- Swim @if $global_fins",
           "== S04_E002\n@if $keys\n    @set $s04002_oar = true\n@choice G\n- Row @if $s04002_oar\n- Swim @if "
           "$s04002_fins",
           "== S04_E002\n@call Oar\n@choice G\n- Row @if $s04002_oar\n== Oar\n@set $s04002_oar = true",
           "== S04_E002\n@choice G\n- Row @if not $s04002_oar\n@set $s04002_oar = true",
           "== S04_E002\n@choice G\n- Row @if traitAffinity(\"amy\") > $s04002_oar\n@set $s04002_oar = 1",
           "== A\n@choice G\n- Row @if $s04002_oar\n@set $s04002_oar = true",
       }) {
    // A set behind an @if is enough, because one possible way suffices. The last source passes
    // although its set comes after the choice, as its node A is no episode.
    EXPECT_NO_THROW(Build(source)) << source;
  }
}

}  // namespace
}  // namespace tidemates::script

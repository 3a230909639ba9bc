/*
 * Compiles a story script into a Unit: instructions for each node, plus the texts, cues and name
 * mentions gathered on the way. BlockReader first turns the indented lines into a tree of
 * Statements; Compiler then walks it with spans, taking what it compiles off the front. Every
 * instruction goes through one Emit, which keeps the source lines in step and notes variables read
 * and written. A Mistake carries no place, and Run adds the file and `line_`, so `line_` must be
 * set before anything that can throw one.
 */
#include "tools/story/compiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/base/digest.h"
#include "engine/base/strings.h"
#include "tools/story/expression.h"
#include "tools/story/vocabulary.h"
#include "tools/story/wording.h"

namespace tidemates::script {
namespace {

using Tessel::OpCode;
using CueKind = Unit::Cue::Kind;

// Must stay below 10: the number of an option has to fit the last character of its label.
constexpr std::size_t kMaxOptions = 8;

// A line of the file with the lines indented under it.
struct Statement {
  int line = 0;
  std::string text;
  std::vector<Statement> block;
};

using Statements = std::span<const Statement>;

class BlockReader {
 public:
  BlockReader(const std::string& file, const std::string& source)
      : file_(file), lines_(Split(WithoutByteOrderMark(source), '\n')) {}

  // Reads siblings at one indent and recurses for the deeper lines under each. It stops at the
  // first shallower line without consuming it, which leaves that line to the caller.
  std::vector<Statement> ReadBlock(std::size_t indent = 0) {
    std::vector<Statement> block;
    while (SkipToStatement() && Indent() >= indent) {
      // Deeper lines right under a statement are taken by the recursion below, so one seen here
      // belongs to no open block. With indents 0, 4, 2 the block at 4 ends, then the block at 0
      // meets the 2 and fails.
      if (Indent() > indent) Fail("this indentation matches no line above");
      block.push_back({.line = LineNumber(), .text = Trim(lines_[next_]), .block = {}});
      ++next_;
      if (SkipToStatement() && Indent() > indent) block.back().block = ReadBlock(Indent());
    }
    return block;
  }

 private:
  // Indent may be called only after this has returned true; otherwise there may be no line left,
  // or only a blank one without an indent.
  bool SkipToStatement() {
    while (next_ < lines_.size() && (IsBlank(lines_[next_]) || Trim(lines_[next_]).starts_with("//"))) ++next_;
    if (next_ == lines_.size()) return false;
    if (Contains(lines_[next_], "\t")) Fail("use spaces, not tabs");
    if (!IsValidUtf8(lines_[next_])) Fail("the text is not UTF-8");
    return true;
  }

  std::size_t Indent() const { return lines_[next_].find_first_not_of(' '); }
  int LineNumber() const { return static_cast<int>(next_) + 1; }
  [[noreturn]] void Fail(const std::string& reason) const { throw CompileError(file_, LineNumber(), reason); }

  const std::string& file_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Removes the first `mark` and all after it from `text`, and gives what followed the mark.
std::optional<std::string> CutAt(std::string& text, std::string_view mark) {
  // Only the first mark counts: '$x = $a == 2' cut at '=' leaves '$x' and gives '$a == 2'. Without
  // a mark `text` stays as it is.
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) return std::nullopt;
  std::string tail = Trim(text.substr(at + mark.size()));
  text = Trim(text.substr(0, at));
  return tail;
}

struct Directive {
  std::string keyword;  // With its "@"; empty for a statement that has none.
  std::string rest;
};

Directive DirectiveOf(const Statement& statement) {
  if (!statement.text.starts_with('@')) return {};
  Directive directive{statement.text, {}};
  directive.rest = CutAt(directive.keyword, " ").value_or("");
  return directive;
}

bool IsOption(const Statement& statement) { return statement.text.starts_with("- "); }

struct Option {
  std::string text;
  std::optional<std::string> tier;
  std::optional<std::string> condition;
};

Option OptionOf(const Statement& statement) {
  Option option{Trim(statement.text.substr(2)), {}, {}};
  // The condition is cut before the tier, since it stands last: '- Buy it @pay B @if $x' first
  // loses '$x', then 'B', and ends as '*Buy it'.
  option.condition = CutAt(option.text, " @if ");
  option.tier = CutAt(option.text, " @pay ");
  // Trimming removes the space after a bare @pay, so CutAt misses it and the ending is checked
  // here. The size is checked because Contains alone would accept 'AB'.
  if (option.text.ends_with("@pay") ||
      (option.tier && !(option.tier->size() == 1 && Contains("ABCDE", *option.tier)))) {
    throw Mistake("@pay takes a price tier from A to E");
  }
  if (option.text.starts_with('*') && !option.text.starts_with("*TRYOUTFIT*")) {
    throw Mistake("write a paid option with @pay");
  }
  if (option.tier && option.text.starts_with('*')) throw Mistake("a try-on option costs what its outfit costs");
  if (option.tier) option.text.insert(0, "*");
  return option;
}

class Compiler {
 public:
  explicit Compiler(const std::string& file) { unit_.file = file; }

  Unit Run(Statements statements) {
    try {
      while (!statements.empty()) CompileNode(statements);
    } catch (const Mistake& mistake) {
      throw CompileError(unit_.file, line_, mistake.what());
    }
    return std::move(unit_);
  }

 private:
  // The functions that take `Statements&` consume what they compile.
  const Statement& Take(Statements& statements) {
    // The reference stays good after the span shrinks, because a span does not own its statements.
    // Later errors and instructions take their line from here.
    const Statement& first = statements.front();
    statements = statements.subspan(1);
    line_ = first.line;
    return first;
  }

  const Statement& TakeWithoutBlock(Statements& statements) {
    const Statement& statement = Take(statements);
    if (statement.block.empty()) return statement;
    line_ = statement.block.front().line;
    throw Mistake("only an option, @if, @elif and @else have lines indented under them");
  }

  void CompileNode(Statements& statements) {
    const Statement& header = TakeWithoutBlock(statements);
    if (!header.text.starts_with("==")) throw Mistake("a script starts with a node: == Name");
    node_ = {.Name = Trim(header.text.substr(2))};
    labelCount_ = 0;
    Note(unit_.nodes, node_.Name);
    while (!statements.empty() && !statements.front().text.starts_with("==")) CompileStatement(statements);
    // Ends the node even when its last statement is a branch, and gives labels placed at the very
    // end an instruction to point at.
    Emit(OpCode::Stop);
    unit_.program.Nodes[node_.Name] = node_;
    unit_.sourceLines[node_.Name] = std::move(nodeLines_);
    nodeLines_.clear();
  }

  void CompileBlock(Statements statements) {
    while (!statements.empty()) CompileStatement(statements);
  }

  void CompileStatement(Statements& statements) {
    const Directive directive = DirectiveOf(statements.front());
    // @if goes first since it has a block and also takes the @elif and @else after it. One of
    // those seen below is therefore stray, as is an option, which @choice would have taken.
    if (directive.keyword == "@if") return CompileBranches(statements);
    if (directive.keyword == "@elif" || directive.keyword == "@else" || IsOption(statements.front())) {
      const bool is_option = IsOption(Take(statements));
      throw Mistake(is_option ? "an option without @choice" : directive.keyword + " without @if");
    }

    const std::string& text = TakeWithoutBlock(statements).text;
    // CompileNode stops at headers on its own level, so one that gets here is indented. It has no
    // keyword and would pass for speech without this check.
    if (text.starts_with("==")) throw Mistake("a node cannot start inside a block");
    // A leading backslash makes a line speech even if '@', '- ' or '==' follows, since none of the
    // checks above match it.
    if (directive.keyword.empty()) return CompileSpeech(WithoutPrefix(text, "\\"));
    if (directive.keyword == "@choice") return CompileChoice(directive.rest, statements);
    if (directive.keyword == "@set") return CompileAssignment(directive.rest);
    if (directive.keyword == "@default") return CompileDefault(directive.rest);
    if (directive.keyword == "@return") return Emit(OpCode::Stop);
    if (directive.keyword == "@goto") {
      Note(unit_.gotos, directive.rest);
      return Emit(OpCode::RunNode, {directive.rest});
    }
    if (directive.keyword == "@call" || directive.keyword == "@pushNetwork") {
      Note(unit_.calls, directive.rest);
      return Emit(OpCode::RunCommand, {"pushNetwork " + directive.rest});
    }
    CompileCommand(directive);
  }

  void CompileSpeech(std::string_view source) {
    const Wording wording = CompileLine(source);
    unit_.cues.push_back({CueKind::Line, std::string(source), line_});
    EmitWorded(OpCode::RunLine, {AddText(wording.text)}, wording);
  }

  void CompileCommand(const Directive& directive) {
    const std::string name = directive.keyword.substr(1);
    if (std::ranges::count(GameCommands(), name) == 0) throw Mistake(fmt::format("unknown command '{}'", name));
    const std::string source = Trim(name + " " + directive.rest);
    const Wording wording = CompileCommandText(source);
    // The game stores the name that the player types.
    if (name == "objectName" && IsVariable(directive.rest)) NoteVariable(unit_.writes, directive.rest);
    unit_.cues.push_back({CueKind::Command, source, line_});
    EmitWorded(OpCode::RunCommand, {wording.text}, wording);
  }

  void CompileAssignment(std::string variable) {
    std::string expression = CutAt(variable, "=").value_or("");
    // '$gold -= 2 + 1' is cut into '$gold -' and '2 + 1', and becomes '$gold - (2 + 1)'; the
    // brackets keep the right side together.
    if (variable.ends_with('+') || variable.ends_with('-')) {
      expression = fmt::format("{} ({})", variable, expression);
      variable = Trim(variable, "+- ");
    }
    if (!IsVariable(variable) || expression.empty()) throw Mistake("write @set $variable = expression");
    const Code code = CompileExpression(expression);
    Emit(code);
    Emit(OpCode::StoreVariable, {variable});
    // Emitting StoreVariable has just added the mention that `back()` finds, so nothing that notes
    // a write may come between.
    unit_.writes.back().literal = IsLiteral(code);
    Emit(OpCode::Pop);
  }

  static bool IsLiteral(const Code& code) {
    return code.size() == 1 && (code[0].Opcode == OpCode::PushString || code[0].Opcode == OpCode::PushFloat ||
                                code[0].Opcode == OpCode::PushBool || code[0].Opcode == OpCode::PushNull);
  }

  // "@default $x = literal": what $x reads as from here on when no line has set it.
  void CompileDefault(std::string variable) {
    const std::string literal = CutAt(variable, "=").value_or("");
    // Compiled only to check that it is a literal; what is emitted is its text. An empty one skips
    // CompileExpression so that the message below is the one shown.
    const Code code = literal.empty() ? Code() : CompileExpression(literal);
    if (!IsVariable(variable) || !IsLiteral(code)) {
      throw Mistake("write @default $variable = a number, \"text\", true, false or null");
    }
    NoteVariable(unit_.writes, variable);
    Emit(OpCode::RunCommand, {fmt::format("default {} {}", variable, literal)});
  }

  // Runs what `body` emits when `condition` holds. The tested value is popped on both paths.
  void EmitTest(const std::string& condition, const std::string& label_after_body, auto body) {
    // The layout is: test, JumpIfFalse to 'else', Pop, body, JumpTo the caller's label, then
    // 'else' with its own Pop. The caller must place `label_after_body`, and what it emits before
    // that runs when the test fails.
    const std::string otherwise = NewLabel("else");
    Emit(CompileExpression(condition));
    Emit(OpCode::JumpIfFalse, {otherwise});
    Emit(OpCode::Pop);
    body();
    Emit(OpCode::JumpTo, {label_after_body});
    Place(otherwise);
    Emit(OpCode::Pop);
  }

  // In a fresh node, @if with @else makes the labels L0end and L1else: a true test runs its block
  // and jumps to L0end, a false one lands on L1else and falls into the @else block. An @elif puts
  // one more test at that point.
  void CompileBranches(Statements& statements) {
    const auto next_is = [&](std::string_view keyword) {
      return !statements.empty() && DirectiveOf(statements.front()).keyword == keyword;
    };
    const auto take_branch = [&]() -> const Statement& {
      const Statement& branch = Take(statements);
      if (branch.block.empty()) throw Mistake("nothing is indented under this branch");
      return branch;
    };

    const std::string end = NewLabel("end");
    do {
      const Statement& branch = take_branch();
      EmitTest(DirectiveOf(branch).rest, end, [&] { CompileBlock(branch.block); });
    } while (next_is("@elif"));
    if (next_is("@else")) {
      const Statement& branch = take_branch();
      if (!DirectiveOf(branch).rest.empty()) throw Mistake("@else takes no condition: use @elif");
      CompileBlock(branch.block);
    }
    Place(end);
  }

  // A purchase is remembered by the option's place among those shown, so a paid option's place must never vary.
  std::vector<Option> ReadOptions(Statements statements) {
    std::vector<Option> options;
    while (!statements.empty()) {
      Option option = OptionOf(Take(statements));
      if (options.size() == kMaxOptions) throw Mistake("a choice has at most 8 options");
      // Checking the last option is enough, because once one has a condition, all after it must.
      // The first option with a condition may still be paid: those before it are all shown, so its
      // place is fixed.
      if (!options.empty() && options.back().condition) {
        if (!option.condition) throw Mistake("options with @if come last");
        if (option.tier) throw Mistake("a paid option cannot follow one with @if");
      }
      options.push_back(std::move(option));
    }
    if (options.empty()) throw Mistake("a choice needs options, each starting with '- '");
    return options;
  }

  void CompileChoice(const std::string& group, Statements& statements) {
    const int choice_line = line_;
    Note(unit_.groups, group);
    const Statements branches(statements.begin(), std::ranges::find_if_not(statements, IsOption));
    statements = statements.subspan(branches.size());
    const std::vector<Option> options = ReadOptions(branches);

    std::string prices;
    for (const Option& option : options) prices += option.tier ? " " + *option.tier : "";
    // Here all options may be hidden at once, so the conditions are recorded with the index of the
    // next instruction, the optionGroup command. They are compiled for the record only; EmitOption
    // emits them later.
    if (std::ranges::all_of(options, [](const Option& option) { return option.condition.has_value(); })) {
      Unit::GuardedChoice& guarded =
          unit_.guardedChoices.emplace_back(node_.Name, node_.Instructions.size(), choice_line);
      for (const Option& option : options) guarded.conditions.push_back(CompileExpression(*option.condition));
    }
    Emit(OpCode::RunCommand, {"optionGroup " + group});
    if (!prices.empty()) Emit(OpCode::RunCommand, {"optionPrices" + prices});

    // Analytics report a label's last character as the number of the option.
    const std::string choice = NewLabel("option");
    const auto destination = [&](std::size_t index) { return fmt::format("{}_{}", choice, index + 1); };
    for (std::size_t i = 0; i < options.size(); ++i) {
      line_ = branches[i].line;
      EmitOption(options[i], destination(i));
    }
    Emit(OpCode::ShowOptions);
    // Jump has no operand: it goes to the destination left on the stack by the chosen option.
    // Blocks that run to their end meet at `end`, where Pop clears that value.
    Emit(OpCode::Jump);

    const std::string end = NewLabel("end");
    for (std::size_t i = 0; i < options.size(); ++i) {
      Place(destination(i));
      CompileBlock(branches[i].block);
      Emit(OpCode::JumpTo, {end});
    }
    Place(end);
    Emit(OpCode::Pop);
  }

  void EmitOption(const Option& option, const std::string& destination) {
    unit_.cues.push_back({CueKind::Option, option.text, line_});
    const auto add = [&] {
      const Wording wording = CompileOptionText(option.text);
      EmitWorded(OpCode::AddOption, {AddText(wording.text), destination}, wording);
    };
    if (!option.condition) return add();
    const std::string end = NewLabel("end");
    // A false condition skips AddOption, so the option is not offered; its cue is recorded either
    // way.
    EmitTest(*option.condition, end, add);
    Place(end);
  }

  // The id comes from the node and the words, so editing one line leaves the ids of all others as they were.
  std::string AddText(const std::string& text) {
    std::string id = fmt::format("line:{}-{}", node_.Name, ToHex(Md5(text)).substr(0, 8));
    // The same words again in a node get '-2', '-3' and so on, in the order they are compiled.
    if (const int uses = ++idUses_[id]; uses > 1) id += fmt::format("-{}", uses);
    unit_.lines.push_back({id, text});
    return id;
  }

  void Note(std::vector<Unit::Mention>& mentions, const std::string& name) {
    if (!IsName(name)) throw Mistake(fmt::format("expected a name of letters, digits and '_', not '{}'", name));
    NoteVariable(mentions, name);
  }
  void NoteVariable(std::vector<Unit::Mention>& mentions, const std::string& name) {
    mentions.push_back({name, line_, node_.Name});
  }

  void Emit(OpCode opcode, std::vector<Tessel::Operand> operands = {}) {
    Emit(Tessel::Instruction{opcode, std::move(operands)});
  }
  void Emit(const Code& code) {
    for (const Tessel::Instruction& instruction : code) Emit(instruction);
  }
  // The two other overloads end here. Adding to `Instructions` anywhere else would put
  // `nodeLines_` out of step and miss reads and writes.
  void Emit(Tessel::Instruction instruction) {
    if (instruction.Opcode == OpCode::PushVariable) NoteVariable(unit_.reads, instruction.Operands.at(0).StringValue());
    if (instruction.Opcode == OpCode::StoreVariable) {
      NoteVariable(unit_.writes, instruction.Operands.at(0).StringValue());
    }
    node_.Instructions.push_back(std::move(instruction));
    nodeLines_.push_back(line_);
  }
  void EmitWorded(OpCode opcode, std::vector<Tessel::Operand> operands, const Wording& wording) {
    for (const std::string& variable : wording.shownVariables) NoteVariable(unit_.reads, variable);
    // The code that pushes the values has to run before the instruction that uses them. Their
    // count becomes a last operand only when there are some.
    Emit(wording.code);
    if (wording.substitutions > 0) operands.emplace_back(static_cast<float>(wording.substitutions));
    Emit(opcode, std::move(operands));
  }

  std::string NewLabel(std::string_view purpose) { return fmt::format("L{}{}", labelCount_++, purpose); }
  void Place(const std::string& label) { node_.Labels[label] = static_cast<int>(node_.Instructions.size()); }

  Unit unit_;
  Tessel::Node node_;
  int labelCount_ = 0;
  std::vector<int> nodeLines_;  // Of node_'s instructions.
  std::map<std::string, int> idUses_;
  int line_ = 0;  // Of the statement being compiled.
};

}  // namespace

CompileError::CompileError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, reason)) {}

// The whole file is read before compiling starts, so a layout error is reported ahead of any
// other. The tree is a temporary that lives until Run has returned, so the spans into it stay
// valid.
Unit Compile(const std::string& file, const std::string& source) {
  return Compiler(file).Run(BlockReader(file, source).ReadBlock());
}

}  // namespace tidemates::script

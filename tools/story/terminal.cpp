/*
 * Runs a compiled story as text, with the choices typed in. Play drives the dialogue, which calls
 * back into the handlers for lines, options and commands until it ends or waits for a choice.
 * ShowOptions leaves the number of choices behind, and Play checks the next answer against it.
 * Game functions are stubbed, and most commands are only printed.
 */
#include "tools/story/terminal.h"

#include <istream>
#include <ostream>
#include <utility>

#include "engine/base/strings.h"
#include "story/runtime/dialogue.h"
#include "story/runtime/line_table.h"
#include "tools/story/vocabulary.h"

namespace tidemates::script {
namespace {

using namespace Tessel;
using enum HandlerExecutionType;

class Terminal {
 public:
  Terminal(const TesselProgram& story, std::ostream& out) : out_(out) {
    dialogue_.SetProgram(story.GetProgram());
    lines_.Add(story.baseLocalisationStringTable);
    // Each stub returns a default Value whatever its arguments, so a branch that depends on one
    // follows that value.
    for (const GameFunction& function : GameFunctions()) {
      dialogue_.library.RegisterFunction(std::string(function.name), function.parameters,
                                         [](Arguments) { return Value(); });
    }
    // The handlers capture this, so a Terminal must stay where it was built while its dialogue can
    // run.
    dialogue_.handlers = {
        .lineHandler = [this](const Line& line) { return ShowLine(line); },
        .optionsHandler = [this](const OptionSet& options) { ShowOptions(options); },
        .commandHandler = [this](const Command& command) { return RunCommand(command); },
        .nodeCompleteHandler = [](const std::string&) { return ContinueExecution; },
        .nodeStartHandler = {},
        .dialogueCompleteHandler = [this] { ReturnFromCall(); },
    };
  }

  bool Play(const std::string& start_node, std::istream& in) {
    dialogue_.SetNode(start_node);
    dialogue_.Continue();
    for (std::string answer; dialogue_.IsActive();) {
      if (!std::getline(in, answer)) return false;
      // Input that is no number becomes 0 and fails the range check; the loop then reads another
      // answer for the same options.
      const int number = ParseInt(answer).value_or(0);
      if (number < 1 || number > optionCount_) {
        out_ << "Choose from 1 to " << optionCount_ << ".\n";
        continue;
      }
      dialogue_.SetSelectedOption(number - 1);
      dialogue_.Continue();
    }
    return true;
  }

 private:
  std::string TextOf(const Line& line) {
    std::string text = lines_.TextFor(line, "en").value_or("<missing " + line.ID + ">");
    for (auto open = text.find("{$"); open != std::string::npos; open = text.find("{$", open)) {
      const auto close = text.find('}', open);
      if (close == std::string::npos) break;
      const std::string value = variables_.GetValue(text.substr(open + 1, close - open - 1)).AsString();
      text.replace(open, close - open + 1, value);
      // In "Hi {$name}!" open is 3 and close 9, so "$name" is looked up; with the value "Ann" the
      // search goes on from 6. Stepping past the value keeps a "{$" inside it from being expanded
      // in turn.
      open += value.size();
    }
    return ReplaceAll(text, "(MC)", ":");
  }

  HandlerExecutionType ShowLine(const Line& line) {
    out_ << TextOf(line) << '\n';
    return ContinueExecution;
  }

  void ShowOptions(const OptionSet& options) {
    optionCount_ = static_cast<int>(options.Options.size());
    for (const auto& option : options.Options) out_ << "  " << option.ID + 1 << ") " << TextOf(option.Line) << '\n';
  }

  HandlerExecutionType RunCommand(const Command& command) {
    out_ << '@' << command.Text << '\n';
    const std::vector<std::string> words = Split(command.Text, ' ', EmptyParts::Drop);
    const std::string name = words.empty() ? "" : words.front();
    if (name == "pushNetwork" && words.size() > 1) caller_ = dialogue_.ZK_PushNetwork(words[1]);
    if (name == "popNetwork") ReturnFromCall();
    if (name == "exit") dialogue_.Stop();
    if (name == "default" && words.size() > 2 && !variables_.Has(words[1])) {
      variables_.SetValue(words[1], Value::FromLiteral(Join(std::span(words).subspan(2), " ")));
    }
    return ContinueExecution;
  }

  void ReturnFromCall() {
    // The slot is emptied before the call, so "popNetwork" and a later end of the dialogue return
    // once between them.
    if (caller_) dialogue_.ZK_PopNetwork(*std::exchange(caller_, std::nullopt));
  }

  std::ostream& out_;
  // Must stay ahead of dialogue_, whose initialiser takes it: members are built in declaration
  // order.
  MemoryVariableStorage variables_;
  Dialogue dialogue_{variables_};
  LineTable lines_;
  std::optional<Dialogue::ZK_Snapshot> caller_;
  int optionCount_ = 0;
};

}  // namespace

bool PlayInTerminal(const TesselProgram& story, const std::string& start_node, std::istream& in, std::ostream& out) {
  return Terminal(story, out).Play(start_node, in);
}

}  // namespace tidemates::script

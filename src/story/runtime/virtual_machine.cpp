/*
 * Runs a story's instructions against a stack of values and calls the dialogue's handlers for
 * lines, commands and choices. A program is set first, then a node; Continue then feeds
 * instructions to Run until a handler pauses, a choice is pending, the step budget is spent or the
 * dialogue ends. SetSelectedOption answers a choice, and another Continue picks up from there.
 * Handlers and functions may call back into the machine, so code after such a call must not count
 * on state_, program_ or currentNode_ being what they were.
 */
#include "story/runtime/virtual_machine.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <utility>

#include "story/runtime/dialogue.h"
#include "story/runtime/errors.h"
#include "story/runtime/program.h"

namespace tidemates::Tessel {
namespace {

// Out of line, so that the checks which every instruction makes are small enough to inline.
template <class Kind, class... Args>
[[noreturn, gnu::noinline]] void Fail(fmt::format_string<Args...> message, Args&&... args) {
  throw Kind(fmt::format(message, std::forward<Args>(args)...));
}

inline const Operand& OperandAt(const Instruction& instruction, std::size_t index) {
  if (index >= instruction.Operands.size()) {
    Fail<ArgumentOutOfRange>("Opcode {} lacks its operand {}", static_cast<int>(instruction.Opcode), index);
  }
  return instruction.Operands[index];
}

inline const std::string& TextAt(const Instruction& instruction, std::size_t index) {
  return OperandAt(instruction, index).StringValue();
}

// Written so that NaN fails too.
inline std::size_t CheckedCount(float count, const std::vector<Value>& stack) {
  // The fraction is cut off, so the limits lie one beyond the valid counts: with 3 values, 3.9
  // gives 3 and -0.5 gives 0, while 4 and -1 fail.
  if (!(count > -1 && count < static_cast<double>(stack.size()) + 1)) {
    Fail<ArgumentOutOfRange>("Cannot take {} values from a stack of {}", count, stack.size());
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

const Value& VirtualMachine::State::PeekValue() const {
  if (stack.empty()) Fail<InvalidOperation>("Stack empty.");
  return stack.back();
}

Value VirtualMachine::State::PopValue() {
  if (stack.empty()) Fail<InvalidOperation>("Stack empty.");
  Value top = std::move(stack.back());
  stack.pop_back();
  return top;
}

void VirtualMachine::SetProgram(std::shared_ptr<const Program> program) {
  program_ = std::move(program);
  // It points into the old program, so it has to go along with it. With no node left, a Continue
  // in progress ends its loop.
  currentNode_ = nullptr;
  state_ = {};
}

void VirtualMachine::SetNode(const std::string& node_name) {
  if (!program_ || program_->Nodes.empty()) {
    throw DialogueException("Cannot load node " + node_name + ": No nodes have been loaded.");
  }
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the argument may lie in the state that is about to go.
  const std::string name = node_name;
  const auto found = program_->Nodes.find(name);
  if (found == program_->Nodes.end()) {
    Stop();
    throw DialogueException("No node named " + name + " has been loaded.");
  }
  currentNode_ = &found->second;
  state_.currentNodeName = name;
  state_.programCounter = 0;
  state_.currentOptions.Options.clear();
  state_.stack.clear();
  // Called last, once the new node is in place, because the handler may read the state or move the
  // machine on. stepsUnseen_ is left alone, so nodes that run each other in a ring without a line
  // still reach the limit.
  if (dialogue_.handlers.nodeStartHandler) dialogue_.handlers.nodeStartHandler(name);
}

void VirtualMachine::Stop() {
  executionState_ = ExecutionState::Stopped;
  stepsUnseen_ = 0;
  state_ = {};
}

void VirtualMachine::Restore(State state) {
  // SetNode finds the node and points currentNode_ at it, but also empties the stack and resets
  // the counter, so the saved state has to go in after it. The node's start handler is called on
  // the way.
  SetNode(state.currentNodeName.value_or(""));
  state_ = std::move(state);
  executionState_ = ExecutionState::Running;
}

void VirtualMachine::SetSelectedOption(int selected_option_id) {
  if (executionState_ != ExecutionState::WaitingOnOptionSelection) {
    throw DialogueException(
        "SetSelectedOption was called, but Dialogue wasn't waiting for a selection.\n                This method "
        "should only be called after the Dialogue is waiting for the user to select an option.");
  }
  auto& options = state_.currentOptions.Options;
  if (selected_option_id < 0 || selected_option_id >= std::ssize(options)) {
    Fail<ArgumentOutOfRange>("{} is not a valid option ID (expected a number between 0 and {}.", selected_option_id,
                             std::ssize(options) - 1);
  }
  // The choice reaches the story through the stack, where a Jump can read this text as its label.
  // It is pushed before clear() destroys the option.
  state_.PushValue(options[selected_option_id].DestinationNode);
  options.clear();
  executionState_ = ExecutionState::Suspended;
}

void VirtualMachine::CheckCanContinue() const {
  const auto require = [](bool condition, const char* problem) {
    if (!condition) Fail<DialogueException>("Cannot continue running dialogue. {}", problem);
  };
  const Handlers& handlers = dialogue_.handlers;
  require(currentNode_ != nullptr, "No node has been selected.");
  require(executionState_ != ExecutionState::WaitingOnOptionSelection, "Still waiting on option selection.");
  require(handlers.lineHandler != nullptr, "lineHandler has not been set.");
  require(handlers.optionsHandler != nullptr, "optionsHandler has not been set.");
  require(handlers.commandHandler != nullptr, "commandHandler has not been set.");
  require(handlers.nodeCompleteHandler != nullptr, "nodeCompleteHandler has not been set.");
}

void VirtualMachine::Continue(std::size_t max_steps) {
  CheckCanContinue();
  executionState_ = ExecutionState::Running;
  std::shared_ptr<const Program> running;  // A handler may replace the program under the instruction that called it.
  while (executionState_ == ExecutionState::Running && currentNode_) {
    // The budget is tested before a step: with max_steps 2, two instructions run and the third
    // round suspends. A budget of 0 suspends at once.
    if (max_steps-- == 0) return SuspendIf(HandlerExecutionType::PauseExecution);
    if (running != program_) running = program_;
    // 0 means no limit. With a limit of 100, round 101 throws, and the message takes off the one
    // just added to report 100.
    if (dialogue_.mostStepsUnseen != 0 && ++stepsUnseen_ > dialogue_.mostStepsUnseen) {
      Fail<DialogueException>("The story ran {} steps without a line or a choice, in node {}", stepsUnseen_ - 1,
                              state_.currentNodeName.value_or(""));
    }
    if (state_.programCounter < currentNode_->Instructions.size()) {
      Run(currentNode_->Instructions[state_.programCounter++]);
    } else {
      CompleteNode();
      CompleteDialogue();
      if (dialogue_.LogDebugMessage) dialogue_.LogDebugMessage("Run complete.");
    }
  }
}

void VirtualMachine::Run(const Instruction& instruction) {
  switch (instruction.Opcode) {
    case OpCode::JumpTo:
      return JumpToLabel(TextAt(instruction, 0));
    // Jump, JumpIfFalse and StoreVariable only peek, so their value stays on the stack until
    // something pops it.
    case OpCode::Jump:
      return JumpToLabel(state_.PeekValue().AsString());
    case OpCode::JumpIfFalse:
      if (!state_.PeekValue().AsBool()) JumpToLabel(TextAt(instruction, 0));
      return;
    case OpCode::RunLine:
      return RunLine(instruction);
    case OpCode::RunCommand:
      return RunCommand(instruction);
    case OpCode::AddOption: {
      auto& options = state_.currentOptions.Options;
      // The braces are evaluated from left to right and before push_back, so the ID is the
      // option's own index, which SetSelectedOption relies on: the first option gets 0.
      return options.push_back({.Line = {TextAt(instruction, 0), PopSubstitutions(instruction, 2)},
                                .ID = static_cast<int>(options.size()),
                                .DestinationNode = TextAt(instruction, 1)});
    }
    case OpCode::ShowOptions:
      return ShowOptions();
    case OpCode::PushString:
      return state_.PushValue(TextAt(instruction, 0));
    case OpCode::PushFloat:
      return state_.PushValue(OperandAt(instruction, 0).FloatValue());
    case OpCode::PushBool:
      return state_.PushValue(OperandAt(instruction, 0).BoolValue());
    case OpCode::PushNull:
      return state_.PushValue({});
    case OpCode::Pop:
      state_.PopValue();
      return;
    case OpCode::CallFunc:
      return CallFunction(TextAt(instruction, 0));
    case OpCode::PushVariable:
      return state_.PushValue(dialogue_.variableStorage.GetValue(TextAt(instruction, 0)));
    case OpCode::StoreVariable:
      return dialogue_.variableStorage.SetValue(TextAt(instruction, 0), state_.PeekValue());
    case OpCode::Stop:
      CompleteNode();
      return CompleteDialogue();
    case OpCode::RunNode:
      return RunNode(instruction);
  }
  Stop();
  Fail<ArgumentOutOfRange>("Unknown opcode {}", static_cast<int>(instruction.Opcode));
}

void VirtualMachine::JumpToLabel(const std::string& label) {
  const auto found = currentNode_->Labels.find(label);
  if (found == currentNode_->Labels.end()) {
    Fail<IndexOutOfRange>("Unknown label {} in node {}", label, state_.currentNodeName.value_or(""));
  }
  // A label equal to the instruction count is allowed and ends the node: in a node of 5
  // instructions, label 5 makes Continue complete it.
  if (found->second < 0 || found->second > std::ssize(currentNode_->Instructions)) {
    Fail<IndexOutOfRange>("Label {} lies outside node {}", label, state_.currentNodeName.value_or(""));
  }
  state_.programCounter = static_cast<std::size_t>(found->second);
}

std::vector<std::string> VirtualMachine::PopSubstitutions(const Instruction& instruction, std::size_t count_operand,
                                                          std::vector<std::string> texts) {
  if (count_operand >= instruction.Operands.size()) return {};
  texts.resize(CheckedCount(instruction.Operands[count_operand].FloatValue(), state_.stack));
  // Filled from the back, as the last value pushed is on top: after pushing "a" and "b", "b" is
  // popped first and lands in texts[1]. The count was checked above, so these pops cannot run out.
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) *text = state_.PopValue().AsString();
  return texts;
}

void VirtualMachine::RunLine(const Instruction& instruction) {
  stepsUnseen_ = 0;
  // The line is moved out while the handler runs, so that a handler that drives the machine
  // further cannot overwrite the line it is reading. If the handler throws, only the spare memory
  // is lost.
  Line line = std::move(spareLine_);
  line.ID = TextAt(instruction, 0);
  line.Substitutions = PopSubstitutions(instruction, 1, std::move(line.Substitutions));
  SuspendIf(dialogue_.handlers.lineHandler(line));
  spareLine_ = std::move(line);
}

// Commands do not reset stepsUnseen_, so a loop of commands alone still runs into the limit.
void VirtualMachine::RunCommand(const Instruction& instruction) {
  Command command{TextAt(instruction, 0)};
  const std::vector<std::string> substitutions = PopSubstitutions(instruction, 1);
  // From the last index to the first, so a value can hold a place with a lower index: if value 1
  // is "{0}", the next round fills it.
  for (std::size_t i = substitutions.size(); i-- > 0;) Substitute(command.Text, i, substitutions[i]);
  SuspendIf(dialogue_.handlers.commandHandler(command));
}

void VirtualMachine::ShowOptions() {
  if (state_.currentOptions.Options.empty()) return CompleteDialogue();
  // Set before the handler is called, which lets the handler select an option at once.
  executionState_ = ExecutionState::WaitingOnOptionSelection;
  stepsUnseen_ = 0;
  dialogue_.handlers.optionsHandler(OptionSet(state_.currentOptions));  // A copy: selecting clears the state's.
}

void VirtualMachine::CallFunction(const std::string& name) {
  const FunctionInfo& function = dialogue_.library.GetFunction(name);
  // The count lies on top of the arguments. For a call with 7 and 8 the stack ends in 7, 8, 2: the
  // 2 is popped here, and `first` then is the index of the 7.
  const float given = state_.PopValue().AsNumber();
  const auto expected = static_cast<float>(function.ParamCount());
  if (given != expected && function.ParamCount() != kAnyParameterCount && std::trunc(given) != expected) {
    Fail<InvalidOperation>("Function {} expected {}, but received {}", name, function.ParamCount(),
                           FormatNumber(std::trunc(given)));
  }

  // The arguments leave the stack first: the function may stop or restart the machine.
  auto& stack = state_.stack;
  const std::size_t first = stack.size() - CheckedCount(given, stack);
  // Moved out, because a function that runs the machine again would otherwise share this vector.
  std::vector<Value> arguments = std::move(spareArguments_);
  arguments.clear();
  for (std::size_t i = first; i < stack.size(); ++i) arguments.push_back(std::move(stack[i]));
  stack.resize(first);

  const bool returns_value = function.ReturnsValue();
  Value result = function.Invoke(arguments);
  if (returns_value) state_.PushValue(std::move(result));
  spareArguments_ = std::move(arguments);
}

void VirtualMachine::RunNode(const Instruction& instruction) {
  const bool named = !instruction.Operands.empty() && !TextAt(instruction, 0).empty();
  const std::string target = named ? TextAt(instruction, 0) : state_.PeekValue().AsString();
  // The old node is reported complete before the new one starts. A pause asked for by that handler
  // takes hold after SetNode, so the machine waits at the new node's first instruction.
  const HandlerExecutionType result = CompleteNode();
  SetNode(target);
  SuspendIf(result);
}

HandlerExecutionType VirtualMachine::CompleteNode() {
  return dialogue_.handlers.nodeCompleteHandler(currentNode_->Name);
}

void VirtualMachine::CompleteDialogue() {
  // Stopped before the handler is told, so that a node the handler starts is not wiped afterwards.
  Stop();
  if (dialogue_.handlers.dialogueCompleteHandler) dialogue_.handlers.dialogueCompleteHandler();
}

void VirtualMachine::SuspendIf(HandlerExecutionType result) {
  // The handler may have stopped the machine or left a choice pending. Only a running machine
  // turns to Suspended, or that state would be lost.
  if (result == HandlerExecutionType::PauseExecution && executionState_ == ExecutionState::Running) {
    executionState_ = ExecutionState::Suspended;
  }
}

}  // namespace tidemates::Tessel

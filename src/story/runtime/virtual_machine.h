// Executes the instructions of one node at a time. Dialogue is its public face.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/runtime/handlers.h"
#include "story/runtime/value.h"

namespace tidemates::Tessel {

class Dialogue;
struct Instruction;
struct Node;
struct Program;

class VirtualMachine {
 public:
  enum class ExecutionState { Stopped, WaitingOnOptionSelection, Suspended, Running };

  struct State {
    std::optional<std::string> currentNodeName;
    // The next instruction to run. It moves on before an instruction's handler is called, so a state copied inside a
    // handler resumes after that instruction, wherever it is put back.
    std::size_t programCounter = 0;
    OptionSet currentOptions;
    std::vector<Value> stack;

    void PushValue(Value value) { stack.push_back(std::move(value)); }
    Value PopValue();
    const Value& PeekValue() const;
  };

  explicit VirtualMachine(Dialogue& dialogue) : dialogue_(dialogue) {}

  const Program* GetProgram() const { return program_.get(); }
  void SetProgram(std::shared_ptr<const Program> program);

  void SetNode(const std::string& node_name);
  void Continue(std::size_t max_steps);
  void SetSelectedOption(int selected_option_id);
  void Stop();
  // Goes back to a state taken from GetState(), running.
  void Restore(State state);

  ExecutionState GetExecutionState() const { return executionState_; }
  const State& GetState() const { return state_; }

 private:
  void CheckCanContinue() const;
  void Run(const Instruction& instruction);
  void JumpToLabel(const std::string& label);
  // `texts` lends its memory to the result.
  std::vector<std::string> PopSubstitutions(const Instruction& instruction, std::size_t count_operand,
                                            std::vector<std::string> texts = {});
  void RunLine(const Instruction& instruction);
  void RunCommand(const Instruction& instruction);
  void ShowOptions();
  void CallFunction(const std::string& name);
  void RunNode(const Instruction& instruction);
  HandlerExecutionType CompleteNode();
  void CompleteDialogue();
  void SuspendIf(HandlerExecutionType result);

  Dialogue& dialogue_;
  std::shared_ptr<const Program> program_;
  const Node* currentNode_ = nullptr;  // In program_.
  State state_;
  ExecutionState executionState_ = ExecutionState::Stopped;
  std::size_t stepsUnseen_ = 0;  // Since the last line or choice, across calls of Continue.
  // Kept for their memory, which saves allocations for each operator and line.
  std::vector<Value> spareArguments_;
  Line spareLine_;
};

}  // namespace tidemates::Tessel

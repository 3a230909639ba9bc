// Runs a compiled story: set a program and the handlers, choose a node with SetNode, then Continue until it completes.
// Errors in the program or in its use are thrown to the caller (errors.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/runtime/handlers.h"
#include "story/runtime/library.h"
#include "story/runtime/variable_storage.h"
#include "story/runtime/virtual_machine.h"

namespace tidemates::Tessel {

using Logger = std::function<void(const std::string&)>;

class Dialogue {
 public:
  static constexpr std::string_view DEFAULT_START = "Start";

  // Where to come back to from a pushed node. Variables are no part of it.
  struct ZK_Snapshot {
    VirtualMachine::State state;
  };

  explicit Dialogue(VariableStorage& variable_storage);
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  const Program* GetProgram() const { return vm_.GetProgram(); }
  void SetProgram(Program program);
  void AddProgram(Program program);  // Throws, changing nothing, when a node name is taken.
  void LoadProgram(const std::string& file_name);
  void UnloadAll() { vm_.SetProgram(nullptr); }

  void SetNode(const std::string& start_node) { vm_.SetNode(start_node); }
  // Runs until a handler pauses, options wait or the story ends. Ignored inside a line or command handler.
  // A caller that cannot trust the story to end gives `max_steps`, after which it is paused.
  void Continue(std::size_t max_steps = SIZE_MAX);
  void SetSelectedOption(int selected_option_id) { vm_.SetSelectedOption(selected_option_id); }
  void Stop() { vm_.Stop(); }  // Calls no handler.

  // From a command handler: goes on in `new_node`. Popping, from a command or the dialogue-complete handler, goes on
  // after the command that pushed.
  ZK_Snapshot ZK_PushNetwork(const std::string& new_node);
  void ZK_PopNetwork(ZK_Snapshot snapshot) { vm_.Restore(std::move(snapshot.state)); }

  bool IsActive() const { return vm_.GetExecutionState() != VirtualMachine::ExecutionState::Stopped; }
  const std::optional<std::string>& CurrentNode() const { return vm_.GetState().currentNodeName; }
  std::vector<std::string> AllNodes() const;
  bool NodeExists(const std::string& node_name) const;
  std::optional<std::string> GetStringIDForNode(const std::string& node_name) const;
  std::optional<std::vector<std::string>> GetTagsForNode(const std::string& node_name) const;

  // A story that runs this many steps without a line or a choice is stuck (the longest such run of the books is 75
  // steps, and the largest episode, with its modules, has under 900 in all): Continue then fails. 0 lets it run.
  static constexpr std::size_t kMostStepsUnseen = 10000;
  std::size_t mostStepsUnseen = kMostStepsUnseen;

  VariableStorage& variableStorage;
  Library library;
  Handlers handlers;
  Logger LogDebugMessage;
  Logger LogErrorMessage;

 private:
  void LogError(const std::string& message) const;
  bool RequireNode(const std::string& node_name) const;

  VirtualMachine vm_{*this};
};

}  // namespace tidemates::Tessel

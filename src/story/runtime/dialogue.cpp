/*
 * Puts a story's program into the virtual machine and answers questions about its nodes.
 * LoadProgram and AddProgram both end in SetProgram, which hands the machine a shared constant
 * program; the queries read it back through GetProgram and must allow for null. Loading reports
 * trouble by throwing, while the queries log it and return an empty result.
 */
#include "story/runtime/dialogue.h"

#include <array>

#include "engine/base/files.h"
#include "story/runtime/errors.h"
#include "story/runtime/program.h"

namespace tidemates::Tessel {

Dialogue::Dialogue(VariableStorage& variable_storage) : variableStorage(variable_storage) {
  // NotEqualTo keeps a reference to this very member, so it follows an EqualTo that is registered
  // here later. The member must therefore stay at its address, which the deleted copy operations
  // ensure.
  library.ImportLibrary(StandardLibrary(library));
}

void Dialogue::SetProgram(Program program) { vm_.SetProgram(std::make_shared<const Program>(std::move(program))); }

void Dialogue::AddProgram(Program program) {
  // Combine works on copies and runs before SetProgram, so a name clash leaves the current program
  // in place. A combined program is nameless; a first one is set as it is.
  SetProgram(GetProgram() ? Program::Combine(std::array{*GetProgram(), std::move(program)}) : std::move(program));
}

void Dialogue::LoadProgram(const std::string& file_name) {
  const auto bytes = ReadFile(file_name);
  if (!bytes) throw InvalidArgument("Cannot read " + file_name);
  SetProgram(Program::Parse(*bytes));
}

void Dialogue::Continue(std::size_t max_steps) {
  if (vm_.GetExecutionState() != VirtualMachine::ExecutionState::Running) vm_.Continue(max_steps);
}

Dialogue::ZK_Snapshot Dialogue::ZK_PushNetwork(const std::string& new_node) {
  // Must be taken before SetNode, which moves the machine away from the place to return to.
  ZK_Snapshot snapshot{vm_.GetState()};
  vm_.SetNode(new_node);
  return snapshot;
}

std::vector<std::string> Dialogue::AllNodes() const {
  std::vector<std::string> names;
  if (!GetProgram()) return names;
  for (const auto& [name, node] : GetProgram()->Nodes) names.push_back(name);
  return names;
}

bool Dialogue::NodeExists(const std::string& node_name) const {
  if (!GetProgram()) {
    LogError("Tried to call NodeExists, but no nodes have been compiled!");
    return false;
  }
  if (GetProgram()->Nodes.empty()) LogError("Called NodeExists, but there are zero nodes. This may be an error.");
  return GetProgram()->Nodes.contains(node_name);
}

std::optional<std::string> Dialogue::GetStringIDForNode(const std::string& node_name) const {
  if (!RequireNode(node_name)) return std::nullopt;
  return "line:" + node_name;
}

std::optional<std::vector<std::string>> Dialogue::GetTagsForNode(const std::string& node_name) const {
  // Checking first turns an unknown node into a logged error; Program::GetTagsForNode would throw.
  if (!RequireNode(node_name)) return std::nullopt;
  return GetProgram()->GetTagsForNode(node_name);
}

void Dialogue::LogError(const std::string& message) const {
  if (LogErrorMessage) LogErrorMessage(message);
}

bool Dialogue::RequireNode(const std::string& node_name) const {
  const bool loaded = GetProgram() && !GetProgram()->Nodes.empty();
  if (loaded && GetProgram()->Nodes.contains(node_name)) return true;
  LogError(loaded ? "No node named " + node_name : "No nodes are loaded!");
  return false;
}

}  // namespace tidemates::Tessel

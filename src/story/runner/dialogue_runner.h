// Plays stories in a scene: owns the Dialogue, its line tables and the command handlers, and connects them to a UI
// and a variable storage. Errors of the story reach `errorHandler`, or without one whoever continued it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/component.h"
#include "story/runner/dialogue_ui_behaviour.h"
#include "story/runner/variable_storage_behaviour.h"
#include "story/runtime/library.h"
#include "story/runtime/line_table.h"

namespace tidemates {
struct TesselProgram;
}

namespace tidemates::Tessel {

class Dialogue;

class DialogueRunner : public Component, public ILineLocalisationProvider {
 public:
  // The words after the command's name.
  using Parameters = std::vector<std::string>;
  using CommandHandler = std::function<void(const Parameters&)>;
  // The story waits until `on_complete` is called.
  using BlockingCommandHandler = std::function<void(const Parameters&, Action on_complete)>;

  DialogueRunner();
  ~DialogueRunner() override;
  static void Describe(Schema<DialogueRunner>& schema);

  Dialogue& GetDialogue();
  std::optional<std::string> CurrentNodeName();
  bool IsDialogueRunning() const { return isDialogueRunning_; }

  // Joins the program and its lines to those added before.
  void Add(const TesselProgram& script_to_load);
  void AddStringTable(const TesselProgram& script_to_load);
  bool NodeExists(const std::string& node_name);
  std::optional<std::vector<std::string>> GetTagsForNode(const std::string& node_name);

  void StartDialogue() { StartDialogue(startNode); }
  void StartDialogue(const std::string& start_node);
  void ContinueDialogue();
  void ResetDialogue();
  void Stop();
  void Clear();
  // Drops programs, lines, variables and commands, the built-in "wait" among them. Functions stay.
  void ResetAll();

  // The first handler or function of a name wins.
  void AddCommandHandler(const std::string& command_name, CommandHandler handler);
  void AddCommandHandler(const std::string& command_name, BlockingCommandHandler handler);
  void RemoveCommandHandler(const std::string& command_name) { commandHandlers_.erase(command_name); }
  void AddFunction(const std::string& name, int parameter_count, ReturningFunction implementation);
  void AddFunction(const std::string& name, int parameter_count, Function implementation);
  void RemoveFunction(const std::string& name);

  std::optional<std::string> GetLocalisedTextForLine(const Line& line) const override;

  std::vector<std::string> tesselScripts;  // Resource paths of programs to load by itself.
  std::string textLanguage;                // Chooses the translation and the plural rules.
  Ref<VariableStorageBehaviour> variableStorage;
  Ref<DialogueUIBehaviour> dialogueUI;
  std::string startNode = "Start";
  bool startAutomatically = true;
  CB_OverrideTextForLine OverrideTextForLine;
  // A story goes on from many routines and callbacks. When set, this hears what it throws under any of them.
  std::function<void(const std::exception&)> errorHandler;

  Event<const std::string&> onNodeStart;
  Event<const std::string&> onNodeComplete;
  Event<> onDialogueComplete;

 private:
  class SceneStorage;
  using AnyCommandHandler = std::variant<CommandHandler, BlockingCommandHandler>;

  void OnStarted() override;
  void CreateDialogue();
  void AddAnyCommandHandler(const std::string& command_name, AnyCommandHandler handler);
  Action ContinueAction();
  void SelectedOption(int index);
  HandlerExecutionType HandleLine(const Line& line);
  void HandleOptions(const OptionSet& options);
  HandlerExecutionType HandleCommand(const Command& command);
  void HandleDialogueComplete();
  void HandleWaitCommand(const Parameters& parameters, Action on_complete);

  NameTable<AnyCommandHandler> commandHandlers_;
  LineTable strings_;
  bool isDialogueRunning_ = false;
  bool wasCompleteCalled_ = false;
  std::unique_ptr<SceneStorage> storage_;
  std::unique_ptr<Dialogue> dialogue_;
};

}  // namespace tidemates::Tessel

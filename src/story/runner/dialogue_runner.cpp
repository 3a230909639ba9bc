/*
 * Drives a Dialogue and routes what it produces to the UI, to command handlers and to events. The
 * Dialogue is built on first use, with handlers that call back into this component.
 * ContinueDialogue runs the story until a handler asks for a pause; the UI or a blocking command
 * then calls the completion it was given, which leads back to ContinueDialogue. Choosing an option
 * takes the same path after recording the choice.
 */
#include "story/runner/dialogue_runner.h"

#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "story/runtime/dialogue.h"
#include "story/runtime/program.h"

namespace tidemates::Tessel {
namespace {

using enum HandlerExecutionType;

TesselProgram LoadScript(const std::string& path) {
  return TesselProgram::Parse(Resources::Require(path, ResourceKind::Bytes).Read());
}

Routine CR_Wait(Seconds duration, Action on_complete) {
  co_await Wait(duration);
  on_complete();
}

}  // namespace

REGISTER_COMPONENT(DialogueRunner);

// Reaches the storage through its handle, so that the dialogue cannot outlive it.
class DialogueRunner::SceneStorage : public VariableStorage {
 public:
  explicit SceneStorage(Ref<VariableStorageBehaviour> storage) : storage_(std::move(storage)) {}

  void SetValue(const std::string& name, const Value& value) override { storage_->SetValue(name, value); }
  Value GetValue(const std::string& name) override { return storage_->GetValue(name); }
  void Clear() override { storage_->Clear(); }

 private:
  Ref<VariableStorageBehaviour> storage_;
};

// Defined here because the header only declares SceneStorage and Dialogue, and the unique_ptr
// members need the complete types to destroy them.
DialogueRunner::DialogueRunner() = default;
DialogueRunner::~DialogueRunner() = default;

void DialogueRunner::Describe(Schema<DialogueRunner>& schema) {
  schema.Field("tesselScripts", &DialogueRunner::tesselScripts);
  schema.Field("textLanguage", &DialogueRunner::textLanguage);
  schema.Field("variableStorage", &DialogueRunner::variableStorage).Required();
  schema.Field("dialogueUI", &DialogueRunner::dialogueUI).Required();
  schema.Field("startNode", &DialogueRunner::startNode);
  schema.Field("startAutomatically", &DialogueRunner::startAutomatically);
}

void DialogueRunner::OnStarted() {
  variableStorage->ResetToDefaults();
  if (!tesselScripts.empty()) {
    std::vector<Program> programs;
    for (const std::string& path : tesselScripts) programs.push_back(LoadScript(path).GetProgram());
    // The first GetDialogue call also adds the line tables of these same scripts, through
    // CreateDialogue, so only the programs are left to set. This has to precede the automatic
    // start, which needs the nodes.
    GetDialogue().SetProgram(Program::Combine(programs));
  }
  if (startAutomatically) StartDialogue();
}

Dialogue& DialogueRunner::GetDialogue() {
  // Building on demand lets other components add programs or functions before OnStarted has run
  // here.
  if (!dialogue_) CreateDialogue();
  return *dialogue_;
}

void DialogueRunner::CreateDialogue() {
  if (!variableStorage) throw InvalidArgument("variableStorage");
  // The Dialogue is built on a reference to this object, so the storage comes first. In the header
  // it is also declared first, which means it is destroyed after the Dialogue.
  storage_ = std::make_unique<SceneStorage>(variableStorage);
  dialogue_ = std::make_unique<Dialogue>(*storage_);
  dialogue_->LogDebugMessage = Log::Info;
  dialogue_->LogErrorMessage = Log::Error;
  dialogue_->handlers = {
      .lineHandler = [this](const Line& line) { return HandleLine(line); },
      .optionsHandler = [this](const OptionSet& options) { HandleOptions(options); },
      .commandHandler = [this](const Command& command) { return HandleCommand(command); },
      .nodeCompleteHandler =
          [this](const std::string& name) {
            onNodeComplete.Raise(name);
            return ContinueExecution;
          },
      .nodeStartHandler = [this](const std::string& name) { onNodeStart.Raise(name); },
      .dialogueCompleteHandler = [this] { HandleDialogueComplete(); },
  };
  // The two parameters of the lambda select the blocking overload, so the story pauses until
  // `done` is called.
  AddCommandHandler("wait",
                    [this](const Parameters& words, Action done) { HandleWaitCommand(words, std::move(done)); });
  for (const std::string& path : tesselScripts) AddStringTable(LoadScript(path));
}

std::optional<std::string> DialogueRunner::CurrentNodeName() { return GetDialogue().CurrentNode(); }

void DialogueRunner::Add(const TesselProgram& script_to_load) {
  GetDialogue().AddProgram(script_to_load.GetProgram());
  AddStringTable(script_to_load);
}

void DialogueRunner::AddStringTable(const TesselProgram& script_to_load) {
  // The translation is picked by textLanguage as it stands at this moment, so the language has to
  // be set before a script is added.
  strings_.Add(script_to_load.StringTableFor(textLanguage));
}

bool DialogueRunner::NodeExists(const std::string& node_name) { return GetDialogue().NodeExists(node_name); }

std::optional<std::vector<std::string>> DialogueRunner::GetTagsForNode(const std::string& node_name) {
  return GetDialogue().GetTagsForNode(node_name);
}

void DialogueRunner::StartDialogue(const std::string& start_node) {
  // Routines of the previous run could otherwise still call their completions and push the new run
  // forward.
  dialogueUI->StopAllRoutines();
  isDialogueRunning_ = true;
  // The UI is told before the story moves, because ContinueDialogue can deliver the first line
  // before it returns.
  dialogueUI->DialogueStarted();
  GetDialogue().SetNode(start_node);
  ContinueDialogue();
}

void DialogueRunner::ContinueDialogue() {
  // Tells HandleCommand that the completion was called while the command's handler was still
  // running.
  wasCompleteCalled_ = true;
  try {
    GetDialogue().Continue();
  } catch (const std::exception& error) {
    // With no handler set, the same exception travels on to whoever continued the story, be it
    // StartDialogue's caller or a completion.
    if (!errorHandler) throw;
    errorHandler(error);
  }
}

void DialogueRunner::ResetDialogue() {
  variableStorage->ResetToDefaults();
  StartDialogue();
}

void DialogueRunner::Stop() { GetDialogue().Stop(); }

void DialogueRunner::Clear() { GetDialogue().UnloadAll(); }

void DialogueRunner::ResetAll() {
  Stop();
  Clear();
  StopAllRoutines();  // A pending "wait" would continue the next run.
  variableStorage->ResetToDefaults();
  // The Dialogue object and its library survive, which is why functions stay. It also means that
  // CreateDialogue does not run again, so "wait" has to be registered anew if the next story uses
  // it.
  commandHandlers_.clear();
  strings_.Clear();
}

void DialogueRunner::AddCommandHandler(const std::string& command_name, CommandHandler handler) {
  AddAnyCommandHandler(command_name, std::move(handler));
}

void DialogueRunner::AddCommandHandler(const std::string& command_name, BlockingCommandHandler handler) {
  AddAnyCommandHandler(command_name, std::move(handler));
}

void DialogueRunner::AddAnyCommandHandler(const std::string& command_name, AnyCommandHandler handler) {
  // emplace leaves an existing entry untouched, so replacing a handler takes a call to
  // RemoveCommandHandler first.
  if (!commandHandlers_.emplace(command_name, std::move(handler)).second) {
    Log::Error("Cannot add a command handler for {}: one already exists", command_name);
  }
}

void DialogueRunner::AddFunction(const std::string& name, int parameter_count, ReturningFunction implementation) {
  Library& library = GetDialogue().library;
  if (!library.FunctionExists(name)) library.RegisterFunction(name, parameter_count, std::move(implementation));
}

void DialogueRunner::AddFunction(const std::string& name, int parameter_count, Function implementation) {
  Library& library = GetDialogue().library;
  if (library.FunctionExists(name)) return Log::Error("Cannot add function {} one already exists", name);
  library.RegisterFunction(name, parameter_count, std::move(implementation));
}

void DialogueRunner::RemoveFunction(const std::string& name) { GetDialogue().library.DeregisterFunction(name); }

std::optional<std::string> DialogueRunner::GetLocalisedTextForLine(const Line& line) const {
  return strings_.TextFor(line, textLanguage, OverrideTextForLine);
}

Action DialogueRunner::ContinueAction() {
  return Owned(this, [this] { ContinueDialogue(); });
}

void DialogueRunner::SelectedOption(int index) {
  // The choice must be recorded before the story continues, since what follows depends on it.
  GetDialogue().SetSelectedOption(index);
  ContinueDialogue();
}

HandlerExecutionType DialogueRunner::HandleLine(const Line& line) {
  // The UI's answer goes straight back to the Dialogue: either the line is finished with, or the
  // story pauses until the completion is called.
  return dialogueUI->RunLine(line, *this, ContinueAction());
}

void DialogueRunner::HandleOptions(const OptionSet& options) {
  dialogueUI->RunOptions(options, *this, Owned(this, [this](int index) { SelectedOption(index); }));
}

HandlerExecutionType DialogueRunner::HandleCommand(const Command& command) {
  // Cleared before the handler runs, so that a true value afterwards can only come from a
  // ContinueDialogue call made in the meantime.
  wasCompleteCalled_ = false;
  // Repeated blanks yield no empty words: "shake  hard 2" becomes "shake", "hard" and "2". The
  // first finds the handler, which then receives the other two.
  Parameters words = Split(command.Text, ' ', EmptyParts::Drop);
  const auto found = words.empty() ? commandHandlers_.end() : commandHandlers_.find(words.front());
  // Blank commands and unregistered names both end up here, and the UI gets the command whole,
  // name included.
  if (found == commandHandlers_.end()) return dialogueUI->RunCommand(command, ContinueAction());

  words.erase(words.begin());
  const AnyCommandHandler handler = found->second;  // A copy: it may remove itself.
  if (const auto* plain = std::get_if<CommandHandler>(&handler)) {
    (*plain)(words);
    return ContinueExecution;
  }
  std::get<BlockingCommandHandler>(handler)(words, ContinueAction());
  // A handler that completed before returning leaves nothing to wait for, and a pause here would
  // have no later completion to end it. Otherwise the story rests until the completion is called.
  return wasCompleteCalled_ ? ContinueExecution : PauseExecution;
}

void DialogueRunner::HandleDialogueComplete() {
  // Cleared before the UI is told, so IsDialogueRunning() is already false inside
  // DialogueComplete.
  isDialogueRunning_ = false;
  dialogueUI->DialogueComplete();
  if (dialogue_->IsActive()) {  // The UI has popped back from a pushed node: the story goes on.
    isDialogueRunning_ = true;
    return;
  }
  onDialogueComplete.Raise();
}

void DialogueRunner::HandleWaitCommand(const Parameters& parameters, Action on_complete) {
  if (parameters.size() != 1) {
    Log::Error("<<wait>> command expects one parameter.");
    // Bad input still completes the command, here and below; without that the story would stay
    // paused for good.
    return on_complete();
  }
  const std::string& text = parameters.front();
  // The character test admits only digits and dots, so "1.5" is parsed while "-1" and "1e3" are
  // refused before ParseNumber sees them.
  const auto seconds = text.find_first_not_of("0123456789.") == std::string::npos ? ParseNumber(text) : std::nullopt;
  if (!seconds) {
    Log::Error("<<wait>> failed to parse duration {}", text);
    return on_complete();
  }
  // Runs as a routine of this component, which is what lets ResetAll cancel a wait that is still
  // pending.
  StartRoutine(CR_Wait(Seconds(*seconds), std::move(on_complete)));
}

}  // namespace tidemates::Tessel

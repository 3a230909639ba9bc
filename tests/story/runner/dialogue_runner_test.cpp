#include "story/runner/dialogue_runner.h"

#include "engine/base/strings.h"
#include "story/runtime/dialogue.h"
#include "support/screen_fixture.h"
#include "tools/story/compiler.h"

namespace tidemates::Tessel {
namespace {

// Adapts the plain in-memory storage to the component that the runner expects.
struct Variables : VariableStorageBehaviour {
  void SetValue(const std::string& name, const Value& value) override { values.SetValue(name, value); }
  Value GetValue(const std::string& name) override { return values.GetValue(name); }
  void ResetToDefaults() override { values.Clear(); }

  MemoryVariableStorage values;
};

struct Transcript : DialogueUIBehaviour {
  // ContinueExecution tells the runner to go on without the callback, which is why it is left
  // unnamed.
  HandlerExecutionType RunLine(const Line& line, const ILineLocalisationProvider& texts, Action) override {
    text += texts.GetLocalisedTextForLine(line).value() + ";";
    return HandlerExecutionType::ContinueExecution;
  }
  void RunOptions(const OptionSet&, const ILineLocalisationProvider&, SelectOption) override {}
  HandlerExecutionType RunCommand(const Command& command, Action) override {
    // The question mark sets apart a command that no handler took from a spoken line.
    text += "?" + command.Text + ";";
    return HandlerExecutionType::ContinueExecution;
  }
  void DialogueComplete() override { text += "end"; }

  std::string text;
};

class DialogueRunnerTest : public ScreenTest {
 protected:
  DialogueRunnerTest() {
    // The program is added later, so starting is left to Play.
    runner->startAutomatically = false;
    runner->dialogueUI = ui;
    runner->variableStorage = object->AddComponent<Variables>();
  }

  static TesselProgram Story(const std::string& body) {
    return script::Link(std::vector{script::Compile("test", "== Start\n" + body)});
  }
  void Play(const std::string& body) {
    runner->Add(Story(body));
    runner->StartDialogue();
  }

  // Declared before the UI and the runner, which are components of this object; members are
  // initialised in this order.
  Ref<SceneObject> object = SceneObject::Create("Story");
  Ref<Transcript> ui = object->AddComponent<Transcript>();
  Ref<DialogueRunner> runner = object->AddComponent<DialogueRunner>();
};

TEST_F(DialogueRunnerTest, CommandsReachTheirFirstHandlerOrElseTheUi) {
  using Words = DialogueRunner::Parameters;
  Action held;
  runner->AddCommandHandler("log", [&](const Words& words) { ui->text += Join(words, "+") + ";"; });
  runner->AddCommandHandler("log", [&](const Words&) { ui->text += "second;"; });
  runner->AddCommandHandler("lights", [](const Words&, Action done) { done(); });
  runner->AddCommandHandler("scene", [&](const Words&, Action done) { held = std::move(done); });
  // Runs of spaces part the words without adding empty ones, giving "in+2". The second "log"
  // handler is not called, "lights" finishes at once and "scene" keeps the story waiting.
  Play("@log  in   2\n@lights\n@quest x\n@scene\nLast");
  EXPECT_EQ(ui->text, "in+2;?quest x;");
  EXPECT_TRUE(runner->IsDialogueRunning());
  // Calling the stored callback resumes the story, which runs to its end before the call returns.
  held();
  EXPECT_EQ(ui->text, "in+2;?quest x;Last;end");
  EXPECT_FALSE(runner->IsDialogueRunning());
}

TEST_F(DialogueRunnerTest, WaitTakesOnlyPlainSecondsAndIsGoneAfterAReset) {
  // A negative number, an exponent and an empty argument are skipped without a wait; 1e2 would
  // otherwise mean 100 seconds. They do not reach the UI either. Only 1.5 delays, so B comes
  // between 1.4 and 1.6 seconds.
  Play("@wait -1\n@wait 1e2\n@wait\nA\n@wait 1.5\nB");
  game.Wait(1.4s);
  EXPECT_EQ(ui->text, "A;");
  game.Wait(0.2s);
  EXPECT_EQ(ui->text, "A;B;end");

  ui->text.clear();
  runner->ResetAll();
  Play("@wait 1\nA");
  // ResetAll also drops the runner's own "wait", so the command now goes to the UI and A follows
  // at once.
  EXPECT_EQ(ui->text, "?wait 1;A;end");
}

TEST_F(DialogueRunnerTest, ReadsTheTranslationOfItsLanguage) {
  TesselProgram story = Story("Hello");
  // The German table is empty, so that language falls back to the story's base text.
  story.localizations = {{"de", ""}, {"fr", ReplaceAll(story.baseLocalisationStringTable, "Hello", "Salut")}};
  for (const char* language : {"fr", "de"}) {
    runner->ResetAll();
    runner->textLanguage = language;
    // Writing the program out and parsing it again shows that translations survive the stored
    // form.
    runner->Add(TesselProgram::Parse(story.Serialize()));
    runner->StartDialogue();
  }
  EXPECT_EQ(ui->text, "Salut;endHello;end");
}

TEST_F(DialogueRunnerTest, ARemovedHandlerLeavesItsCommandToTheUiAndAResetStartsAfresh) {
  using Words = DialogueRunner::Parameters;
  runner->AddCommandHandler("log", [&](const Words&) { ui->text += "handled;"; });
  runner->RemoveCommandHandler("log");
  Play("@log 1\nA");
  EXPECT_EQ(ui->text, "?log 1;A;end");

  ui->text.clear();
  runner->variableStorage->SetValue("$met", Value(true));
  // Starts the loaded story again without another Play and clears the variables, so $met reads as
  // false.
  runner->ResetDialogue();
  EXPECT_EQ(ui->text, "?log 1;A;end");
  EXPECT_FALSE(runner->variableStorage->GetValue("$met").AsBool());
}

TEST_F(DialogueRunnerTest, ARemovedFunctionCanBeAddedAgain) {
  // One reference serves the whole test, since adding and removing change this same library.
  const Library& library = runner->GetDialogue().library;
  runner->AddFunction("luck", 0, [](Arguments) { return Value(7); });
  ASSERT_TRUE(library.FunctionExists("luck"));
  runner->RemoveFunction("luck");
  EXPECT_FALSE(library.FunctionExists("luck"));
  // The name comes back with another parameter count and a function that returns nothing, so no
  // trace of the first may get in the way.
  runner->AddFunction("luck", 1, Function([](Arguments) {}));
  EXPECT_TRUE(library.FunctionExists("luck"));
}

}  // namespace
}  // namespace tidemates::Tessel

// The story player: sets an episode up, shows what its dialogue runner plays, and ends it. One to a story scene.
//
// The class is split by topic, and each group below names its file. Commands live outside it: a topic adds a table
// (story_commands.h), works on the public state here, and keeps its own in a struct that it gets from State<T>().
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "story/player/narrative_canvas_params.h"
#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

namespace Tessel {
class DialogueRunner;
}
class Image;
class Label;
class NarrativeCanvas_SaveGameSelector;
class NarrativeDialogGroup;
class NarrativeDialogSnapshot;
class NarrativeOption;
class NarrativeVarsRAM;
struct RuntimeSave;
struct TalkHeader;
struct TesselProgram;
enum class AvatarDress;
enum class AvatarExpresion;

using SpeakerSlot = Ref<NarrativeDialogGroup>;

// What the story scene provides.
struct NarrativeSceneParts {
  Ref<NarrativeVarsRAM> varsRAM;
  Ref<SceneObject> dialogCanvas;
  Ref<SceneObject> sceneRoot;  // Holds the background.
  Ref<SceneObject> clickScreen;
  Ref<SceneObject> separatorUI;
  Ref<SceneObject> topTidematesBar;
  Ref<SceneObject> hwDayUI, hwTimeUI;
  Ref<Label> dayText, timeText;

  SpeakerSlot groupSNText, groupNarrator, groupPlayer, groupTV;
  std::vector<SpeakerSlot> groupOutscreens;      // Right, centre, left.
  std::vector<SpeakerSlot> groupnonTvTidemates;  // Right, left.
  std::vector<SpeakerSlot> groupTvTidemates;
  Ref<SceneObject> groupTvTidematesRoot;
  std::vector<Ref<NarrativeDialogSnapshot>> groupSnapshot;
  // Each holds the default screen, then the current scene's own if it has one.
  std::vector<Ref<SceneObject>> oneNPCTVSceneRef, twoNPCTVSceneRef;

  Ref<SceneObject> optionsRoot;
  std::vector<Ref<NarrativeOption>> optionsButtons;
};

// The developer overlay.
struct NarrativeDebugState {
  static constexpr float kFastModeTimeScale = 20;

  Ref<SceneObject> debugCanvas;
  Ref<Label> debugStepHeader, debugStepLabel;
  Ref<Image> debugBGFF, debugBGAutoClick;
  Ref<NarrativeCanvas_SaveGameSelector> saveGameSelector;
  Ref<SceneObject> debugVarPanel;

  int debugStepCurrent = 0;  // From 1.
  bool debugFastMode = false;
  bool debugAutoClick = false;
  int debugBookID = 5;  // Played when the scene opens without parameters; the variable editor falls back to its list.
  int debugEpisodeID = 1;

  bool downloadingDebugVarInfo = false;
  bool alreadyDownloaded = false;  // Or tried in vain.
  std::string downloadedDebugVarInfo;
};

struct NarrativeStageState {
  std::vector<SpeakerSlot> groupTidemates;  // The pair in use: the normal one or the TV's.
  SpeakerSlot currentGroup;
  Seconds delayText{};  // Before the next line is typed.
  AvatarDress sceneDress{};
  int numSceneChanges = 0;
  bool waitingSceneAnim = false;
  bool sceneStruckEnabled = true;
  std::map<std::string, std::string> pendingExpressions;

  bool firstDialogue = true;
  bool tvHasBeenActiveInSession = false;
  std::string tv_avatar_name;
  AvatarExpresion tv_avatar_expression{};
  AvatarDress tv_avatar_dress{};
  std::string oneNpcTvLastSceneName;
};

struct NarrativeLineState {
  bool waitingForLineContinue = false;
  bool clickedContinue = false;  // Carries one tap to the typing.
  bool lineIsWritten = false;    // Only now does a tap end the line.
  RoutineHandle typing;
};

struct NarrativeChoiceState {
  bool waitingForOptionSelection = false;
  std::string lastNode;
  int group = 0;  // Counts the option sets of lastNode.
  std::string currentOptionGroup;
  std::deque<std::string> currentOptionPrices;
  std::string prevSelectedOption = "0";
  std::string prevSelectedtext;
  std::string tryOutFitDress;

  // Which presenter takes the next set, and the buttons that it made.
  bool openVilla = false;
  bool graphicButtons = false;
  std::vector<Ref<NarrativeOption>> villaOptionsButtonsList, graphicButtonsOptionsList;
};

struct NarrativeProgressState {
  std::shared_ptr<RuntimeSave> runtimeSave;      // The history being written.
  std::shared_ptr<RuntimeSave> runtimePlayback;  // Set while recorded steps are replayed.
  std::string nextScene;                         // Packed, for each new step.
  int runtimeProgressQueryReset = -1;            // Above 0, one more than the steps to keep.
  bool tryAutoloadProgress = true;
};

// Where a cast member was put.
struct SlotPlacement {
  SpeakerSlot slot;
  bool isNewGroup = false;
  bool isReplaceGroup = false;
};

// Whether an autosave fits the episode that is open.
struct AutosaveVerdict {
  bool loadable = false;
  std::string reason = {};
  std::string savedEpisode = {}, savedBookKey = {};  // Only for one of another episode.

  explicit operator bool() const { return loadable; }
};

class NarrativeCanvas final : public Tessel::DialogueUIBehaviour,
                              public NarrativeSceneParts,
                              public NarrativeStageState,
                              public NarrativeLineState,
                              public NarrativeChoiceState,
                              public NarrativeProgressState,
                              public NarrativeDebugState {
 public:
  using NarrativeCanvasParams = tidemates::NarrativeCanvasParams;
  using RuntimeSave = tidemates::RuntimeSave;

  static constexpr int MAX_OPTIONS = 8;
  static constexpr Seconds DELAY_TEXT_AFTER_NEW_TIDEMATE = 0.35s;
  static constexpr Seconds DELAY_TEXT_AFTER_REPLACE_TIDEMATE = 0.35s;

  static inline NarrativeCanvasParams sharedParams;
  // With the season and the episode within its volume.
  static inline Event<int, int> OnEpisodeStarted, OnEpisodeComplete;

  // Set-up and run: narrative_canvas.cpp

  static void Describe(Schema<NarrativeCanvas>& schema);
  static Ref<NarrativeCanvas> GetInstance();  // Empty outside the story scene.

  // A topic's own state, made on first use. It lasts as long as the canvas, across restarts.
  template <class T>
  T& State() {
    std::shared_ptr<void>& state = topicStates_[typeid(T)];
    if (!state) state = std::make_shared<T>();
    return *static_cast<T*>(state.get());
  }

  void SetCanvasBook(const std::string& book_key);
  void ShowSeparator();
  void OnFinishedSceneLoading();
  void OnButtonClick_Home();
  Tessel::HandlerExecutionType RunCommand(const Tessel::Command& command, Action on_complete) override;

  Ref<Tessel::DialogueRunner> tesselRunner;
  // A downloaded program that plays in place of the book's own.
  bool narrativeCloud = false;
  std::shared_ptr<const TesselProgram> tesselCloud;
  Event<bool> OnTesselDownload;

  // Texts and lines: lines.cpp

  // Fills in "{$name}" and turns "|" into line breaks. With the flag, a text that is one "$name" is replaced too.
  std::string ReplaceVars(std::string text, bool replace_no_bracket_format = false) const;
  std::string ReplaceVarsEX(std::string text) const { return ReplaceVars(std::move(text), true); }
  std::string RemoveBrackets(const std::string& text) const;
  std::string GetTextByGenre(const std::string& text) const;
  // A line or option as the runner gives it. Never throws: a faulty text is logged and comes back as it stands.
  std::string TextOf(const Tessel::Line& line) const;

  Tessel::HandlerExecutionType RunLine(const Tessel::Line& line, const Tessel::ILineLocalisationProvider& texts,
                                       Action on_complete) override;
  void OnClickContinue();

  // Speaker slots and the top bar: speakers.cpp

  // Makes a slot (the narrator, for none) the current one and hides the others' texts. True when it changed.
  bool PrepareDialogGroup(const SpeakerSlot& new_group);
  SpeakerSlot GetTidemateInGroup(const std::string& name) const;
  // Finds the cast member on stage, else gives them an empty slot, else that of whoever spoke least recently.
  SlotPlacement FindTidemateGroup(const std::string& name);
  SlotPlacement ReplaceTidemateGroup(int index, const std::string& name);
  SpeakerSlot ReplaceTidemate(const std::string& name);
  void S6_ClearScreenLockedActors();

  void InsertInSnapshotGroup(const std::string& name);
  void FNC_AddTidemateSnapshot(const std::string& remove_tidemate, const std::string& up_tidemate, int slot_id);
  Ref<NarrativeDialogSnapshot> FindTidemateAtTop(const std::string& name) const;
  void HideTopBarIfEmpty();
  void ExpandTopBar();  // From six cards to seven.

  void pushPendingExpression(const std::string& name, const std::string& expression);
  std::string popPendingExpression(const std::string& name, const std::string& default_expression);

  // The player, the cast pair in use and the off-screen slots.
  std::vector<SpeakerSlot> CharacterSlots() const;
  std::vector<SpeakerSlot> AllSlots() const;
  void HideTexts();  // Of all slots.
  void HideAllDialogueUI();
  void CheckSwitchViewFocus();

  // Choices: choices.cpp

  void RunOptions(const Tessel::OptionSet& options, const Tessel::ILineLocalisationProvider& texts,
                  Tessel::SelectOption select) override;
  // What every presenter does first: warns of too many options, and hides the buttons and the invitations to tap.
  void ClearForOptions(const Tessel::OptionSet& options);
  void HideOptionButtons();
  // The name under which buying the option is remembered.
  std::string PurchaseKey(const Tessel::OptionSet::Option& option) const;
  // The next type of the price queue, which loses it; empty when there is none.
  std::string TakePriceType();

  Ref<NarrativeOption> GetOption(int index) const;
  // Pays if need be, then selects, runs `on_selected` and lets the story go on. A purchase without an id is not kept.
  void OnSelectionClick(int index, const std::string& option_id, const Action& on_selected = {});
  // Records the choice, writes the autosave and sends the buttons away.
  void OnSelectedOption(int index, const Ref<NarrativeOption>& option);

  static std::string GetShownChoices(const std::vector<Ref<NarrativeOption>>& options);
  static int ChoiceStringToInt(const std::string& text);
  std::string ChoiceIdentifier(int index) const;
  void AnalyticsChoiceSelection(int index, int choice, const std::string& shown_choices, int price) const;

  // Autosave files: autosave.cpp. An empty book key means the current book.

  static std::string GetAutoSaveName(const std::string& book_key = {});
  static std::vector<std::string> GetAutoSaveNames(const std::string& book_key = {});
  static std::shared_ptr<RuntimeSave> RuntimeProgress_GetAutosave(const std::string& book_key);
  static bool RuntimeProgress_IsPlayingEpisode(const std::string& book_key, int episode);
  static bool RuntimeProgress_Delete(const std::string& file_name);
  static void RuntimeProgress_Delete(const std::vector<std::string>& names);

  bool RuntimeProgress_Save(const std::string& file_name) const;
  // Loading restarts the episode, replaying the record.
  AutosaveVerdict RuntimeProgress_Load(const std::string& file_name);
  AutosaveVerdict RuntimeProgress_LoadJSON(const std::string& file_name, const std::string& json);
  AutosaveVerdict RuntimeProgress_CanLoadJSON(const std::string& file_name, const std::string& json) const;

  // Step history and replay: replay.cpp

  bool IsReplaying() const { return runtimePlayback != nullptr; }
  // In a replay, completes at once and gives true.
  bool RuntimeProgress_IsPlaying(const Action& on_complete, std::string_view tag = {}) const;
  int GetCurrentStepCount() const;
  void OnRegisterRuntimeProgress(const Tessel::Line& line, const std::string& text, int option_id);
  void OnRegisterRuntimeScene(const std::string& scene_name, const std::string& scene_anim, const std::string& dress,
                              int scene_changes);
  void SaveProgressAfterEntertainmentMeterUpdate() {}  // The meter's points are saved with the next choice.
  void StopPlayback();
  void RuntimeProgress_SetPendingReset(int id, std::string_view tag);
  // Cuts the history to its first `id` steps and replays them. Never from inside a command or line.
  void RuntimeProgress_ResetToStep(int id, bool save);
  void RuntimeProgress_Restart();

  // Pushed nodes: flow_commands.cpp. The episode's end: episode_end.cpp

  void DialogueStarted() override;
  void DialogueComplete() override;
  void EndEpisode();  // Once a run.
  bool IsEnding() const { return ending_; }
  void GoToLibrary();

  // The developer overlay: integrations/debug/story_debug.cpp. An episode that is ending is not restarted.

  void DebugOpenPanel();  // Turns the step browser to the last step.
  void DebugStepMove(int delta);
  int DebugGetTotalSteps() const { return GetCurrentStepCount(); }
  void DebugUpdateStepsPanel();
  void DebugStepReload();
  void DebugSpeedUp();
  void DebugAutoClick();
  void DebugResetAndPlay();
  void DebugReloadData() {}
  // A slot holds the step history and the variables of the finished episodes; the running ones come from the replay.
  void DebugProgressSave();
  void DebugProgressLoad();
  std::string DebugProgressName(bool json_extension) const;
  void DebugUploadTempgame();
  void DebugVarChange();

 private:
  void OnCreated() override;
  void OnStarted() override;
  void Update() override;
  void OnDestroyed() override { EndDebugTools(); }
  bool FindBook();
  void Initialize();
  void PrepareOptionButtons();
  void RegisterCommands();
  bool IncludeTessel(const std::string& module_name);
  void StartRun();
  void AbandonEpisode(const std::exception& error);

  static std::string MyOverrideTextForLine(const Tessel::Line& line, std::string base_text);
  Routine CR_DoRunLine(std::string text, Action on_complete);
  Routine CR_TextWritting(std::string text);
  Task<SlotPlacement> ChooseSlot(TalkHeader header);
  Routine WriteLine(std::string text);
  void RefreshTvScreen();

  Routine CR_DoRunOptions(Tessel::OptionSet options, Tessel::SelectOption select);
  Routine CR_ClickSelectionOK(int index);

  void RegisterCommands_RuntimeProgress(const std::string& full_path, const std::string& md5);
  bool RuntimeProgress_IsPlayingLine(const Tessel::Line& line);
  bool RuntimeProgress_IsPlayingOptions(const Tessel::OptionSet& options, const Tessel::SelectOption& select);
  void RuntimeProgress_RestoreStatus();
  bool RuntimeProgress_OnUpdate();

  static void DescribeDebugTools(Schema<NarrativeCanvas>& schema);
  void EndDebugTools();
  Task<> DownloadDebugVarInfoCo();

  int run_ = 0;  // Rises with each restart.
  bool ending_ = false;
  bool abandoned_ = false;
  bool finishedSceneLoading_ = false;
  std::map<std::type_index, std::shared_ptr<void>> topicStates_;
};

}  // namespace tidemates

/*
 * Sets up the story scene, starts the episode and deals with a story that cannot go on. OnStarted
 * finds the book, from sharedParams or the debug fields; Initialize then checks the episode's
 * program, tries the autosave, adds the book's modules to the runner and calls StartRun. Errors
 * thrown by Initialize or reported by the runner end in AbandonEpisode, which acts on the first
 * and only logs the rest. The steps share sharedParams, so it must be filled before Initialize
 * runs.
 */
#include "story/player/narrative_canvas.h"

#include "characters/cast/scene_skin_manager.h"
#include "characters/closet/closet_manager.h"
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_settings.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/meter/entertainment_ui_handler.h"
#include "economy/rewards/popup_episode_rewards.h"
#include "engine/base/preferences.h"
#include "engine/platform/input.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "engine/ui/label.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "home/episodes/episode_service_provider.h"
#include "home/library/runner_library.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "story/player/episode_program.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/narrative_option.h"
#include "story/runner/dialogue_runner.h"
#include "story/runtime/program.h"
#include "story/variables/bypass_episode_dependency.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr int kFrameRate = 60;

Ref<NarrativeCanvas> g_instance;

// A missing audio template is passed over and an exception is only logged, so the episode plays on
// without it.
void CreateBookAudio(const std::string& book_key) {
  try {
    if (const auto controller = LoadTemplate(BookResource(book_key, "Prefabs/AudioController")))
      Instantiate(controller);
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

}  // namespace

REGISTER_COMPONENT(NarrativeCanvas);

void NarrativeCanvas::Describe(Schema<NarrativeCanvas>& schema) {
  using Self = NarrativeCanvas;
  schema.Field("varsRAM", &Self::varsRAM).Required();
  schema.Field("dialogCanvas", &Self::dialogCanvas).Required();
  schema.Field("sceneRoot", &Self::sceneRoot).Required();
  schema.Field("clickScreen", &Self::clickScreen).Required();
  schema.Field("separatorUI", &Self::separatorUI).Required();
  schema.Field("topTidematesBar", &Self::topTidematesBar).Required();
  schema.Field("hwDayUI", &Self::hwDayUI);
  schema.Field("hwTimeUI", &Self::hwTimeUI);
  schema.Field("dayText", &Self::dayText);
  schema.Field("timeText", &Self::timeText);
  schema.Field("groupSNText", &Self::groupSNText).Required();
  schema.Field("groupNarrator", &Self::groupNarrator).Required();
  schema.Field("groupPlayer", &Self::groupPlayer).Required();
  schema.Field("groupTV", &Self::groupTV).Required();
  schema.Field("groupOutscreens", &Self::groupOutscreens).Required();
  schema.Field("groupnonTvTidemates", &Self::groupnonTvTidemates).Required();
  schema.Field("groupTvTidemates", &Self::groupTvTidemates);
  schema.Field("groupTvTidematesRoot", &Self::groupTvTidematesRoot);
  schema.Field("groupSnapshot", &Self::groupSnapshot).Required();
  schema.Field("oneNPCTVSceneRef", &Self::oneNPCTVSceneRef).Required();
  schema.Field("twoNPCTVSceneRef", &Self::twoNPCTVSceneRef);
  schema.Field("optionsRoot", &Self::optionsRoot).Required();
  schema.Field("optionsButtons", &Self::optionsButtons);
  schema.Field("debugCanvas", &Self::debugCanvas);
  schema.Field("debugFastMode", &Self::debugFastMode);
  schema.Field("debugAutoClick", &Self::debugAutoClick);
  schema.Field("debugBookID", &Self::debugBookID);
  schema.Field("debugEpisodeID", &Self::debugEpisodeID);
  schema.Method("OnClickContinue", &Self::OnClickContinue);
  schema.Method("OnButtonClick_Home", &Self::OnButtonClick_Home);
  DescribeDebugTools(schema);
}

Ref<NarrativeCanvas> NarrativeCanvas::GetInstance() {
  // Before its creation, as seen from a component that is created first.
  return g_instance ? g_instance : Scenes::FindFirst<NarrativeCanvas>();
}

void NarrativeCanvas::OnCreated() {
  g_instance = this;
  groupTidemates = groupnonTvTidemates;
  // Both lists end up with exactly two entries, padded with empty references, so indexes 0 and 1
  // exist whatever the scene supplied.
  oneNPCTVSceneRef.resize(2);
  twoNPCTVSceneRef.resize(2);

  tesselRunner = GetComponentInChildren<Tessel::DialogueRunner>();
  tesselRunner->OverrideTextForLine = MyOverrideTextForLine;
  tesselRunner->errorHandler = Owned(this, [this](const std::exception& error) { AbandonEpisode(error); });

  HideTexts();
  SetActive(topTidematesBar, false);
  SetActive(groupTvTidematesRoot, false);
  for (const auto& card : groupSnapshot) card->Prepare();

  Log::Info("IsDebugMode:{}", App::IsDebugMode());
  SetActive(debugCanvas, App::IsDebugMode());
  sceneStruckEnabled = Config::SceneStruckEnabledState();
}

void NarrativeCanvas::OnStarted() {
  Time::SetTargetFrameRate(kFrameRate);
  // When no book is found, FindBook has already opened the library, so nothing more is set up.
  if (FindBook()) Initialize();
}

bool NarrativeCanvas::FindBook() {
  const auto library = App::Library();
  if (!library->Initialized()) library->Init();

  // A bookID of 0 means that the scene was opened without a chosen episode, so the debug fields
  // stand in. With debugBookID 3 and debugEpisodeID 2, sharedParams is filled for book 3, episode
  // 2, but only after the library has confirmed the book.
  const bool opened_directly = sharedParams.bookID == 0;
  const int book_id = opened_directly ? debugBookID : sharedParams.bookID;
  if (opened_directly) App::Game()->RefreshGems();
  const auto book = library->GetBookByID(book_id);
  if (!book) {
    Log::Error("NOT FOUND BOOK {}", book_id);
    Analytics::Send_DeveloperLog("error_loading_book", "");
    RunnerLibrary::Open(sharedParams.bookID);
    return false;
  }
  if (opened_directly) {
    App::SetBook(book->key);
    sharedParams.SetupFromBookEpisode(debugBookID, debugEpisodeID);
  }
  return true;
}

void NarrativeCanvas::Initialize() try {
  SetCanvasBook(sharedParams.bookKey);
  const EpisodeProgram program = FindEpisodeProgram(sharedParams, narrativeCloud ? tesselCloud.get() : nullptr);
  // Tested before the commands are registered or the run starts. No reason also means that bytes
  // is set, which the dereferences below rely on.
  if (const auto why = WhyEpisodeCannotOpen(program, sharedParams.bookID, sharedParams.episodeID)) {
    Analytics::Send_DeveloperLog("error_loading_narrative", program.path);
    return AbandonEpisode(DataError(*why));
  }
  const auto& [path, bytes] = program;
  PrepareOptionButtons();
  RegisterCommands_RuntimeProgress(path, Core::Util::calcMD5(*bytes));

  // The flag is cleared before loading, so the new set-up that a successful load brings does not
  // load again. In QA mode or outside DefaultFlow the exchange is not reached and the flag keeps
  // its value.
  if (!sharedParams.qaMode && Game::DefaultFlow && std::exchange(tryAutoloadProgress, false)) {
    const AutosaveVerdict autosave = RuntimeProgress_Load(GetAutoSaveName());
    if (autosave) return;  // Loading has set the episode up again, to replay it.
    if (Constants::VERBOSE()) Log::Info("<color=orange>{}</color>", autosave.reason);
  }

  tesselRunner->Add(TesselProgram::Parse(*bytes));
  RegisterCommands();
  const auto info = App::Library()->GetBookInfo(sharedParams.bookKey, true);
  if (!info) {
    Log::Error("NOT FOUND BOOKINFO:{}", sharedParams.bookKey);
    return RunnerLibrary::Open(sharedParams.bookID);
  }
  if (info->modules.empty()) Log::Info("No narrative modules found.");
  for (const std::string& module : info->modules) IncludeTessel(module);
  StartRun();
} catch (const std::exception& error) {
  AbandonEpisode(error);
}

// Buttons set in the scene are kept and only the gaps are filled, so a second set-up creates no
// duplicates. The resize takes the larger of the two sizes and so never drops a button. Each of
// the first MAX_OPTIONS, old or new, is then set up empty.
void NarrativeCanvas::PrepareOptionButtons() {
  optionsButtons.resize(std::max<std::size_t>(optionsButtons.size(), MAX_OPTIONS));
  for (int index = 0; index < MAX_OPTIONS; ++index) {
    Ref<NarrativeOption>& button = optionsButtons[index];
    if (!button) {
      const Ref<SceneObject> object = InstantiateTemplate("ui/OptionTemplate", optionsRoot);
      object->SetName(fmt::format("Option-{}", index));
      object->SetActive(false);
      button = object->GetComponent<NarrativeOption>();
    }
    button->Setup({});
  }
}

// A missing module gives a warning and false, and Initialize goes on without it; bytes that cannot
// be parsed throw out to the caller instead.
bool NarrativeCanvas::IncludeTessel(const std::string& module_name) {
  const std::string path = BookResource(sharedParams.bookKey, "Narrative/Modules/" + module_name);
  const auto bytes = LoadProgramBytes(path);
  if (!bytes) {
    Log::Warning("<color=orange><b>Narrative Module not found at </b></color>'{}'", path);
    return false;
  }
  if (Constants::VERBOSE()) Log::Info("+ <color=orange><b>MODULE </b></color> <{}>", module_name);
  tesselRunner->Add(TesselProgram::Parse(*bytes));
  return true;
}

void NarrativeCanvas::StartRun() {
  SceneSkinManager::Reset();
  numSceneChanges = 0;
  varsRAM->LoadStoredVars(sharedParams, true);
  if (sharedParams.qaMode && Prefs::GetInt(Constants::BYPASS_EPISODE_DEPENDENCY_STATUS) == 1) {
    Spawn(this, BypassEpisodeDependency::Init());
  }
  Log::Info("***Progress state: {}", IsReplaying());
  tvHasBeenActiveInSession = false;

  const std::string start_node = EpisodeNode(sharedParams.bookID, sharedParams.episodeID);
  // A replay begins at the same start node, with its saved status restored first. Returning here
  // keeps it clear of the points reset and of the OnFinishedSceneLoading call below.
  if (IsReplaying()) {
    RuntimeProgress_RestoreStatus();
    return tesselRunner->StartDialogue(start_node);
  }

  Log::Info("***Progress state is 0 so ET points made 0");
  // Zeroed before the dialogue starts, so points given in its first lines are not wiped.
  App::Game()->SetEntertainmentPointsForEpisode(App::Book(), 0);
  const auto meter = EntertainmentUIHandler::instance;
  if (meter) meter->SetEntertainmentPoints(0);
  tesselRunner->StartDialogue(start_node);
  // StartDialogue can fail before it returns: the error handler has then abandoned the episode,
  // and it must not be reported as started.
  if (abandoned_) return;
  if (App::Game()->FTUE_Landmark() == 23) Analytics::Send_FTUE(FTUE_Steps::STEP_024_EPISODE2);
  OnFinishedSceneLoading();
  if (meter) meter->LoadVarsETData();
}

void NarrativeCanvas::AbandonEpisode(const std::exception& error) {
  Log::Error("The story of {} episode {} cannot go on: {}", sharedParams.bookKey, sharedParams.episodeID, error.what());
  // Only the first error leaves the episode; acting on a second would give the ticket back and
  // open the library again.
  if (std::exchange(abandoned_, true)) return;
  tesselRunner->Stop();
  // The text routine may have set the fast-mode scale, which would otherwise carry over to the
  // library.
  Time::SetScale(1);
  // The counterpart of KeepTicket in CR_Exit: an episode that broke off does not cost its ticket.
  EpisodeServiceProvider::GiveBackTicket(sharedParams.bookKey, sharedParams.episodeID);
  // As a download that failed does; the popups outlast the scene.
  PopupInfo::Show("contentUnavailable", "contentNotAvailable");
  RunnerLibrary::Open(sharedParams.bookID);
}

void NarrativeCanvas::SetCanvasBook(const std::string& book_key) {
  groupTV->SetBookKey(book_key);
  for (const SpeakerSlot& slot : CharacterSlots()) slot->SetBookKey(book_key);
}

void NarrativeCanvas::ShowSeparator() { SetActive(dialogCanvas, true); }

void NarrativeCanvas::OnFinishedSceneLoading() {
  // Lets the start be reported once, and not while runtimeProgressQueryReset is above 0. The flag
  // is set after this test, so a call turned away for that reason can still succeed later.
  if (finishedSceneLoading_ || runtimeProgressQueryReset > 0) return;
  finishedSceneLoading_ = true;

  Analytics::Send_EpisodeStart();
  const auto [season, episode] = App::GetEpisodeNameInt();
  OnEpisodeStarted.Raise(season, episode);
  if (!sharedParams.bookKey.empty()) {
    Prefs::SetString(Constants::PREFS_LAST_PLAYED_BOOK, sharedParams.bookKey);
    CreateBookAudio(sharedParams.bookKey);
  }
  App::CreateScreenshots(sharedParams.bookKey, false, [] { ScreenLoader::FadeOut(); });
}

// Lets the runner go on, so an unknown command costs a warning and does not stall the story. The
// completion action is not needed with ContinueExecution.
Tessel::HandlerExecutionType NarrativeCanvas::RunCommand(const Tessel::Command& command, Action) {
  Log::Warning(" ? UNKNOWN Command: {}", command.Text);
  return Tessel::HandlerExecutionType::ContinueExecution;
}

void NarrativeCanvas::OnButtonClick_Home() { PopupSettings::Show(); }

void NarrativeCanvas::Update() {
  // When runtime progress claims the frame, the keys are not looked at.
  if (RuntimeProgress_OnUpdate()) return;
  // The popup pays gems, so it is for developers only.
  if (Input::KeyPressed(Key::Space) && App::IsDebugMode() && !PopupManager::ShowingPopup()) {
    PopupEpisodeRewards::Show(5, [] { Log::Info("PopupEpisodeRewards complete"); });
  }
  // The closet gets the key first; settings open only if it did not take it and no popup is
  // showing.
  if (Input::KeyPressed(Key::Back) && !ClosetManager::HandleEscape() && !PopupManager::ShowingPopup()) {
    PopupSettings::Show();
  }
}

}  // namespace tidemates

/*
 * Takes the application from its start to the first scene. `OnCreated` subscribes to the plugins
 * and loads the deployment; `TransparencyChecked` later sets off a chain of routines that waits
 * for the plugins, downloads and loads the content, and ends in `Play`. From there the player
 * reaches the library or the first episode. When content is missing, a popup offers a retry that
 * enters the chain again at `PreloadCache`, and the chain's guards and flags keep it from running
 * twice at once.
 */
#include "core/launch/runner_launch.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/app/signals.h"
#include "core/audio/audio_manager.h"
#include "core/config/config.h"
#include "core/config/deployment_selection.h"
#include "core/config/product_profile.h"
#include "core/network/internet_connection.h"
#include "core/network/internet_popup_manager.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "economy/quests/quest.h"
#include "engine/anim/tween.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "integrations/consent/user_consent.h"
#include "integrations/notifications/local_notification.h"
#include "integrations/push/one_signal_manager.h"
#include "integrations/social/facebook_manager.h"
#include "integrations/social/gpgs_manager.h"
#include "online/backend/firebase_manager.h"
#include "online/banners/banners.h"
#include "online/downloads/download_bar_manager.h"
#include "online/downloads/download_manager.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {
namespace {

constexpr Seconds kPollStep = 0.1s;
// Ten seconds.
constexpr int kPluginSteps = 100;

}  // namespace

REGISTER_COMPONENT(RunnerLaunch);

void RunnerLaunch::Describe(Schema<RunnerLaunch>& schema) {
  schema.Base<Runner>();
  schema.Field("versionTx", &RunnerLaunch::versionTx_).Required();
  schema.Field("remoteConfig", &RunnerLaunch::remoteConfig_);
  schema.Field("watermark", &RunnerLaunch::watermark_);
  schema.Field("whitePanel", &RunnerLaunch::whitePanel_).Required();
  schema.Field("loading", &RunnerLaunch::loading_);
}

// The order matters. Plugins are tracked first, so an event raised during the later steps is
// counted, and the deployment must be in place before `ShowBuildMarks` reads it. `LoadDeployment`
// throws when it finds none, and then nothing below it runs.
void RunnerLaunch::OnCreated() {
  Log::SetLevel(LogLevel::Warning);
  TrackPlugins();
  LoadDeployment();
  LoadProjectEnvironment();
  if (Constants::VERBOSE())
    Log::Info("--- Plugins loading: {}, all ready: {}", PluginsLoading(), PluginsLoading() == 0);

  Runner::OnCreated();
  App::LoadAudio();
  AudioManager::PlayMusic("Play_Music_Home");
  ShowBuildMarks();
  StartRoutine(CR_PostInitialization());
}

void RunnerLaunch::OnStarted() {
  // Without a deployment the application has not started.
  if (!App::IsInitialized()) return SetEnabled(false);
  DownloadManager::Instance()->InitAsync();
  ScreenLoader::FadeOut();
  App::SetDebugMode(Game::Deployment.DEBUG_TOOLS());
}

void RunnerLaunch::Update() { App::CheckQueryExit(); }

void RunnerLaunch::LateUpdate() {
  // The download bar takes the indicator's place.
  SetActive(loading_, !DownloadBarManager::Instance()->IsVisible());
}

// Lifts the requirement that `CR_PostInitialization` set, so it does not outlast this runner. The
// popup may already be gone by then.
void RunnerLaunch::OnDestroyed() {
  if (const auto internet_popup = App::InternetPopup()) internet_popup->SetEnforceRequirement(false);
}

// In the log lines {0} is the number of plugins still loading and {1} the plugin's name. The last
// entry also starts the local notifications once its plugin is ready.
void RunnerLaunch::TrackPlugins() {
  CoreNetwork::OnSocialConnect.Subscribe(this, [] { App::ShowLoading(false); });
  TrackPlugin("Firebase", FirebaseManager::OnInitialized, "--- Firebase Initialized ({0})");
  TrackPlugin("Facebook", FacebookManager::OnInitalized, "--- Facebook Initialized ({0})");
  TrackPlugin("Google Play Services", GPGSManager::OnInitalized, "--- GPGS Initialized ({0})");
  TrackPlugin("Asset Bundle Manager", DownloadManager::OnInitialized, "--- Initialized ({1})");
  TrackPlugin("OneSignal", OneSignalManager::OnInitialized, "--- Initialized ({1})", &LocalNotification::Init);
}

// The handler keeps an index and not a pointer, because later calls grow the vector and may move
// its elements. It holds the event by reference, so the event must outlive the subscription. The
// count is logged before this plugin is marked, so the last one to arrive logs 1, not 0.
void RunnerLaunch::TrackPlugin(std::string name, Event<>& initialized, std::string log_line, Action then) {
  const std::size_t index = pluginsToLoad_.size();
  pluginsToLoad_.push_back({.Name = std::move(name)});
  initialized.Subscribe(this, [this, index, &initialized, log_line, then] {
    if (Constants::VERBOSE()) Log::Info(Format(log_line, PluginsLoading(), pluginsToLoad_[index].Name));
    initialized.Unsubscribe(this);
    pluginsToLoad_[index].IsInitialized = true;
    if (then) then();
  });
}

int RunnerLaunch::PluginsLoading() const {
  return static_cast<int>(std::ranges::count(pluginsToLoad_, false, &PluginTracker::IsInitialized));
}

// Without the "dev" flag the remote config object is hidden. With it the object stays as it is,
// and the watermark is added if the template names one.
void RunnerLaunch::ShowBuildMarks() {
  versionTx_->SetText(
      fmt::format("{} {}_bundles", Trim(App::getVersionString(/*new_line=*/true)), Game::Deployment.BUNDLES_VERSION()));
  if (!Game::Deployment.HasFlag("dev")) {
    SetActive(remoteConfig_, false);
  } else if (watermark_) {
    Instantiate(watermark_);
  }
}

// The first answer that is not empty is kept, so the download, the checks and the start all work
// on the same book even if the configuration changes meanwhile. An empty answer is not kept, and
// the next call asks again.
const std::string& RunnerLaunch::DefaultBook() {
  if (pendingDownloadBookKey_.empty()) pendingDownloadBookKey_ = Config::DefaultBook();
  return pendingDownloadBookKey_;
}

// A book that the catalogue does not know counts as needing no download.
bool RunnerLaunch::DefaultBookNeedsDownload() {
  const LibraryData::Book* book = App::Library()->GetBook(DefaultBook());
  return book != nullptr && book->CheckRequireDownload();
}

// Speaks for the runner towards the download manager: it tells what is being fetched and which
// packages are needed, and reports the end through the flag that `CR_Download` waits on.
class RunnerLaunch::Downloads : public DownloadManager::IDownload {
 public:
  explicit Downloads(RunnerLaunch& runner) : runner_(runner) {}

  std::string DownloadDescription() const override { return runner_.downloadDescription_; }

  // The flag is set after an error as well, or `CR_Download` would wait forever. It means
  // finished, not successful, so `CR_Preload` checks the content itself.
  void OnFinishDownload(DownloadManager::Error err) override {
    if (err != DownloadManager::Error::None) {
      Log::Warning("<b><color=orange>DOWNLOADER ERROR: </color></b> Download Finish:{}", EnumName(err));
    }
    runner_.assetBundlesDownloaded_ = true;
  }

  // Ends at once without asking the player; the size is at most logged.
  Routine WaitForUserConsentForDownload(int kb) override {
    if (Constants::VERBOSE()) Log::Info("<color=yellow>--- WaitForUserConsentForDownload {}</color>", kb);
    co_return;
  }

  // For a default book "abc" this accepts the base packages and names that start with "game/abc".
  // The test for an empty book matters, since the prefix would otherwise be "game/" and match the
  // packages of other books too.
  bool IsPackageNeededNow(const std::string& package_name) override {
    // The default book is chosen only from a loaded catalogue.
    const bool needed = DownloadManager::IsBasePackage(package_name) ||
                        (App::Library()->Initialized() && !runner_.DefaultBook().empty() &&
                         package_name.starts_with("game/" + runner_.DefaultBook()));
    if (needed) Log::Info("--- package needed: {}", package_name);
    return needed;
  }

 private:
  RunnerLaunch& runner_;  // Which owns this client.
};

// The constructor and destructor stand here because `Downloads` is a complete type only in this
// file, and a `unique_ptr` needs the complete type to delete its object.
RunnerLaunch::RunnerLaunch() : downloads_(std::make_unique<Downloads>(*this)) {}
RunnerLaunch::~RunnerLaunch() = default;

Routine RunnerLaunch::CR_PostInitialization() {
  co_await WaitUntil([] { return App::Internet()->IsInitialized(); });
  App::InternetPopup()->SetEnforceRequirement(true);
}

// A repeated call raises the event again but does not start a second wait beside a running one.
void RunnerLaunch::TransparencyChecked() {
  OnTransparencyChecked.Raise();
  if (!plugin_wait_.Running()) plugin_wait_ = StartRoutine(CR_WaitForPlugins());
}

Routine RunnerLaunch::CR_WaitForPlugins() {
  DataPrivacyOptInFlow::UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();
  if (PluginsLoading() == 0) Log::Info("--- RunnerLaunch SKIP Plugins re-initialization...");
  // Steps during which a popup is showing are not counted, so time spent reading one does not use
  // up the limit: 30 seconds of popup and 10 seconds without make 100 steps.
  for (int waited = 0; PluginsLoading() > 0 && waited < kPluginSteps;) {
    co_await Wait(kPollStep);
    if (!PopupManager::ShowingPopup()) ++waited;
  }
  // Running out of time is not fatal. The late plugins are named in the log and the launch goes on
  // without them.
  if (PluginsLoading() > 0) Log::Info("--- RunnerLaunch Plugins Timeout!");
  for (const PluginTracker& plugin : pluginsToLoad_) {
    if (!plugin.IsInitialized) Log::Warning("Plugin `{}` failed to initialise in time.", plugin.Name);
  }
  if (Constants::VERBOSE()) Log::Info("--- RunnerLaunch WaitForPluginsInitialization END");
  co_await Wait(1s);
  PreloadCache();
}

// Also the way back in from the retry popup. A finished preload or one still running makes the
// call do nothing, so `Play` is not reached twice.
void RunnerLaunch::PreloadCache() {
  if (Constants::VERBOSE()) Log::Info("--- RunnerLaunch PreloadCache START");
  if (!cacheLoaded_ && !preload_.Running()) preload_ = StartRoutine(CR_Preload());
}

Routine RunnerLaunch::CR_Preload() {
  co_await WaitUntil([] { return DownloadManager::Instance() && DownloadManager::Instance()->Initialized(); });
  // On a first launch the catalogue may not be loaded during this pass, and then
  // `IsPackageNeededNow` accepts base packages alone. The second pass below runs with a catalogue
  // and so takes in the default book.
  co_await CR_Download("Essentials");

  const Ref<LibraryData> library = App::Library();
  if (!library->Initialized() || library->GetFileInfo() == nullptr) library->Init();
  // Without a catalogue the default book must not be chosen yet: the choice is remembered.
  if (!library->Initialized()) co_return co_await CR_OfferRetry();
  Log::Info("DefaultBook:{}", DefaultBook());
  if (DefaultBookNeedsDownload()) {
    co_await CR_Download("Storyline");
    // Asked again because the end of a download does not tell whether the book arrived.
    if (DefaultBookNeedsDownload()) co_return co_await CR_OfferRetry();
  }

  // `Language::LoadCSV` looks in the downloaded bundles first, so the texts are loaded after the
  // downloads.
  App::LoadLanguage();
  App::GetQuests()->LoadDefinition();
  if (!BannersDownloaded) Banners::DownloadBanners();
  while (!BannersDownloaded) co_await Wait(kPollStep);
  // Set at the very end, so an attempt that stopped earlier can be repeated.
  cacheLoaded_ = true;
  Play();
}

Routine RunnerLaunch::CR_Download(std::string description) {
  const Ref<DownloadManager> manager = DownloadManager::Instance();
  // Lets a download that is already under way finish, so that its end is not taken for the end of
  // this one.
  co_await WaitWhile([&] { return manager->IsProcessing(); });
  downloadDescription_ = std::move(description);
  // Must be cleared before `Open`: a download that finishes at once would otherwise have its
  // signal wiped, and the wait below would not end.
  assetBundlesDownloaded_ = false;
  manager->Open(Ref<DownloadManager::IDownload>(downloads_.get(), this));
  co_await WaitUntil([this] { return assetBundlesDownloaded_; });
}

// The preload ends after showing this popup, so `PreloadCache` finds no running routine when the
// player confirms.
Routine RunnerLaunch::CR_OfferRetry() {
  co_await WaitRealtime(2s);
  PopupInfo::ShowLiteral("Content download",
                         "<size=28>Additional game data is required to continue.</size>\n"
                         "<size=30>Please check your internet connection and try again.</size>",
                         Owned(this, [this] { PreloadCache(); }));
}

// The count is raised before the signal goes out, so listeners get the number that includes this
// session: after 4 earlier games they see 5.
void RunnerLaunch::Play() {
  const Ref<Game> game = App::Game();
  game->SetGamesPlayed(game->GamesPlayed() + 1);
  App::signals.Raise(BeginGameSignal{.userId = FirebaseManager::PlayerId(), .gamesPlayed = game->GamesPlayed()});
  Analytics::Send_SessionStart();
  AppsFlyerWrapper::Send_AppOpened();
  StartRoutine(CR_GotoLibrary());
}

// Waits until no popup is showing and loading has ended, so the scene does not change underneath
// either.
Routine RunnerLaunch::CR_GotoLibrary() {
  while (PopupManager::Instance()->IsShowingPopups()) co_await Wait(0.25s);
  co_await Wait(0.1s);
  while (App::IsLoading()) co_await Wait(0.25s);
  FadeTo(whitePanel_, 1.0f, 0.2s);
  // Slightly longer than the fade of 0.2 seconds, so the white panel is fully opaque when the
  // scene changes.
  co_await Wait(0.25s);

  App::Game()->CheckForInitialValues();
  if (!App::Game()->PlayedBook(DefaultBook())) co_return OpenFirstEpisode();
  Scenes::Load(Constants::SCENE_LIBRARY);
  // The scene was loaded directly and not through `ScreenLoader`, so its event is raised by hand.
  ScreenLoader::onSceneLoaded.Raise(Constants::SCENE_LIBRARY);
}

void RunnerLaunch::OpenFirstEpisode() {
  Log::Info("No Played yet. Starting default book...");
  // Must come first: `BookIntId` and the `GetBook` call without an argument refer to the current
  // book.
  App::SetBook(DefaultBook());
  NarrativeCanvas::sharedParams.SetupFromBookEpisode(App::BookIntId(), 1);
  const LibraryData::Book* book = App::Library()->GetBook();
  // If the catalogue has no entry for the book, the general narrative scene is opened instead.
  ScreenLoader::Open(book != nullptr ? book->GetBookScene() : Constants::SCENE_NARRATIVE, /*manual_fade_out=*/true);
}

}  // namespace tidemates

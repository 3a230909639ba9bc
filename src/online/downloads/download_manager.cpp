/*
 * Runs one download at a time: Open claims the processing flag and spawns a task that awaits the
 * manifests, picks the packages to fetch, asks for consent when enough is left to transfer, loads
 * them behind the progress bar and registers their files as resources. Loading the manifests is a
 * single shared future, so whoever asks first starts it and the rest join. At the end the flag is
 * cleared and the bar hidden before the caller hears the outcome, so its callback may open the
 * next run.
 */
#include "online/downloads/download_manager.h"

#include <algorithm>
#include <limits>

#include "core/app/constants.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/bundle_downloader.h"
#include "online/downloads/download_bar_manager.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr Seconds kBootTimeout = 5s;
constexpr Seconds kManifestPause = 1s;
// Compared with the kilobytes still to transfer: 2 and up waits for consent, 0 or 1 starts at
// once.
constexpr int kConsentKilobytes = 2;

Ref<DownloadManager> instance;
std::string bundles_version;

}  // namespace

REGISTER_COMPONENT(DownloadManager);

DownloadManager::DownloadManager() = default;
DownloadManager::~DownloadManager() = default;

void DownloadManager::Describe(Schema<DownloadManager>& schema) {
  schema.Field("downloadBar", &DownloadManager::downloadBar_).Required();
  schema.Field("downloader", &DownloadManager::downloader_).Required();
}

Ref<DownloadManager> DownloadManager::Instance() { return instance; }

// The match is by prefix and ignores case, so "Game/Library_hd" counts as a base bundle just as
// "game/library" does.
bool DownloadManager::IsBasePackage(std::string_view name) {
  const std::string lower = ToLower(name);
  return lower.starts_with(Literals::LIBRARY) || lower.starts_with(Literals::POPUPS) ||
         lower.starts_with(Literals::BANNERS);
}

std::string DownloadManager::BundlesVersion() {
  return fmt::format(" {}_bundles {}", Game::Deployment.BUNDLES_VERSION(), bundles_version);
}

Task<std::optional<ServerBoot>> DownloadManager::LoadServerBoot(Seconds timeout) {
  const ServerBootDownloadResponse response = co_await ServerBootDownloader::FetchServerBoot(timeout);
  co_return response.Succeeded() ? response.serverBoot : ServerBootDownloader::CachedData();
}

void DownloadManager::ImportBundleResources(const BundlePtr& bundle) {
  ResourcesEx::ImportBundleResources(bundle->Name(), *bundle);
}

void DownloadManager::info(std::string_view text) {
  if (Constants::VERBOSE()) Log::Info("<b>+ Downloader</b> {}", text);
}

void DownloadManager::warn(std::string_view text) { Log::Warning("<b>- Downloader</b> <color=red>{}</color>", text); }

void DownloadManager::OnCreated() {
  // A second manager destroys its own object and stops here, so the first keeps its state and any
  // run under way.
  if (instance) return Destroy(Object());
  instance = this;
  KeepAcrossScenes(Object());
  Object()->SetName("Runtime - DownloadManager");
}

Future<> DownloadManager::InitAsync() {
  // The future is kept after it is done, so a later call never replaces the ParcelManager that the
  // downloader points to.
  if (!initialization_) initialization_ = Spawn(this, Initialize());
  return *initialization_;
}

Task<> DownloadManager::Initialize() {
  const ServerBoot boot = co_await FetchServerBoot();
  bundles_version = boot.BundleVersion();
  pcm_ = std::make_unique<ParcelManager>();
  pcm_->SetBaseUri(boot.URL);
  while (!pcm_->Initialized()) {
    if (co_await pcm_->InitializeAsync().value()) break;
    warn(fmt::format("{} : manifest", EnumName(Error::UnableToDownload)));
    ParcelManager::hackForceLocal = true;
    // A false result may still have left the packaged manifest in place, and then the loop ends
    // without a pause.
    if (!pcm_->Initialized()) co_await WaitRealtime(kManifestPause);
  }
  downloader_->pcm = pcm_.get();
  initialized_ = true;
  OnInitialized.Raise();
}

// Returns only once there is a boot manifest, which lets DownloadNeeded dereference serverBoot_
// without a check after InitAsync.
Task<ServerBoot> DownloadManager::FetchServerBoot() {
  while (!serverBoot_) serverBoot_ = co_await LoadServerBoot(kBootTimeout);
  co_return *serverBoot_;
}

bool DownloadManager::Open(Ref<IDownload> callbacks, bool /*use_local_cached*/) {
  if (isProcessing_) {
    warn("Can't Start Download Now. Pending process...");
    return false;
  }
  isProcessing_ = true;
  Object()->SetActive(true);
  Spawn(this, StartDownloadAsync(std::move(callbacks)));
  return true;
}

bool DownloadManager::IsCompleted(const std::string& name) const { return downloader_->IsDownloaded(name); }

Task<> DownloadManager::StartDownloadAsync(Ref<IDownload> callbacks) {
  // A run that breaks, as when its caller's scene is left, must not block the later ones.
  Error outcome = Error::None;
  try {
    co_await DownloadNeeded(callbacks);
  } catch (const std::exception& error) {
    outcome = Error::UnableToDownload;
    warn(fmt::format("{} : {}", EnumName(outcome), error.what()));
  }
  OnFinalComplete();
  if (callbacks) callbacks->OnFinishDownload(outcome);
}

Task<> DownloadManager::DownloadNeeded(Ref<IDownload> callbacks) {
  const bool everything = !callbacks;
  co_await InitAsync();
  info("Server Bundles: " + DumpJson(ToJson(*serverBoot_)));

  std::vector<ServerBoot::Package> needed;
  std::vector<std::string> names;
  for (const ServerBoot::Package& package : serverBoot_->assets) {
    // The order matters: the client is asked only about bundles that are not loaded, and a null
    // client is never dereferenced.
    if (IsCompleted(package.file) || !(everything || callbacks->IsPackageNeededNow(package.file))) continue;
    needed.push_back(package);
    names.push_back(package.file);
  }
  // Cached bundles add nothing to the size but stay in the list, as they still have to be loaded
  // and registered. With 500 KB cached and 1 KB missing the size is 1, and nobody is asked.
  const int size = EstimateDownloadSizeBytes(needed);
  if (size >= kConsentKilobytes && !everything) co_await callbacks->WaitForUserConsentForDownload(size);
  if (names.empty()) co_return;

  const std::string description = everything ? "" : callbacks->DownloadDescription();
  Analytics::Send_DownloadStarted(description);
  co_await DownloadAsync(names, description);
  Analytics::Send_DownloadFinished(description);
}

Task<> DownloadManager::DownloadAsync(std::vector<std::string> names, std::string description) {
  if (!description.empty()) description += ' ';
  float highest = 0;
  const ProgressHandler show_progress = [&](float fraction) {
    // Keeps the bar from running backwards: 0.6 followed by 0.4 still shows 60%.
    highest = std::max(highest, fraction);
    downloadBar_->FillWithoutNotify(highest * 100);
    downloadBar_->SetText(fmt::format("Downloading {}{}%", description, static_cast<int>(highest * 100)));
  };
  downloadBar_->Show();
  co_await downloader_->DownloadBundlesAsync(names, show_progress);
  downloadBar_->Hide();

  for (const std::string& name : names) {
    if (const BundlePtr bundle = downloader_->GetBundle(name)) ImportBundleResources(bundle);
  }
}

int DownloadManager::EstimateDownloadSizeBytes(const std::vector<ServerBoot::Package>& packages) const {
  std::int64_t kilobytes = 0;
  for (const ServerBoot::Package& package : packages) {
    info("+ Process Parcel: " + package.file);
    if (!pcm_->IsVersionCached(package.file)) kilobytes += package.kb;
  }
  // Summed in 64 bits and then clamped, so a huge total stops at the largest int instead of
  // wrapping to a negative one.
  return static_cast<int>(std::clamp<std::int64_t>(kilobytes, 0, std::numeric_limits<int>::max()));
}

void DownloadManager::OnFinalComplete() {
  isProcessing_ = false;
  info("COMPLETE DOWNLOAD - 100%");
  downloadBar_->Hide();
}

}  // namespace tidemates

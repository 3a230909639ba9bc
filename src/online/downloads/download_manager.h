// Brings content bundles onto the device and into the resource registry. A screen that needs content implements
// `IDownload` and calls `DownloadManager::Instance()->Open(this)`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "online/downloads/server_boot.h"

namespace tidemates {

class Bundle;
class BundleDownloader;
class DownloadBarManager;
class ParcelManager;

class DownloadManager : public Component {
 public:
  using Error = DownloadError;

  // The base bundles, which every screen needs.
  struct Literals {
    static constexpr char LIBRARY[] = "game/library";
    static constexpr char POPUPS[] = "game/popups";
    static constexpr char BANNERS[] = "game/banners";
  };

  class IDownload {
   public:
    virtual ~IDownload() = default;

    // A word for the progress text and the analytics.
    virtual std::string DownloadDescription() const = 0;
    // `None` does not promise that every bundle arrived: check the content itself.
    virtual void OnFinishDownload(Error err) = 0;
    // A large transfer starts when this has ended.
    virtual Routine WaitForUserConsentForDownload(int kb) = 0;
    virtual bool IsPackageNeededNow(const std::string& package_name) = 0;
  };

  static inline Event<> OnInitialized;

  static void Describe(Schema<DownloadManager>& schema);
  static Ref<DownloadManager> Instance();

  static bool IsBasePackage(std::string_view name);
  // For the developer overlays.
  static std::string BundlesVersion();
  static std::string GetServerURL() { return ServerBootDownloader::GetServerURL(); }
  static std::string GetPlatformJson() { return ServerBootDownloader::GetPlatformJson(); }
  // The fresh boot manifest, else the last one known.
  static Task<std::optional<ServerBoot>> LoadServerBoot(Seconds timeout);
  // Makes the bundle's files answer their logical paths.
  static void ImportBundleResources(const std::shared_ptr<const Bundle>& bundle);

  static void info(std::string_view text);
  static void warn(std::string_view text);

  DownloadManager();
  ~DownloadManager() override;

  // Loads the manifests, once however many ask. The work goes on whether or not it is awaited.
  Future<> InitAsync();
  bool Initializing() const { return initialization_ && !initialized_; }
  bool Initialized() const { return initialized_; }

  // Starts a run for the bundles that `callbacks` needs, or for all without one. False while another is under way.
  bool Open(Ref<IDownload> callbacks, bool use_local_cached = false);
  template <std::derived_from<IDownload> Client>
  bool Open(Client* client, bool use_local_cached = false) {
    return Open(Ref<IDownload>(client, client), use_local_cached);
  }
  bool IsProcessing() const { return isProcessing_; }
  // Whether the bundle is loaded.
  bool IsCompleted(const std::string& name) const;

 private:
  void OnCreated() override;

  Task<> Initialize();
  Task<ServerBoot> FetchServerBoot();
  Task<> StartDownloadAsync(Ref<IDownload> callbacks);
  Task<> DownloadNeeded(Ref<IDownload> callbacks);
  Task<> DownloadAsync(std::vector<std::string> names, std::string description);
  // In kilobytes.
  int EstimateDownloadSizeBytes(const std::vector<ServerBoot::Package>& packages) const;
  void OnFinalComplete();

  Ref<DownloadBarManager> downloadBar_;
  Ref<BundleDownloader> downloader_;

  std::optional<Future<>> initialization_;
  bool initialized_ = false;
  bool isProcessing_ = false;
  std::unique_ptr<ParcelManager> pcm_;
  std::optional<ServerBoot> serverBoot_;
};

}  // namespace tidemates

// The runner of the first scene. It selects the deployment, starts the application, waits for the plug-ins and the
// content, counts the session, and opens the home scene or a new player's first episode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/runner.h"

namespace tidemates {

class Image;
class Label;

class RunnerLaunch : public Runner {
 public:
  // The terms are accepted: the start-up plug-ins may go ahead.
  static inline Event<> OnTransparencyChecked;

  static void Describe(Schema<RunnerLaunch>& schema);

  RunnerLaunch();
  ~RunnerLaunch() override;

  // The ad service calls it once its SDK has started. The launch stands still until then.
  void TransparencyChecked();
  const std::string& DefaultBook();

  // Set by `Banners` once their pictures are ready.
  bool BannersDownloaded = false;

 private:
  // The client of the launch's downloads (`DownloadManager::IDownload`), declared with the runner's code so that this
  // header of core includes none of the downloads'.
  class Downloads;

  struct PluginTracker {
    std::string Name;
    bool IsInitialized = false;
  };

  void OnCreated() override;
  void OnStarted() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroyed() override;

  void TrackPlugins();
  // In `log_line`, {0} is the number still loading and {1} the name.
  void TrackPlugin(std::string name, Event<>& initialized, std::string log_line, Action then = {});
  int PluginsLoading() const;
  void ShowBuildMarks();
  bool DefaultBookNeedsDownload();

  Routine CR_PostInitialization();
  Routine CR_WaitForPlugins();
  void PreloadCache();
  Routine CR_Preload();
  Routine CR_Download(std::string description);
  Routine CR_OfferRetry();
  void Play();
  Routine CR_GotoLibrary();
  void OpenFirstEpisode();

  Ref<Label> versionTx_;
  // Shown only in a deployment with the flag "dev", like the watermark.
  Ref<SceneObject> remoteConfig_;
  Ref<SceneObject> watermark_;
  Ref<Image> whitePanel_;
  Ref<SceneObject> loading_;

  std::vector<PluginTracker> pluginsToLoad_;
  RoutineHandle plugin_wait_;
  RoutineHandle preload_;
  std::unique_ptr<Downloads> downloads_;
  std::string pendingDownloadBookKey_;
  std::string downloadDescription_ = "Essentials";
  bool cacheLoaded_ = false;
  bool assetBundlesDownloaded_ = false;
};

}  // namespace tidemates

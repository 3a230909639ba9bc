// The runners of the developer scenes, which are opened with `--dev --scene NAME` and so have no launch before them.
#pragma once

#include <string>
#include <vector>

#include "core/app/runner.h"
#include "online/downloads/download_manager.h"

namespace tidemates {

class Label;
class Snapshot;

// Starts the application itself, and wants every bundle.
class ToolRunner : public Runner, public DownloadManager::IDownload {
 public:
  static void Describe(Schema<ToolRunner>& schema);

  std::string DownloadDescription() const override { return "Test"; }
  Routine WaitForUserConsentForDownload(int kb) override;
  bool IsPackageNeededNow(const std::string& /*package_name*/) override { return true; }

 protected:
  void OnCreated() override;

  Ref<DownloadManager> downloadManager;
};

// The scene "TestDownload": tries the content downloader.
class testDownload : public ToolRunner {
 public:
  static void Describe(Schema<testDownload>& schema);

  void onClick();
  void onClearCacheClick();
  void OnFinishDownload(DownloadManager::Error error) override;

 private:
  void Update() override;

  Ref<Label> labelTest_;
};

// The scene "Snapshot": fetches the books and hands their casts to the portrait tool.
class SnapshotRunner : public ToolRunner {
 public:
  static void Describe(Schema<SnapshotRunner>& schema);

  void OnFinishDownload(DownloadManager::Error error) override;

 private:
  void OnStarted() override;

  Ref<Snapshot> tool_;  // Inactive until it has its avatars.
  Ref<SceneObject> avatarRoot_;
  std::vector<std::string> avatars_;  // Each a book's key, "/" and a cast member's.
};

}  // namespace tidemates

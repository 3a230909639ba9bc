/*
 * Drives two developer scenes, one that downloads content on a click and one that builds avatars
 * for the portrait tool. The shared base loads the deployment and the environment if the
 * application has not done so. Each scene opens the download manager with itself as the client and
 * continues in OnFinishDownload, so work that needs the content belongs there.
 */
#include "integrations/debug/tool_runners.h"

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "core/config/deployment_selection.h"
#include "core/config/product_profile.h"
#include "engine/assets/bundle_cache.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "integrations/debug/snapshot.h"

namespace tidemates {

REGISTER_COMPONENT(testDownload);
REGISTER_COMPONENT(SnapshotRunner);

void ToolRunner::Describe(Schema<ToolRunner>& schema) {
  schema.Base<Runner>();
  schema.Field("downloadManager", &ToolRunner::downloadManager).Required();
}

void ToolRunner::OnCreated() {
  if (!App::IsInitialized()) {
    LoadDeployment();
    LoadProjectEnvironment();
  }
  // Last, so that the base class starts with the deployment and the environment in place.
  Runner::OnCreated();
}

// Returning at once counts as consent: the size is logged and nobody is asked.
Routine ToolRunner::WaitForUserConsentForDownload(int kb) {
  Log::Info("Needs Download:{} KB", kb);
  co_return;
}

void testDownload::Describe(Schema<testDownload>& schema) {
  schema.Base<ToolRunner>();
  schema.Field("labelTest", &testDownload::labelTest_).Required();
  schema.Method("onClick", &testDownload::onClick);
  schema.Method("onClearCacheClick", &testDownload::onClearCacheClick);
}

void testDownload::onClick() { downloadManager->Open(this, /*use_local_cached=*/false); }

void testDownload::onClearCacheClick() {
  BundleCache::Clear();
  Log::Info("Empty Download cache.");
}

void testDownload::OnFinishDownload(DownloadManager::Error error) {
  Log::Info("Download Finish:{}", EnumName(error));
  App::LoadLanguage();
}

// Set anew on each update, so the label follows the language that OnFinishDownload loads.
void testDownload::Update() { labelTest_->SetText("TEXT RESOURCE VERSION:\n" + App::T("VERSION")); }

void SnapshotRunner::Describe(Schema<SnapshotRunner>& schema) {
  schema.Base<ToolRunner>();
  schema.Field("tool", &SnapshotRunner::tool_).Required();
  schema.Field("avatarRoot", &SnapshotRunner::avatarRoot_).Required();
  schema.Field("avatars", &SnapshotRunner::avatars_);
}

void SnapshotRunner::OnStarted() { downloadManager->Open(this); }

void SnapshotRunner::OnFinishDownload(DownloadManager::Error) {
  // Comes before the loop, which looks up books in the library.
  App::Library()->Init();
  for (const std::string& entry : avatars_) {
    const std::vector<std::string> keys = Split(entry, '/');
    // "book/anna" gives two keys. An entry with no slash or with two, or one that names an unknown
    // book, is skipped and the rest go on.
    if (keys.size() != 2 || !App::Library()->GetBookInfo(keys[0])) continue;
    const auto avatar = AvatarTidemate::InstanceTemplate(keys[0], keys[1], avatarRoot_);
    if (!avatar) continue;
    avatar->Object()->SetName(keys[1]);
    SetActive(avatar, false);
    tool_->itemList.push_back(avatar->Object());
  }
  // Only now, because the tool lists its avatars when it starts.
  SetActive(tool_, true);
}

}  // namespace tidemates

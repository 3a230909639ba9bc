/*
 * Keeps one record of banners, picks those that show now, and readies their pictures for the
 * launch. The record comes from `LoadRemote`; when there is none, `GetActiveBanners` loads the
 * built-in one on demand. `DownloadBanners` takes the names of the active banners, deletes cached
 * pictures outside that list, and fetches the missing ones one after another behind the download
 * bar. The static methods share the record and the first component created, which is there to run
 * the routine.
 */
#include "online/banners/banners.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/launch/runner_launch.h"
#include "core/time/network_time.h"
#include "engine/assets/resources.h"
#include "engine/base/format.h"
#include "integrations/analytics/analytics.h"
#include "online/banners/banner_downloader.h"
#include "online/downloads/download_bar_manager.h"

namespace tidemates {
namespace {

constexpr char kBuiltInRecord[] = "banners/banners";
constexpr std::string_view kBuiltInImages[] = {"banner_Pairwise", "banner_Facebook", "banner_Instagram"};

Ref<Banners> instance;
std::optional<Banners::BannersConfig> config;

void ReportDownloaded() {
  if (const auto launch = App::TryGetRunner<RunnerLaunch>()) launch->BannersDownloaded = true;
}

std::vector<std::string> RemoteImages() {
  std::vector<std::string> images;
  for (const Banner& banner : Banners::GetActiveBanners()) {
    if (std::ranges::count(kBuiltInImages, banner.img) == 0) images.push_back(banner.img);
  }
  return images;
}

}  // namespace

REGISTER_COMPONENT(Banners);

void Banner::Describe(Schema<Banner>& schema) {
  schema.Field("img", &Banner::img);
  schema.Field("url", &Banner::url);
  schema.Field("url_android", &Banner::url_android);
  schema.Field("url_ios", &Banner::url_ios);
  schema.Field("enabled", &Banner::enabled);
  schema.Field("start", &Banner::start);
  schema.Field("end", &Banner::end);
  schema.Field("anchor", &Banner::anchor);
}

void Banners::OnCreated() {
  if (!instance) instance = this;
}

void Banners::LoadRemote(std::string_view json) {
  const auto record = TryParseRecord<std::optional<BannersConfig>>(json);
  // Two kinds of empty become one here and are told apart below: text that does not parse raises
  // an alert, while a record that parses to nothing is just logged.
  config = record.value_or(std::nullopt);
  if (!record) return Analytics::Send_DeveloperAlert("remote_config_malformed", "KEY_BANNERS");
  if (!config) return Log::Info("--- Banners don't seems correct or they are disabled");

  std::erase_if(config->banners, [](const Banner& banner) { return !BannerDownloader::GetDiskPath(banner.img); });
  if (config->banners.empty()) {
    config.reset();
    Log::Info("--- Banners don't seems correct");
  } else {
    Log::Info("--- Banners seems correct, banners found: {}", config->banners.size());
  }
}

void Banners::Initialize() try {
  const std::optional<Resource> record = Resources::BuiltIn().Find(kBuiltInRecord, ResourceKind::Text);
  if (!record) throw DataError(fmt::format("there is no resource \"{}\"", kBuiltInRecord));
  config = FromJson<BannersConfig>(ParseJson(record->Read()));
} catch (const DataError& error) {
  config.reset();
  Log::Error(error.what());
}

void Banners::CleanInstance() {
  instance = nullptr;
  config.reset();
}

std::vector<Banner> Banners::GetActiveBanners() {
  // After a failed load `config` is still empty, so the next call tries again.
  if (!config) Initialize();
  std::vector<Banner> active;
  if (config) std::ranges::copy_if(config->banners, std::back_inserter(active), &IsActive);
  return active;
}

bool Banners::IsActive(const Banner& banner) {
  const std::int64_t now = NetworkTime::NowTS();
  // With start 100 and end 200 a banner shows at 100 and at 199, but not at 200.
  return !banner.img.empty() && banner.enabled && now >= banner.start && (banner.end == 0 || now < banner.end);
}

void Banners::DownloadBanners() {
  if (!instance || !config) return ReportDownloaded();
  std::vector<std::string> images = RemoteImages();
  // The list holds active banners only, so the cached picture of one that is disabled or has not
  // begun is deleted too. This has to come before the list is moved into the routine.
  DeleteInactiveBanners(images);
  instance->StartRoutine(DownloadBannersRoutine(std::move(images)));
}

void Banners::DeleteInactiveBanners(const std::vector<std::string>& remote_banners) {
  for (const Path& file : BannerDownloader::CachedFiles()) {
    if (file.extension() != ".png" || std::ranges::count(remote_banners, file.stem().string()) > 0) continue;
    if (Constants::VERBOSE()) Log::Info("--- Deleting inactive banner: {}", file.string());
    if (std::error_code error; !remove(file, error)) {
      Log::Error("{}: {}", file.string(), error.message());
    } else if (Constants::VERBOSE()) {
      Log::Info("--- Banner succesfully deleted!");
    }
  }
}

Routine Banners::DownloadBannersRoutine(std::vector<std::string> images) {
  std::erase_if(images, &BannerDownloader::IsDownloaded);
  if (!images.empty()) {
    DownloadBarManager::Instance()->Show();
    const auto total = static_cast<float>(images.size());
    for (float done = 0; const std::string& image : images) {
      // Of four pictures, the third at half gives (2 + 0.5) / 4 = 0.625.
      co_await BannerDownloader::Download(image, [=](float part) { OnTotalDownloadProgress((done + part) / total); });
      ++done;
    }
    co_await Wait(0.2s);
    DownloadBarManager::Instance()->Hide();
  }
  // Reached after failed downloads and with nothing to fetch as well, so the launch is not held up
  // by a picture that did not come.
  ReportDownloaded();
}

void Banners::OnTotalDownloadProgress(float percent) {
  // The slider takes 0 to 100, the label's format a fraction: 0.625 sets the slider to 62.5.
  DownloadBarManager::Instance()->FillWithoutNotify(percent * 100);
  DownloadBarManager::Instance()->SetText(Format("Download Banners {0:P}", percent));
}

}  // namespace tidemates

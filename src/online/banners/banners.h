// The promotional banners of the home screen: which there are, which show now, and their pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

struct Banner {
  static void Describe(Schema<Banner>& schema);

  // The picture "banners/" + img, or a downloaded one of that name.
  std::string img;
  std::string url;
  std::string url_android;
  std::string url_ios;
  bool enabled = true;
  // Epoch seconds, the end excluded; 0 for no limit.
  std::int32_t start = 0;
  std::int32_t end = 0;
  // "season_3" or "store"; without one a tap opens the link.
  std::string anchor;
};

class Banners : public Component {
 public:
  struct BannersConfig {
    static void Describe(Schema<BannersConfig>& schema) { schema.Field("banners", &BannersConfig::banners); }

    std::vector<Banner> banners;
  };

  // A record that is faulty or has no usable banner gives way to the built-in one.
  static void LoadRemote(std::string_view json);
  // Loads the built-in record.
  static void Initialize();
  static void CleanInstance();

  // In the order shown.
  static std::vector<Banner> GetActiveBanners();
  static bool IsActive(const Banner& banner);

  // Fetches the missing pictures, drops those no longer used, and tells the launch when it is done.
  static void DownloadBanners();
  static void DeleteInactiveBanners(const std::vector<std::string>& remote_banners);

 private:
  void OnCreated() override;

  static Routine DownloadBannersRoutine(std::vector<std::string> images);
  // From 0 to 1.
  static void OnTotalDownloadProgress(float percent);
};

}  // namespace tidemates

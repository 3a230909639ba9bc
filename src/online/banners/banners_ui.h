// One banner of the home screen's strip: the template "banners/BannerView".
#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tidemates {

struct Banner;
class Button;
class Image;

class BannersUI : public Component {
 public:
  static void Describe(Schema<BannersUI>& schema);
  // Empty when the file is missing or no picture.
  static Sprite LoadFromDisk(const Path& path);

  // False when the banner has no picture, and so must not be shown.
  bool Init(const Banner& banner);
  // "season_3" opens the preview of that book.
  void OpenSeason(const std::string& anchor);
  void OpenStore(const std::string& anchor);

 private:
  Action ClickAction(const Banner& banner);

  Ref<Button> button_;
  Ref<Image> banner_;
};

}  // namespace tidemates

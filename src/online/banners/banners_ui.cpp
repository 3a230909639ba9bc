/*
 * Puts one banner's picture on its view and gives the button its action for a tap. `Init` asks
 * `ResourcesEx` for the picture first and then the cache folder, and it leaves the view untouched
 * when neither has one. `ClickAction` chooses between a season's preview, a section of the home
 * screen and a link; the chosen action runs later, from the button.
 */
#include "online/banners/banners_ui.h"

#include "core/app/app.h"
#include "core/util/vq_application.h"
#include "engine/base/strings.h"
#include "engine/render/pixels.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "home/library/library_footer_ui.h"
#include "home/library/runner_library.h"
#include "online/banners/banner_downloader.h"
#include "online/banners/banners.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

REGISTER_COMPONENT(BannersUI);

void BannersUI::Describe(Schema<BannersUI>& schema) {
  schema.Field("button", &BannersUI::button_).Required();
  schema.Field("banner", &BannersUI::banner_).Required();
}

Sprite BannersUI::LoadFromDisk(const Path& path) try {
  const std::optional<std::string> bytes = ReadFile(path);
  return bytes ? Sprite(Texture::FromPixels(Pixels::Decode(*bytes), path.stem().string())) : Sprite();
} catch (const DataError& error) {
  Log::Warning("{}: {}", path.string(), error.what());
  // So that the next launch downloads it again.
  std::error_code ignored;
  remove(path, ignored);
  return {};
}

bool BannersUI::Init(const Banner& banner) {
  const std::string path = fmt::format("{}/{}", BannerDownloader::BANNERS_FOLDER, banner.img);
  Sprite sprite = ResourcesEx::LoadSprite(path);
  if (const auto file = BannerDownloader::GetDiskPath(banner.img); file && !sprite) sprite = LoadFromDisk(*file);
  if (!sprite) {
    Log::Warning("Couldn't load ({})", path);
    return false;
  }
  banner_->SetSprite(sprite);
  // Clears the action of an earlier `Init`, which would otherwise stay when this banner has none.
  button_->onClick.Unsubscribe(this);
  if (Action action = ClickAction(banner)) button_->onClick.Subscribe(this, std::move(action));
  return true;
}

// The anchor outranks the link, and an unknown anchor gives no action even when there is a link.
// The actions hold copies of the strings, so they do not depend on the banner still existing at
// the tap.
Action BannersUI::ClickAction(const Banner& banner) {
  const std::string anchor = banner.anchor;
  if (Contains(anchor, "season")) return [this, anchor] { OpenSeason(anchor); };
  if (anchor == "store") return [this, anchor] { OpenStore(anchor); };
  const std::string link = banner.url.empty() ? banner.url_android : banner.url;
  if (!anchor.empty() || link.empty()) return nullptr;
  return [link] { VQApplication::OpenURL(Trim(link)); };
}

void BannersUI::OpenSeason(const std::string& anchor) {
  const std::vector<std::string> pieces = Split(anchor, '_');
  // "season_3" splits into "season" and "3", and the "3" completes the template; "season" alone or
  // "season_x" is refused.
  if (pieces.size() < 2 || !ParseInt(pieces[1])) return Log::Warning("--- BannersUI not valid anchor: {}", anchor);
  if (const auto home = RunnerLibrary::GetInstance())
    home->OnClick({"clickBanner", Constants::SEASON_TEMPLATE + pieces[1], Object()});
}

void BannersUI::OpenStore(const std::string& anchor) {
  if (const auto home = RunnerLibrary::GetInstance()) home->FooterUI()->ButtonSectionSelected(anchor);
}

}  // namespace tidemates

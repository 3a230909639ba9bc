/*
 * Poses the avatar before a camera of its own, renders it into a texture, and hands the result to
 * the share sheet as a JPEG file. TakePhoto starts one routine, which names the file, renders,
 * ends the pose, replaces the previous photo and shares the new one. The camera's target texture
 * doubles as the mark that a photo is under way, and a stored preference remembers which file to
 * delete next time.
 */
#include "integrations/sharing/photo_share.h"

#include <cctype>

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "engine/base/format.h"
#include "engine/base/preferences.h"
#include "engine/render/texture.h"
#include "engine/ui/camera.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "services/share/share.h"

namespace tidemates {
namespace {

constexpr char kLastPhoto[] = "CLOSET_PHOTOSHARED";
constexpr char kNoPhoto[] = "none";
constexpr PixelSize kPhotoSize{1080, 1920};
constexpr int kRenders = 4;  // What has just been shown needs some frames to settle.

// The photo is named for the book whose closet it was taken in: "Highward-20260101-093000.jpg".
std::string BookWord() {
  // Without a catalogue entry the id up to its first underscore serves, so "highward_2" gives
  // "Highward". Dropping all but letters and digits keeps separators and blanks out of the file
  // name.
  const LibraryData::Book* book = App::Library() ? App::Library()->GetBook(App::Book()) : nullptr;
  std::string word;
  for (const char letter : book ? book->name : App::Book().substr(0, App::Book().find('_'))) {
    if (std::isalnum(static_cast<unsigned char>(letter))) word += letter;
  }
  if (word.empty()) return "Tidemates";
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

Path NewPhotoPath() {
  const TimePoint now = DeviceClock().Now();
  return Format("{0}/{1}-{2:yyyyMMdd-hhmmss}.jpg", App::TemporaryCachePath().string(), BookWord(),
                now + DeviceClock().UtcOffset(now));
}

void ReplaceLastPhoto(const Path& path, std::string_view jpeg) {
  const std::string last = Prefs::GetString(kLastPhoto, kNoPhoto);
  std::error_code ignored;
  // The old file goes first: a photo taken within the same second has the same path and would
  // otherwise be deleted after it was written. A file that is already gone is no error.
  if (!last.empty() && last != kNoPhoto) std::filesystem::remove(last, ignored);
  if (!WriteFile(path, jpeg)) throw DataError("the file cannot be written");
  Log::Info("Screenshot taken at {}", App::TemporaryCachePath().string());
  Prefs::SetString(kLastPhoto, path.string());
}

}  // namespace

REGISTER_COMPONENT(PhotoShare);

void PhotoShare::Describe(Schema<PhotoShare>& schema) {
  schema.Field("renderCamera", &PhotoShare::renderCamera_).Required();
  schema.Field("showOnRender", &PhotoShare::showOnRender_);
}

void PhotoShare::OnCreated() {
  SetActive(renderCamera_, false);
  SetActive(showOnRender_, false);
}

void PhotoShare::TakePhoto() {
  // CR_TakePhoto sets the target and EndPose clears it, so a second tap in between starts nothing.
  if (!renderCamera_->TargetTexture()) StartRoutine(CR_TakePhoto());
}

Routine PhotoShare::CR_TakePhoto() {
  try {
    const Path path = NewPhotoPath();
    const TexturePtr render_target = Texture::CreateTarget(kPhotoSize);
    renderCamera_->SetTargetTexture(render_target);
    renderCamera_->SetBackgroundColor(Color::White());
    SetActive(showOnRender_, true);
    for (int render = 0; render < kRenders; ++render) {
      co_await EndOfFrame();
      renderCamera_->Render();
    }
    // The pose can end before the pixels are read, because render_target still holds the texture.
    EndPose();

    ReplaceLastPhoto(path, render_target->Read().EncodeJpeg());
    services::Get<services::Share>().ShareFile(path);
    Analytics::Send_SocialAction("SEND_PHOTO");
  } catch (const std::exception& error) {
    // After a failure in writing or sharing this is the second call, which changes nothing more.
    EndPose();
    PopupInfo::Show("error", "unableToTakePhoto");
    Log::Warning("Unable to take Photo:{}", error.what());
  }
}

void PhotoShare::EndPose() {
  SetActive(showOnRender_, false);
  if (renderCamera_) renderCamera_->SetTargetTexture(nullptr);
}

}  // namespace tidemates

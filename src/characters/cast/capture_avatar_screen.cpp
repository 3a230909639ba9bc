/*
 * Turns a list of avatar names into PNG files by standing each avatar before the component's
 * camera and rendering it into a texture. `Capture` makes the studio from a template, gives it the
 * names and starts a routine that takes them one at a time. The steps share `currentInstantiate_`:
 * `InstanciateObject` fills it, placing the avatar needs it set, and `DestroyInstantiateObject`
 * empties it before the next name. The callback runs after the last name, even if some pictures
 * could not be written.
 */
#include "characters/cast/capture_avatar_screen.h"

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "engine/scene/templates.h"
#include "engine/ui/camera.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr PixelSize kFrame{2560, 1440};
// The middle of the frame: 1024 + 512 / 2 = 1280 is half of 2560, and 464 + 512 / 2 = 720 is half
// of 1440. A new frame size needs a new offset here.
constexpr PixelRect kPicture{1024, 464, 512, 512};

}  // namespace

REGISTER_COMPONENT(CaptureAvatarScreen);

void CaptureData::Describe(Schema<CaptureData>& schema) {
  schema.Field("position", &CaptureData::position);
  schema.Field("scale", &CaptureData::scale);
}

void CaptureAvatarScreen::Describe(Schema<CaptureAvatarScreen>& schema) {
  schema.Field("_canvasParent", &CaptureAvatarScreen::canvasParent_).Required();
  schema.Field("_navigationParent", &CaptureAvatarScreen::navigationParent_).Required();
  schema.Field("_navigationBackground", &CaptureAvatarScreen::navigationBackground_);
  schema.Field("_avatarNames", &CaptureAvatarScreen::avatarNames_);
  schema.Field("_picData", &CaptureAvatarScreen::picData_);
  schema.Field("_navData", &CaptureAvatarScreen::navData_);
}

void CaptureAvatarScreen::Capture(std::vector<std::string> names, Action on_complete) {
  const Ref<SceneObject> studio = InstantiateTemplate("avatars/CaptureAvatarScreen");
  const auto capture = studio ? studio->GetComponent<CaptureAvatarScreen>() : nullptr;
  // The callback runs even without a studio, so a caller that waits for it can go on.
  if (!capture) return on_complete ? on_complete() : void();
  capture->SetAvatarNames(std::move(names));
  capture->Init(std::move(on_complete));
}

void CaptureAvatarScreen::Init(Action on_complete) {
  KeepAcrossScenes(Object());
  StartRoutine(CR_Capture(std::move(on_complete)));
}

Routine CaptureAvatarScreen::CR_Capture(Action on_complete) {
  // The loop walks over a copy because it is suspended between frames, and a call to
  // `SetAvatarNames` meanwhile would replace the strings that `name` refers to.
  for (const std::string& name : std::vector(avatarNames_)) {
    InstanciateObject(name);
    co_await NextFrame();
    // Still null when the name has no avatar; that name is passed over and the run goes on.
    if (!currentInstantiate_) continue;
    // A skeleton has no mesh before its first whole frame.
    co_await EndOfFrame();

    SetActive(navigationBackground_, false);
    SetAvatarTransform(picData_);
    // The name "coral" gives "coral_PIC.png" here and "coral_Nav.png" below, both from the same
    // instance.
    SaveScreenshot(name + "_PIC");
    co_await NextFrame();

    SetActive(navigationBackground_, true);
    currentInstantiate_->SetParent(navigationParent_);
    // Placed after the change of parent, so that `navData_` has the last word on where the avatar
    // stands under it.
    SetAvatarTransform(navData_);
    SaveScreenshot(name + "_Nav");
    co_await NextFrame();

    DestroyInstantiateObject();
    co_await NextFrame();
  }
  Destroy(Object());
  if (on_complete) on_complete();
}

void CaptureAvatarScreen::InstanciateObject(std::string_view avatar_name) {
  const std::string path = fmt::format("{}Avatar_{}", AvatarsFolder(App::Book()), avatar_name);
  const Ref<SceneObject> original = ResourcesEx::LoadTemplate(path);
  // Testing the template for the component before making an instance is what lets the code below
  // use `avatar` without a check.
  if (!original || !original->GetComponent<AvatarTidemate>()) {
    Log::Warning("Not found Avatar to instance >> {}", path);
    return;
  }
  currentInstantiate_ = Instantiate(original, canvasParent_);
  if (const Ref<SceneObject> figure = currentInstantiate_->Child(0)) {
    // Clears the offset and scale that the template gives its first child, which would otherwise
    // add to those of the capture data.
    figure->SetAnchoredPosition({0, 0});
    figure->SetScale(1);
  }
  const auto avatar = currentInstantiate_->GetComponent<AvatarTidemate>();
  avatar->InitWithDress(std::string(avatar->bookKey), std::string(avatar->key), AvatarDress::DAYWEAR);
  avatar->SetExpression("idle");
}

void CaptureAvatarScreen::SetAvatarTransform(const CaptureData& capture_data) {
  currentInstantiate_->SetAnchoredPosition(capture_data.position);
  currentInstantiate_->SetScale(capture_data.scale);
}

void CaptureAvatarScreen::SaveScreenshot(std::string_view avatar_name) {
  // Nothing thrown in here reaches the routine, so one failed picture does not cost the remaining
  // names theirs.
  try {
    const Path folder = App::PlayerScreenshotsPath(App::Book());
    const auto path = folder.empty() ? std::nullopt : PathUnder(folder, fmt::format("{}.png", avatar_name));
    if (!path || !WriteFile(*path, CreateScreenshot()->Read().EncodePng())) throw DataError("it cannot be written");
  } catch (const std::exception& error) {
    Log::Error("The picture '{}' was not saved: {}", avatar_name, error.what());
  }
}

TexturePtr CaptureAvatarScreen::CreateScreenshot() {
  const auto camera = GetComponent<Camera>();
  const TexturePtr frame = Texture::CreateTarget(kFrame);
  const TexturePtr own_target = camera->TargetTexture();
  const Color own_background = camera->BackgroundColor();
  // The camera is borrowed for a single render; its own target and background are put back before
  // the pixels are read.
  camera->SetTargetTexture(frame);
  camera->SetBackgroundColor({0, 0, 0, 0});
  camera->Render();
  camera->SetTargetTexture(own_target);
  camera->SetBackgroundColor(own_background);
  return Texture::FromPixels(frame->Read().Crop(kPicture));
}

// The reference is emptied as the object goes, which keeps the null test in `CR_Capture` true for
// the next name.
void CaptureAvatarScreen::DestroyInstantiateObject() { Destroy(std::exchange(currentInstantiate_, nullptr)); }

}  // namespace tidemates

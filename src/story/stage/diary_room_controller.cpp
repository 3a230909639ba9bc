/*
 * Switches the player's avatar, text and option canvas between their ordinary layout and a
 * close-up. The ordinary layout is read from the scene at creation and is what Restore puts back,
 * so nothing may move these objects before then. A shared flag tells other code that the close-up
 * is on, while each controller also keeps its own.
 */
#include "story/stage/diary_room_controller.h"

#include "engine/anim/clip_player.h"
#include "engine/anim/tween.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"

namespace tidemates {
namespace {

constexpr Vec2 kCloseUpText{0, 260};
constexpr int kCloseUpOptionOrder = 26;

}  // namespace

REGISTER_COMPONENT(DiaryRoomController);

void DiaryRoomController::Describe(Schema<DiaryRoomController>& schema) {
  using Self = DiaryRoomController;
  schema.Field("avatarRoot", &Self::avatarRoot_).Required();
  schema.Field("zoomInTextComponent", &Self::zoomInTextComponent_).Required();
  schema.Field("zoomOutTextComponent", &Self::zoomOutTextComponent_).Required();
  schema.Field("textRoot", &Self::textRoot_).Required();
  schema.Field("optionCanvas", &Self::optionCanvas_).Required();
}

Vec2 DiaryRoomController::CloseUpPosition() {
  const Vec2 screen(Platform::Current().ScreenSize());
  // The x offset grows with the height-to-width ratio: a 1000 by 2000 screen gives 2 * -330 * 0.7
  // = -462, a 1000 by 1500 one gives -346.5.
  return {screen.y / screen.x * -330 * 0.7f, 455};
}

void DiaryRoomController::OnCreated() {
  zoomOutPosition_ = avatarRoot_->AnchoredPosition();
  zoomOutScale_ = avatarRoot_->Scale();
  zoomOutTextPosition_ = textRoot_->AnchoredPosition();
  layerOrder_ = optionCanvas_->SortingOrder();
}

void DiaryRoomController::OnZoomInPlayer(bool zoom_in) {
  // Others clear the shared flag, which must not leave the player zoomed in for the rest of the episode.
  if (!zoom_in && !isZoomInTriggerd && !zoomedIn_) return;
  isZoomInTriggerd = zoomedIn_ = zoom_in;
  // A tween still running on the avatar would otherwise go on moving it after the jump.
  KillTweens(avatarRoot_);
  if (const auto avatar_anim = avatarRoot_->GetComponent<ClipPlayer>()) avatar_anim->SetEnabled(!zoom_in);
  if (!zoom_in) return Restore();

  avatarRoot_->SetAnchoredPosition(CloseUpPosition());
  avatarRoot_->SetScale(kCloseUpScale);
  ShowCloseUpText();
  optionCanvas_->SetSortingOrder(kCloseUpOptionOrder);
}

void DiaryRoomController::ShowCloseUpText() {
  // ShowCloseUpText can be called without OnZoomInPlayer, so it marks the close-up itself; a later
  // zoom out then gets past the early return and restores the layout.
  zoomedIn_ = true;
  textRoot_->SetAnchoredPosition(kCloseUpText);
  zoomInTextComponent_->SetActive(true);
  zoomOutTextComponent_->SetActive(false);
}

void DiaryRoomController::Restore() {
  avatarRoot_->SetAnchoredPosition(zoomOutPosition_);
  avatarRoot_->SetScale(zoomOutScale_);
  textRoot_->SetAnchoredPosition(zoomOutTextPosition_);
  zoomInTextComponent_->SetActive(false);
  zoomOutTextComponent_->SetActive(true);
  optionCanvas_->SetSortingOrder(layerOrder_);
}

}  // namespace tidemates

/*
 * Draws a cast member through the layered Character model with fixed choices instead of a closet:
 * dress item 0, hair item 1 and an empty skin tone. RefreshSkin redraws body, dress, expression
 * and overlays in that order, and does nothing without a model. SetDress and SetExpression keep
 * their state even when there is no model to draw.
 */
#include "characters/layered/photoshop_avatar_tidemate.h"

#include "characters/layered/character.h"
#include "characters/layered/hair_mask_controller.h"

namespace tidemates {

REGISTER_COMPONENT(PhotoshopAvatarTidemate);

void PhotoshopAvatarTidemate::Describe(Schema<PhotoshopAvatarTidemate>& schema) {
  schema.Base<AvatarTidemate>();
  LayeredFigure::DescribeIn(schema, &PhotoshopAvatarTidemate::figure_);
}

void PhotoshopAvatarTidemate::OnCreated() {
  AvatarHierarchySorter::RemoveFrom(*this);
  if (figure_.Prepare(*this)) figure_.LoadHairMask(*this);
  // One that was dressed under an inactive parent has just lost its overlays.
  if (playingAnim != AvatarExpresion::NONE) SetOverlay();
}

void PhotoshopAvatarTidemate::SetDress(AvatarDress dress) {
  if (dress != AvatarDress::SWIMWEAR) playingDress = dress;
  if (const auto model = figure_.Model(*this)) model->SetDress(ToClosetSection(playingDress), "0", "-1");
}

bool PhotoshopAvatarTidemate::SetExpression(AvatarExpresion state) {
  ArmReturnToIdle(state);
  // Any state but NONE stored here makes a later OnCreated put the overlays back.
  playingAnim = state;
  if (const auto model = figure_.Model(*this)) model->SetExpression("", state);
  return true;
}

void PhotoshopAvatarTidemate::RefreshSkin(bool /*reset_animation*/) {
  if (!figure_.Model(*this)) return;
  SetBody();
  SetDress(playingDress);
  SetExpression(AvatarExpresion::IDLE);
  SetOverlay();
}

void PhotoshopAvatarTidemate::SetBody() {
  const auto model = figure_.Model(*this);
  if (!model) return;
  model->SetBody("");
  model->SetIndividualClosetSection(ClosetSection::hair, "1", "-1");
}

}  // namespace tidemates

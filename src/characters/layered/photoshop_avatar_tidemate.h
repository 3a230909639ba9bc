// A cast member drawn from layered pictures.
#pragma once

#include "characters/avatars/avatar_tidemate.h"
#include "characters/layered/layered_figure.h"

namespace tidemates {

class PhotoshopAvatarTidemate final : public AvatarTidemate {
 public:
  using AvatarTidemate::SetExpression;

  static void Describe(Schema<PhotoshopAvatarTidemate>& schema);

  // Shows at once. SWIMWEAR keeps the present dress.
  void SetDress(AvatarDress dress) override;
  bool SetExpression(AvatarExpresion state) override;
  void RefreshSkin(bool reset_animation) override;
  void SetBody();
  void SetOverlay() { figure_.SetOverlay(*this); }

 private:
  void OnCreated() override;

  LayeredFigure figure_;
};

}  // namespace tidemates

/*
 * Writes the gem balance into a label at the start and again whenever the game reports a change.
 */
#include "economy/wallet/gems_label.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(GemsLabel);

void GemsLabel::Describe(Schema<GemsLabel>& schema) { schema.Field("gems", &GemsLabel::gems).Required(); }

void GemsLabel::OnStarted() {
  const auto show = [this](int balance) { gems->SetText(std::to_string(balance)); };
  Game::OnGemsChange.Subscribe(this, show);
  // The event reports changes, so the starting balance is written here.
  show(App::Game()->Gems());
}

}  // namespace tidemates

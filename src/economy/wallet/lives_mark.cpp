#include "economy/wallet/lives_mark.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(LivesMark);

void LivesMark::Describe(Schema<LivesMark>& schema) { schema.Field("m_lives", &LivesMark::m_lives).Required(); }

void LivesMark::OnStarted() {
  const auto show = [this](int balance) { m_lives->SetText(std::to_string(balance)); };
  Game::OnTicketsChange.Subscribe(this, show);
  show(App::Game()->Tickets());
}

}  // namespace tidemates

/*
 * Keeps a label in step with the ticket balance and works out the wait for the next ticket.
 */
#include "economy/wallet/lives_mark.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/server_time.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(LivesMark);

void LivesMark::Describe(Schema<LivesMark>& schema) { schema.Field("m_lives", &LivesMark::m_lives).Required(); }

void LivesMark::OnStarted() {
  const auto show = [this](int balance) { m_lives->SetText(std::to_string(balance)); };
  Game::OnTicketsChange.Subscribe(this, show);
  show(App::Game()->Tickets());
}

std::int64_t LivesMark::GetTimeLeftForLivesRefill() {
  const Ref<Game> game = App::Game();
  if (game->Tickets() >= Config::TicketsMaxAmount()) return 0;
  // Both times are in seconds on the server's clock. With an origin of 1000 and 30 minutes to
  // recover, the ticket is due at 2800: at 2500 this gives 300, at 2900 it gives -100.
  const std::int64_t left =
      game->TicketsOriginTS() + Config::TicketsMinutesToRecover() * 60 - ServerTime::CurrentServerTime();
  Log::Info("Time to fill Next ticket , {}", left);
  return left;
}

}  // namespace tidemates

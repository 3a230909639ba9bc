/*
 * Shows the tickets and also credits those that time has earned. Everything hangs on the origin
 * kept in `Game`, the moment from which the next ticket's period runs. `UpdateLabel` is the way
 * in: it leads to `Redraw`, which credits, draws and starts a countdown, and the countdown's end
 * leads back to `UpdateLabel`.
 */
#include "economy/counters/lives_mark.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/clock_text.h"
#include "core/time/server_time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr Seconds kWaitTick = 0.5s;

std::int64_t Period() { return std::int64_t{Config::TicketsMinutesToRecover()} * 60; }
// Negative when the player holds more than the maximum: 7 of 5 gives -2. The callers therefore
// compare with 0 and do not test for equality.
int MissingTickets() { return Config::TicketsMaxAmount() - App::Game()->Tickets(); }

// Credits the whole periods since the origin, and keeps the part of a period that is left over.
void Regenerate() {
  const Ref<Game> game = App::Game();
  const std::int64_t origin = game->TicketsOriginTS();
  const std::int64_t elapsed = ServerTime::CurrentServerTime() - origin;
  // Rounds down, where C++ division would cut toward 0. With a period of 600, an elapsed time of
  // -100 gives -1, not 0. An origin ahead of the server's clock thus moves back one period, and
  // the wait stays within a single period.
  const std::int64_t periods = elapsed / Period() - (elapsed % Period() < 0 ? 1 : 0);
  if (periods > 0) {
    const int before = game->Tickets();
    // Periods beyond the maximum are lost: 5 periods with 2 tickets missing earn 2.
    const int earned = static_cast<int>(std::min<std::int64_t>(MissingTickets(), periods));
    // The origin is still the old one while this raises the ticket event. `UpdateLabel`'s flag
    // keeps this label from crediting the same periods again.
    game->TicketsAdd(earned, "timeRecover");
    Log::Info("Lives Recover\nTime Elapsed TS({}), Lives Recovered:{} was {}", elapsed, earned, before);
  }
  // With the tickets full there is no remainder to keep, and `Redraw` sets the origin to the
  // current time.
  if (MissingTickets() <= 0) return;
  // Moves by whole periods only: with origin 1000, a period of 600 and time 2500, 2 periods are
  // credited, the origin becomes 2200, and 300 seconds already count toward the next ticket.
  const std::int64_t moved = LivesMark::UpdateLiveSpendOriginTS(origin + periods * Period());
  Log::Info("Time Elapsed {}. Recover Time:{} Recovered Lives:{} NewSavedLiveSpendOriginTS:{}", elapsed, Period(),
            periods, moved);
}

}  // namespace

REGISTER_COMPONENT(LivesMark);

void LivesMark::Describe(Schema<LivesMark>& schema) {
  schema.Field("m_button", &LivesMark::button_);
  schema.Field("m_lives", &LivesMark::lives_).Required();
  schema.Field("m_timer", &LivesMark::timer_).Required();
  schema.Field("m_infinite", &LivesMark::infinite_);
  schema.Field("timerPlate", &LivesMark::timerPlate_);
  schema.Field("timerRoom", &LivesMark::timerRoom_);
}

std::int64_t LivesMark::UpdateLiveSpendOriginTS() { return UpdateLiveSpendOriginTS(ServerTime::CurrentServerTime()); }

std::int64_t LivesMark::UpdateLiveSpendOriginTS(std::int64_t ts) {
  App::Game()->SetTicketsOriginTS(ts);
  return ts;
}

std::int64_t LivesMark::GetTimeLeftForLivesRefill() try {
  if (MissingTickets() <= 0) return 0;
  // Credits nothing itself, so the result is 0 or negative while an earned ticket still waits for
  // a redraw.
  const std::int64_t left = App::Game()->TicketsOriginTS() + Period() - ServerTime::CurrentServerTime();
  Log::Info("Time to fill Next ticket , {}", left);
  return left;
} catch (const std::exception& error) {
  Log::Error("Error in GetTimeLeftForLivesRefill: {}", error.what());
  return 0;
}

void LivesMark::OnStarted() {
  if (button_) button_->onClick.Subscribe(this, &LivesMark::OnButtonClick);
  UpdateLabel();
}

void LivesMark::OnEnabled() {
  UpdateLabel();
  Game::OnTicketsChange.Subscribe(this, [this](int) { UpdateLabel(); });
}

void LivesMark::OnDisabled() { Game::OnTicketsChange.Unsubscribe(this); }

void LivesMark::OnButtonClick() {
  if (const auto runner = App::GetRunner()) runner->OnEvent({"showStore", "gemsClick", Object()});
}

void LivesMark::UpdateLabel() {
  // Crediting a ticket raises the event that leads here.
  if (isUpdatingLabel_ || !App::Game()) return;
  isUpdatingLabel_ = true;
  Guarded("the ticket counter", [this] { Redraw(); });
  // Has to be reached, as a flag left set would make each later call return at once.
  isUpdatingLabel_ = false;
}

void LivesMark::Redraw() {
  // Ends the previous countdown, so that only one writes to the timer.
  StopAllRoutines();
  const Ref<Game> game = App::Game();
  const bool infinite = game->InfiniteTickets();
  SetActive(infinite_, infinite);
  SetActive(lives_, !infinite);
  if (infinite) {
    StartRoutine(CR_Countdown(game->InfiniteTicketsTS()));
    return;
  }
  if (MissingTickets() > 0) Regenerate();
  lives_->SetText(std::to_string(game->Tickets()));
  // Asked again, because `Regenerate` may just have filled the tickets.
  if (MissingTickets() > 0) {
    StartRoutine(CR_Countdown(game->TicketsOriginTS() + Period()));
  } else {
    ShowTimer({});
    // Time that passed up to here with full tickets earns nothing later.
    UpdateLiveSpendOriginTS();
  }
}

void LivesMark::ShowTimer(const std::string& text) {
  timer_->SetText(text);
  SetActive(timerPlate_, !text.empty());
  SetActive(timerRoom_, !text.empty());
}

// It always waits once: infinite lives end by the device's clock, which may lag behind the server's.
Routine LivesMark::CR_Countdown(std::int64_t end) {
  do {
    // Held at 0, as the loop may still run when `end` is past.
    const std::int64_t left = std::max<std::int64_t>(end - ServerTime::CurrentServerTime(), 0);
    ShowTimer(ClockText(left));
    co_await Wait(kWaitTick);
  } while (ServerTime::CurrentServerTime() <= end);
  // Must stay the last step: `Redraw` stops all routines, this one included.
  UpdateLabel();
}

}  // namespace tidemates

// The state store's balances and infinite lives, and the granting of reward items.
#include <algorithm>
#include <limits>

#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/items/game_item.h"
#include "economy/items/initial_values.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/popup_store.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

// Outside any real balance, so that "never stored" can be told from a stored negative number.
constexpr int kAbsent = std::numeric_limits<int>::min();
constexpr std::int64_t kSecondsPerMinute = 60;

// Callers add in 64 bits and clamp here, so a sum neither overflows nor goes below zero: 3 gems
// less 5 give 0.
int ClampBalance(std::int64_t balance) {
  return static_cast<int>(std::clamp<std::int64_t>(balance, 0, std::numeric_limits<int>::max()));
}

// What "value" of a spend carries: gems report the amount spent (5), tickets the change itself (-1).
enum class SpendValue { Amount, Change };

void ReportChange(std::string_view currency, std::string_view tag, int delta, SpendValue spend_value) {
  if (delta >= 0) return Analytics::Send_VirtualCurrencyEarn(currency, tag, delta);
  const int value = spend_value == SpendValue::Amount ? ClampBalance(-std::int64_t{delta}) : delta;
  Analytics::Send_VirtualCurrencySpend(currency, tag, value);
}

// From the end of the running period, or from now.
void ExtendInfiniteTickets(Game& game, std::int64_t minutes) {
  const std::int64_t added = minutes * kSecondsPerMinute;
  // A period that has run out must not shorten the new one, hence the later of the two times. With
  // 600 seconds left, 30 minutes more end 2400 seconds from now; with none left, 1800.
  const std::int64_t end = std::max(game.InfiniteTicketsTS(), NetworkTime::NowTS()) + added;
  game.SetInfiniteTicketsTS(end);
  Log::Info("> Infinity Lives {} secs. TS: {}", added, end);
}

}  // namespace

// Routes one item by its kind: to the gems, the tickets, the infinite period, the closet or a
// plain balance. Unlike `ItemsAdd`, it notes and moves each item on its own.
void Game::ItemAdd(const GameItem& item, std::string_view analytics_tag) {
  // Every grant passes here: one that would take, which its source should have refused, moves nothing. The top of the
  // range is its source's to check, as orders granted again together may pass it.
  if (RangeOf(item.type()) && item.quantity < 1) {
    IsGrantable(item, analytics_tag.empty() ? "A grant" : analytics_tag);
    return;
  }
  // A closet kind releases a random item, which is noted as it is released.
  if (!item.IsCloset()) UnsettledGrants::Note({.items = {item}, .source = std::string(analytics_tag)});
  if (item.type() == GameItemType::gems) {
    GemsAdd(item.quantity, analytics_tag);
  } else if (item.type() == GameItemType::lives) {
    TicketsAdd(item.quantity, analytics_tag);
  } else if (item.type() == GameItemType::lives_infinite) {
    ExtendInfiniteTickets(*this, item.quantity);
  } else if (item.IsCloset()) {
    Closet::UnlockClosetItem(item);
  } else if (const ItemKind* kind = FindKind(item.type()); kind != nullptr && IsPlainBalance(*kind)) {
    BalanceAdd(item.type(), item.quantity, analytics_tag);
  } else {
    Log::Warning("ItemAdd: Unknown Item!  < {} >", EnumName(item.type()));
  }
}

// Grants a list as one: a single refused item means that nothing moves and the answer is false.
// The loop only adds up amounts, except for closet items, which are released on the way; the
// balances move after it. Nothing is saved here, so that is left to the caller.
bool Game::ItemsAdd(const std::vector<GameItem>& items, std::string_view analytics_tag) {
  const std::string source = analytics_tag.empty() ? "A grant" : std::string(analytics_tag);
  if (!IsGrantableWhole(items, source)) return false;
  // Within the ranges, so the sums fit. A balance moves once, in the order of its first item.
  std::vector<std::pair<GameItemType, std::int64_t>> balances;
  std::int64_t minutes = 0;
  std::vector<GameItem> noted;
  for (const GameItem& item : items) {
    if (item.IsCloset()) {
      Closet::UnlockClosetItem(item);
      continue;
    }
    noted.push_back(item);
    const ItemKind* kind = FindKind(item.type());
    // An unknown kind has been noted by now but moves nothing.
    if (kind == nullptr) continue;
    if (kind->grant == ItemGrant::infinite_lives) minutes += item.quantity;
    if (kind->grant != ItemGrant::balance) continue;
    // A linear search keeps the order of first appearance: gems 5, lives 1, gems 10 become gems
    // 15, then lives 1. Listeners then hear of each balance once.
    const auto held = std::ranges::find(balances, kind->type, &std::pair<GameItemType, std::int64_t>::first);
    if (held == balances.end()) {
      balances.emplace_back(kind->type, item.quantity);
    } else {
      held->second += item.quantity;
    }
  }
  if (!noted.empty()) UnsettledGrants::Note({.items = std::move(noted), .source = std::string(analytics_tag)});
  for (const auto& [kind, amount] : balances) {
    if (amount > 0) BalanceAdd(kind, static_cast<int>(amount), analytics_tag);
  }
  // One extension for all the items: 30 and 60 minutes together add 5400 seconds.
  if (minutes > 0) ExtendInfiniteTickets(*this, minutes);
  return true;
}

int Game::Gems() { return GetInt("gems", status(), Constants::DEFAULT_GEMS); }

// Stores the amount as given and tells the listeners even when it is unchanged, so clamping is up
// to the caller.
void Game::SetGems(int gems) {
  Store(status(), "gems", gems);
  OnGemsChange.Raise(gems);
}

void Game::GemsAdd(int delta, std::string_view analytics_tag) {
  if (delta == 0) return;
  const int before = Gems();
  const int after = ClampBalance(std::int64_t{before} + delta);
  SetGems(after);
  // Carries what really left the balance: with 3 gems and a change of -5 it says 3.
  if (after < before) App::signals.Raise(SpentGemsSignal{before - after});

  // Without a tag the change is silent: neither the analytics nor the time of the last spend is
  // touched.
  if (analytics_tag.empty()) return;
  ReportChange("GEM", analytics_tag, delta, SpendValue::Amount);
  if (delta < 0) Prefs::SetString(Constants::PREFS_LAST_GEM_SPENT, std::to_string(NetworkTime::NowTS()));
}

// Changes nothing; it raises both events with the present amounts so that the listeners draw
// themselves again.
void Game::RefreshGems() {
  OnGemsChange.Raise(Gems());
  OnTicketsChange.Raise(Tickets());
}

// Pays at once if the gems suffice, and otherwise opens the store and tries once more when that
// calls back. Either way at most one of the two callbacks runs. A price of 0 passes without moving
// gems.
void Game::TryConsumeGems(int gem_cost, std::string_view analytics_tag, std::string_view store_context,
                          Action on_success, Action on_fail) {
  // A price from a story or a configuration that would pay the player is no price.
  if (gem_cost < 0 || gem_cost > RangeOf(GameItemType::gems)->high) {
    Log::Warning("{} costs {} gems, which is refused: a price is a whole number from 0 to {}", analytics_tag, gem_cost,
                 RangeOf(GameItemType::gems)->high);
    if (on_fail) on_fail();
    return;
  }
  // The tag is copied into a string because the second attempt can come long after the caller's
  // text is gone.
  const auto try_pay = [this, gem_cost, tag = std::string(analytics_tag), on_success = std::move(on_success)] {
    // Read anew at each attempt, so gems bought in the store count.
    if (Gems() < gem_cost) return false;
    GemsAdd(-gem_cost, tag);
    // Saved before the callback, so the payment is handed to the save before what it bought is
    // given out.
    Save();
    if (on_success) on_success();
    return true;
  };
  if (try_pay()) return;
  PopupStore::Show(std::string(store_context), Owned(this, [try_pay, on_fail = std::move(on_fail)] {
                     if (!try_pay() && on_fail) on_fail();
                   }));
}

// A getter that may write. A missing value is taken from the preferences if they have one, and
// otherwise becomes a full set; a stored negative goes straight to the full set. The result is
// stored, so the next call returns at the first check.
int Game::Tickets() {
  const int stored = GetInt("tickets", status(), kAbsent);
  if (stored >= 0) return stored;
  const int legacy = stored == kAbsent ? Prefs::GetInt(Constants::PREFS_TICKETS, kAbsent) : kAbsent;
  const int repaired = legacy >= 0 ? legacy : Config::TicketsMaxAmount();
  Store(status(), "tickets", repaired);
  return repaired;
}

void Game::SetTickets(int tickets) {
  if (tickets < 0) {
    if (Constants::VERBOSE()) Log::Info("TICKETS < 0! SET TO 0");
    tickets = 0;
  }
  const int before = Tickets();
  // Unlike the gems, an unchanged amount raises no event; `SetInfiniteTicketsTS` has to allow for
  // that.
  if (tickets == before) return;
  if (Constants::VERBOSE()) Log::Info("TICKETS CHANGE. FROM {} TO {}", before, tickets);
  Store(status(), "tickets", tickets);
  OnTicketsChange.Raise(tickets);
}

void Game::TicketsAdd(int delta, std::string_view analytics_tag) {
  // During an infinite period spending costs nothing, while earned tickets are still added.
  if (delta == 0 || (delta < 0 && InfiniteTickets())) return;
  const int before = Tickets();
  const int after = ClampBalance(std::int64_t{before} + delta);
  const int full = Config::TicketsMaxAmount();
  // Only the step from full to not full starts the recovery clock. With 5 as full, going from 5 to
  // 4 sets it, and from 4 to 3 leaves it, or each spend would put off the next ticket. It is set
  // before the tickets, whose event may lead a listener to read it.
  if (before >= full && after < full) SetTicketsOriginTS(ServerTime::CurrentServerTime());
  SetTickets(after);
  ReportChange("TICKET", analytics_tag, delta, SpendValue::Change);
}

// Tickets above the full amount are kept: with 5 as full, 3 become 5 but 8 stay 8.
void Game::TicketsFill() { SetTickets(std::max(Tickets(), Config::TicketsMaxAmount())); }

// Looks in the saved game first, then in the preferences. Missing or unreadable text gives 0.
std::int64_t Game::TicketsOriginTS() {
  std::string text = GetString("ticketsOrigin", status());
  if (text.empty()) text = Prefs::GetString(Constants::PREFS_TICKETS_SPEND_ORIGIN);
  if (text.empty()) return 0;
  const std::optional<std::int64_t> origin = ParseInt64(text);
  if (!origin) Log::Error("The ticket origin \"{}\" is not a whole number", text);
  return origin.value_or(0);
}

void Game::SetTicketsOriginTS(std::int64_t seconds) { Store(status(), "ticketsOrigin", std::to_string(seconds)); }

std::int64_t Game::InfiniteTicketsTS() {
  return ParseInt64(GetString("infinitelives", status())).value_or(NetworkTime::NowTS());
}

void Game::SetInfiniteTicketsTS(std::int64_t seconds) {
  Store(status(), "infinitelives", std::to_string(seconds));
  // Filling raises the event by changing the amount. With the tickets already full nothing would
  // change, so the event is raised by hand to let the listeners know of the new period.
  if (Tickets() < Config::TicketsMaxAmount()) {
    TicketsFill();
  } else {
    OnTicketsChange.Raise(Tickets());
  }
}

bool Game::InfiniteTickets() {
  // Read before the clock, in a statement of its own. With nothing stored the end is the present
  // time, and if it were read second, a tick between the two readings would make it look like a
  // running period.
  const std::int64_t end = InfiniteTicketsTS();
  return end > NetworkTime::NowTS();
}

std::int64_t Game::SecondsToFullTickets() {
  const int missing = Config::TicketsMaxAmount() - Tickets();
  if (missing <= 0 || InfiniteTickets()) return 0;
  const std::int64_t period = Config::TicketsMinutesToRecover() * kSecondsPerMinute;
  // The origin is where the next ticket's period began, so the missing tickets are counted from
  // there. With two missing, a period of 1800 seconds and an origin 600 seconds ago, 3000 remain.
  return TicketsOriginTS() + missing * period - ServerTime::CurrentServerTime();
}

int Game::Balance(GameItemType kind) {
  if (kind == GameItemType::gems) return Gems();
  if (kind == GameItemType::lives) return Tickets();
  const ItemKind* row = FindKind(kind);
  // Kinds that are not held as an amount, such as infinite lives, answer 0 here and are ignored by
  // the two setters below.
  if (row == nullptr || row->grant != ItemGrant::balance) return 0;
  return std::max(0, GetInt(row->balance, status(), row->starting));
}

void Game::SetBalance(GameItemType kind, int amount) {
  if (kind == GameItemType::gems) return SetGems(amount);
  if (kind == GameItemType::lives) return SetTickets(amount);
  const ItemKind* row = FindKind(kind);
  if (row == nullptr || row->grant != ItemGrant::balance) return;
  Store(status(), row->balance, std::max(0, amount));
  OnBalanceChange.Raise(kind, std::max(0, amount));
}

void Game::BalanceAdd(GameItemType kind, int delta, std::string_view analytics_tag) {
  if (kind == GameItemType::gems) return GemsAdd(delta, analytics_tag);
  if (kind == GameItemType::lives) return TicketsAdd(delta, analytics_tag);
  const ItemKind* row = FindKind(kind);
  if (delta == 0 || row == nullptr || row->grant != ItemGrant::balance) return;
  // Goes through `Balance`, so a kind never stored before starts from its row's starting amount
  // and not from zero.
  SetBalance(kind, ClampBalance(std::int64_t{Balance(kind)} + delta));
  if (!analytics_tag.empty()) ReportChange(row->currency, analytics_tag, delta, SpendValue::Amount);
}

// As the gems: what was granted or spent before the remote amounts came stays, over the row's starting amount.
void Game::SetInitialBalances() {
  for (const ItemKind& kind : kItemKinds) {
    if (!IsPlainBalance(kind)) continue;
    const std::string given = fmt::format("initial{}", kind.balance);
    // The flag makes this a one-time step for each kind; a later change of the remote amount has
    // no effect on this player.
    if (GetInt(given, prefs()) != 0) continue;
    const int amount = InitialValues::Amount(kind.type);
    if (amount != kind.starting) {
      // Only the difference is added. With a starting amount of 3, a remote one of 5 and one
      // already used, 2 become 4.
      SetBalance(kind.type, ClampBalance(std::int64_t{Balance(kind.type)} + amount - kind.starting));
    }
    // Set even when the two amounts agree and nothing was moved.
    Store(prefs(), given, 1);
  }
}

bool Game::Pref_InitialGems() { return GetInt("initialgems", prefs()) != 0; }
// The argument is ignored: the flag can be set but not taken back, and the same goes for the
// tickets.
void Game::SetPref_InitialGems(bool /*value*/) { Store(prefs(), "initialgems", 1); }
bool Game::Pref_InitialTickets() { return GetInt("initialtickets", prefs()) != 0; }
void Game::SetPref_InitialTickets(bool /*value*/) { Store(prefs(), "initialtickets", 1); }

}  // namespace tidemates

#include "economy/items/unsettled_grants.h"

#include <algorithm>
#include <limits>

#include "characters/wardrobe/closet_options.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/items/early_grants.h"
#include "economy/store/granted_orders.h"
#include "engine/base/digest.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {
namespace {

// In the saved game's "prefs", as one text without an upload path; a whole upload leaves it out.
constexpr char kKey[] = "unsettledgrants";
// Also in "prefs", uploaded with the rest: the ids of the notes whose grants the saved game holds, oldest first. An id
// stays once its note is acknowledged, as do the ids of another device's notes in a copy taken from the cloud, until
// they are the oldest beyond the last few.
constexpr char kHeldKey[] = "heldgrants";
constexpr std::size_t kMostHeld = 64;
constexpr std::size_t kIdBytes = 8;

// Whether grants are noted at all is the cloud sync's to say (`CloudSync::NoteGrants`); what follows is of the grant
// being made.
// The grant under way is being applied again, and is noted already.
bool applying = false;
std::string granting_order;

std::string Text() { return App::Game()->GetString(kKey, App::Game()->prefs()); }

std::vector<UnsettledGrant> Read() {
  const std::string text = Text();
  if (text.empty()) return {};
  try {
    return FromJson<std::vector<UnsettledGrant>>(ParseJson(text));
  } catch (const DataError& error) {
    Log::Error("The grants that wait for the cloud check cannot be read: {}", error.what());
    return {};
  }
}

void Write(const std::vector<UnsettledGrant>& grants) {
  App::Game()->SetString(kKey, grants.empty() ? "" : DumpJson(ToJson(grants)), App::Game()->prefs());
}

std::vector<std::string> Held() {
  return Split(App::Game()->GetString(kHeldKey, App::Game()->prefs()), ',', EmptyParts::Drop);
}

bool IsHeld(const std::vector<std::string>& held, const UnsettledGrant& grant) {
  return !grant.id.empty() && std::ranges::count(held, grant.id) > 0;
}

void WriteHeld(std::vector<std::string> held) {
  if (held.size() > kMostHeld) held.erase(held.begin(), held.end() - kMostHeld);
  App::Game()->SetString(kHeldKey, Join(held, ","), App::Game()->prefs(), std::string("/prefs/") + kHeldKey);
}

// The saved game holds these grants from now on.
void Hold(const std::vector<UnsettledGrant>& grants) {
  std::vector<std::string> held = Held();
  const std::size_t before = held.size();
  for (const UnsettledGrant& grant : grants) {
    if (!grant.id.empty() && !IsHeld(held, grant)) held.push_back(grant.id);
  }
  if (held.size() != before) WriteHeld(std::move(held));
}

void Release(const std::vector<UnsettledGrant>& grants) {
  std::vector<std::string> held = Held();
  if (std::erase_if(held, [&](const std::string& id) {
        return std::ranges::any_of(grants, [&](const UnsettledGrant& grant) { return grant.id == id; });
      }) > 0) {
    WriteHeld(std::move(held));
  }
}

// As `Game::ItemAdd`, without the earn event, which went out with the first grant. An amount that would take, which a
// record of another device or an older version may bring, goes to `Game::ItemAdd`, which refuses it.
void GrantAgain(Game& game, const GameItem& item, const std::string& source) {
  if (item.type() == GameItemType::gems && item.quantity > 0) return game.GemsAdd(item.quantity, "");
  if (item.type() == GameItemType::lives && item.quantity > 0) {
    const std::int64_t tickets = std::int64_t{game.Tickets()} + item.quantity;
    return game.SetTickets(static_cast<int>(std::min<std::int64_t>(tickets, std::numeric_limits<int>::max())));
  }
  if (const ItemKind* kind = FindKind(item.type()); kind != nullptr && IsPlainBalance(*kind) && item.quantity > 0) {
    return game.BalanceAdd(item.type(), item.quantity, "");
  }
  game.ItemAdd(item, source);
}

}  // namespace

void UnsettledGrant::Describe(Schema<UnsettledGrant>& schema) {
  schema.Field("items", &UnsettledGrant::items);
  schema.Field("source", &UnsettledGrant::source);
  schema.Field("order", &UnsettledGrant::order);
  schema.Field("user", &UnsettledGrant::user);
  schema.Field("product", &UnsettledGrant::product);
  schema.Field("currency", &UnsettledGrant::currency);
  schema.Field("usd", &UnsettledGrant::usd);
  schema.Field("starter_offer", &UnsettledGrant::starter_offer);
  schema.Field("closet_section", &UnsettledGrant::closet_section);
  schema.Field("closet_item", &UnsettledGrant::closet_item);
  schema.Field("closet_season", &UnsettledGrant::closet_season);
  schema.Field("id", &UnsettledGrant::id);
}

namespace UnsettledGrants {

// Notes that an earlier launch left unacknowledged keep the noting on.
bool IsOpen() {
  const Ref<FirebaseManager> firebase = App::Firebase();
  return (firebase && firebase->NotesGrants()) || Pending();
}

void Note(UnsettledGrant grant) {
  if (applying) return;
  if (grant.order.empty()) grant.order = granting_order;
  if (!grant.order.empty() && grant.user.empty()) grant.user = GrantedOrders::Owner();
  if (grant.id.empty()) grant.id = ToHex(Random::SecureBytes(kIdBytes));
  GrantedOrders::RecordContents(grant);
  EarlyGrants::Note(grant);
  if (IsOpen()) Keep(std::move(grant));
}

void Keep(UnsettledGrant grant) {
  Hold({grant});
  std::vector<UnsettledGrant> grants = Read();
  grants.push_back(std::move(grant));
  Write(grants);
}

void Withdraw(std::string_view order) {
  EarlyGrants::Withdraw(order);
  std::vector<UnsettledGrant> grants = Read();
  std::vector<UnsettledGrant> withdrawn;
  std::erase_if(grants, [&](const UnsettledGrant& grant) {
    if (grant.order != order) return false;
    withdrawn.push_back(grant);
    return true;
  });
  if (withdrawn.empty()) return;
  Release(withdrawn);
  Write(grants);
}

void BeginOrder(std::string order) { granting_order = std::move(order); }

void EndOrder() { granting_order.clear(); }

std::vector<UnsettledGrant> Notes() { return Read(); }

void ApplyAgain(const std::vector<UnsettledGrant>& grants) {
  // Another device's whole upload never carries notes, but a copy written by an older version might.
  Write({});
  // Such a copy was saved after those grants, by this device or by one that the store told of the same order. Judged
  // before any is applied, as each of an order's grants lists it.
  std::vector<std::string> listed;
  for (const UnsettledGrant& grant : grants) {
    if (!grant.order.empty() && GrantedOrders::Lists(grant.order)) listed.push_back(grant.order);
  }
  // Such a copy descends from a save that this device sent with the grant, and whose answer was lost.
  const std::vector<std::string> held = Held();
  for (const UnsettledGrant& grant : grants) {
    if (!grant.order.empty() && std::ranges::count(listed, grant.order) > 0) {
      Log::Info("--- The cloud's save holds the order already: {}", DumpJson(ToJson(grant)));
      continue;
    }
    if (IsHeld(held, grant)) {
      Log::Info("--- The cloud's save holds the grant already: {}", DumpJson(ToJson(grant)));
      continue;
    }
    Log::Info("--- Granted again over the cloud's save: {}", DumpJson(ToJson(grant)));
    Apply(grant);
  }
  // Until the cloud holds this save, the game may ask again, and the cloud's copy lacks them as this one did.
  Hold(grants);
  Write(grants);
}

void Apply(const UnsettledGrant& grant) {
  Game& game = *App::Game();
  const bool was_applying = std::exchange(applying, true);
  for (const GameItem& item : grant.items) GrantAgain(game, item, grant.source);
  if (!grant.order.empty()) {
    GrantedOrders::Remember(grant.order);
    GrantedOrders::RecordContents(grant);
  }
  if (!grant.product.empty()) GrantedOrders::RecordPurchaseFacts(grant.product, grant.currency, grant.usd);
  if (grant.starter_offer) game.SetStarterOfferPurchased(true);
  if (const auto section = ParseClosetSection(grant.closet_section); section && !grant.closet_item.empty()) {
    game.ClosetItem_Unlock(*section, grant.closet_item, grant.closet_season);
  }
  applying = was_applying;
}

bool Pending() { return !Text().empty(); }

void Strip(Json& tree) {
  if (const auto prefs = tree.find("prefs"); prefs != tree.end() && prefs->is_object()) prefs->erase(kKey);
}

Json Noted() { return ToJson(Read()); }

void Acknowledge(const Json& landed) {
  if (!landed.is_array() || landed.empty()) return;
  std::vector<UnsettledGrant> grants = Read();
  std::vector<Json> arrived(landed.begin(), landed.end());
  std::vector<UnsettledGrant> settled;
  std::erase_if(grants, [&](const UnsettledGrant& grant) {
    const auto found = std::ranges::find(arrived, ToJson(grant));
    if (found == arrived.end()) return false;
    arrived.erase(found);
    settled.push_back(grant);
    return true;
  });
  if (settled.empty()) return;
  Write(grants);
  // Now: notes left on the disk would grant again over a later cloud save that descends from this one. The notes never
  // go to the cloud, so the save stays the one that the cloud holds. Their ids stay listed: no note of this device
  // grants them again, and the list keeps only its last few.
  App::Game()->SaveKeepingIdentity();
}

Json Noted(const Json& tree) {
  const std::optional<std::string> text = AsText(Member(Member(tree, "prefs"), kKey));
  if (!text || text->empty()) return Json::array();
  try {
    return ToJson(FromJson<std::vector<UnsettledGrant>>(ParseJson(*text)));
  } catch (const DataError&) {
    return Json::array();
  }
}

}  // namespace UnsettledGrants
}  // namespace tidemates

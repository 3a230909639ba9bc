/*
 * Plays a platform store on top of a saved table of unfinished orders. A purchase takes its
 * outcome from the set decision or the sheet; PlaceOrder saves a sale, CR_Settle waits until it is
 * paid, and Report hands it to the listener. The answer Complete to a paid order takes it out of
 * the table. Initialize supplies the listener and the products, and sends orders left by earlier
 * launches through the same CR_Settle, so the game calls it before it sells anything.
 */
#include "services/store/stand_in_store.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/digest.h"
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "services/operation.h"
#include "services/store/test_prices.h"

namespace tidemates::services {
namespace {

// The outcomes with a capital are the failure reasons of the same names.
const Decision kCore("store.core", {"succeed", "fail"});
// All but "succeed" must be spelled as in StoreInitFailure: CR_Initialize parses the outcome, and
// a name that does not parse counts as a successful start.
const Decision kStart("store.start", {"succeed", "PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"});
const Decision kFetch("store.fetch", {"succeed", "fail"});
// "lost": the store takes the game's answer that completes an order, but its finish is lost on the way, as to a
// platform that never heard it: the order stays unfinished and is reported again at the next launch, also after a
// reinstall.
const Decision kFinish("store.finish", {"succeed", "lost"});
// "ask" comes first and is thus the default, which brings up the sheet.
const Decision kPurchase("store.purchase", {"ask", "buy", "cancel", "defer", "interrupt", "PurchasingUnavailable",
                                            "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
                                            "PaymentDeclined", "DuplicateTransaction", "Unknown"});

// The state's object of unfinished orders, by product id.
constexpr const char* kOrders = "orders";
// The install's random part of each order id: enough that no two installs of one player meet. It is the install's
// identity too, which the store's own state, never the game's files, holds.
constexpr const char* kInstall = "install";
// Six bytes become 12 hex digits in the order id.
constexpr std::size_t kInstallBytes = 6;
// The number of the newest order. It stays when orders are finished, so numbers keep rising.
constexpr const char* kLastOrder = "last_order";

std::string OrderId(std::string_view install, std::int64_t number) {
  // Order 42 ends in "-000042"; numbers above 999999 simply grow longer.
  return fmt::format("TEST-{}-{:06}", install, number);
}

Sheet PurchaseSheet(const Product& product) {
  // The second text of each choice must be an outcome that CR_Purchase handles. Cancel stands last
  // because the back key takes the last choice.
  return {.title = "Confirm purchase",
          .body = fmt::format("{}\n<size=56><b>{}</b></size>\nThis is a test store. Nothing is charged.", product.title,
                              product.price_text),
          .choices = {{"Buy", "buy"}, {"Pay later", "defer"}, {"Cancel", "cancel"}}};
}

}  // namespace

StandInStore::StandInStore() : StandIn("store") {
  // Later code indexes, searches and erases in this table without checking its type, so it must be
  // an object from the start.
  if (!state_[kOrders].is_object()) state_[kOrders] = Json::object();
}

Future<Status> StandInStore::InitializeCore(const std::string& environment) {
  Note("initialize_core", {{"environment", environment}});
  if (OutcomeOf(kCore) == "succeed") return Later(this, Success());
  return Later(this, Status(ServiceError(ErrorCode::Unavailable, "The gaming services are unavailable")));
}

void StandInStore::Initialize(std::vector<std::string> product_ids, Ref<StoreListener> listener) {
  Note("initialize", {{"products", product_ids}});
  listener_ = std::move(listener);
  StartRoutine(this, CR_Initialize(std::move(product_ids)));
}

Future<Status> StandInStore::FetchAdditionalProducts(std::vector<std::string> product_ids) {
  Note("fetch_products", {{"products", product_ids}});
  return StartOperation(this, CR_FetchProducts(std::move(product_ids)));
}

void StandInStore::InitiatePurchase(const std::string& product_id) {
  Note("purchase", {{"product", product_id}});
  StartRoutine(this, CR_Purchase(product_id));
}

Routine StandInStore::CR_Initialize(std::vector<std::string> product_ids) {
  co_await NextFrame();
  std::optional<StoreInitFailure> failure = ParseEnum<StoreInitFailure>(OutcomeOf(kStart));
  // An empty product list fails the start even when the decision says "succeed".
  if (!failure && product_ids.empty()) failure = StoreInitFailure::NoProductsAvailable;
  if (failure) {
    if (listener_) listener_->OnInitializeFailed(*failure, "The test store did not start");
    co_return;
  }
  // Added before OnInitialized, so the listener can already read the products there.
  AddProducts(product_ids);
  if (listener_) Guarded("the store's listener", [this] { listener_->OnInitialized(); });

  // A copy, because Report erases finished orders from the table in state_ while this loop may
  // still be walking it.
  const Json unfinished = state_[kOrders];
  for (const auto& [product_id, order] : unfinished.items()) {
    // An order without a payment time gets 0, the epoch, and so counts as paid.
    const std::chrono::milliseconds paid_at(AsInteger(Member(order, "paid_at")).value_or(0));
    StartRoutine(this, CR_Settle({product_id, AsText(Member(order, "transaction")).value_or(""), TimePoint(paid_at)},
                                 /*report_deferral=*/true));
  }
}

Task<> StandInStore::CR_FetchProducts(std::vector<std::string> product_ids) {
  co_await NextFrame();
  if (OutcomeOf(kFetch) == "fail") throw ServiceError(ErrorCode::Unavailable, "NoProductsAvailable");
  AddProducts(product_ids);
}

Routine StandInStore::CR_Purchase(std::string product_id) {
  co_await NextFrame();
  const std::optional<Product> product = Find(product_id);
  if (!product) co_return Fail({.id = product_id, .available = false}, PurchaseFailure::ProductUnavailable);
  // Orders are stored by product id, so a second order for the same product would overwrite the
  // first. A deferred order blocks its product too, until it is paid and completed. The flag keeps
  // a second purchase out while a first one is still being decided.
  if (purchasing_ || state_[kOrders].contains(product_id)) {
    co_return Fail(*product, PurchaseFailure::ExistingPurchasePending);
  }

  purchasing_ = true;
  const std::string outcome = co_await Decide(kPurchase, PurchaseSheet(*product));
  purchasing_ = false;
  if (outcome == "cancel") co_return Fail(*product, PurchaseFailure::UserCancelled);
  // Outcomes named after a failure reason end here. "buy", "defer" and "interrupt" match no reason
  // and go on to the order; "cancel" matches none either, hence its own line above.
  if (const auto reason = ParseEnum<PurchaseFailure>(outcome)) co_return Fail(*product, *reason);

  const bool deferred = outcome == "defer";
  // A purchase put off at 12:00:00 is paid at 12:02:00. Any other is paid now, so the wait in
  // CR_Settle is over at once.
  const std::optional<Order> order = PlaceOrder(product_id, DeviceClock().Now() + (deferred ? kDeferral : 0s));
  // The order could not be saved, so the purchase fails rather than report a sale that a restart
  // would forget.
  if (!order) co_return Fail(*product, PurchaseFailure::Unknown);
  // Paid, but the game is not told in this run, as if it had died on the store's screen.
  if (outcome == "interrupt") co_return;
  if (deferred && listener_) Guarded("the store's listener", [&] { listener_->OnDeferredPurchase(*product); });
  // The listener has just heard of the deferral through OnDeferredPurchase, so no unpaid report is
  // asked for.
  co_await CR_Settle(*order, /*report_deferral=*/false);
}

Routine StandInStore::CR_Settle(Order order, bool report_deferral) {
  const auto paid = [&order] { return DeviceClock().Now() >= order.paid_at; };
  // An order from an earlier launch may name a product not yet in this run's list. It waits until
  // a fetch adds it, and Report relies on that when it looks the product up.
  co_await WaitUntil([&] { return Find(order.product_id).has_value(); });
  // After a relaunch an unpaid order is reported twice: now as deferred, and again once it is
  // paid.
  if (report_deferral && !paid()) Report(order);
  co_await WaitUntil(paid);
  Report(order);
}

void StandInStore::AddProducts(const std::vector<std::string>& product_ids) {
  for (const std::string& id : product_ids) {
    // A product already listed is left alone, which avoids duplicates and keeps its receipt flag.
    if (!Find(id)) products_.push_back(PricedProduct(id, desk_->Region()));
  }
}

std::optional<Product> StandInStore::Find(const std::string& product_id) const {
  const auto found = std::ranges::find(products_, product_id, &Product::id);
  // Gives a copy, so changes to it do not reach the list; Report searches the list itself for that
  // reason.
  return found == products_.end() ? std::nullopt : std::optional(*found);
}

std::string StandInStore::InstallId() {
  if (Member(state_, kInstall).is_string()) return state_[kInstall].get<std::string>();
  state_[kInstall] = ToHex(Random::SecureBytes(kInstallBytes));
  if (SaveState()) return state_[kInstall].get<std::string>();
  // An id that could not be saved is dropped again, since the next launch would not know it. The
  // caller gets an empty text, and PlaceOrder then sells nothing.
  state_.erase(kInstall);
  return {};
}

bool StandInStore::Finished(std::string_view transaction_id) const {
  const std::optional<std::string> install = AsText(Member(state_, kInstall));
  const std::int64_t last = AsInteger(Member(state_, kLastOrder)).value_or(0);
  if (!install) return false;
  const std::string prefix = fmt::format("TEST-{}-", *install);
  if (!transaction_id.starts_with(prefix)) return false;
  const std::optional<std::int64_t> number = ParseInt64(transaction_id.substr(prefix.size()));
  // With 7 as the last number, an id ending in "-000008" was never sold. One ending in "-000005"
  // was, and counts as finished if the table no longer holds it.
  if (!number || *number < 1 || *number > last) return false;
  return std::ranges::none_of(Member(state_, kOrders).items(), [&](const auto& order) {
    return AsText(Member(order.value(), "transaction")) == transaction_id;
  });
}

// As a real store's, an order id never repeats: the install's own random part keeps two devices, or a reinstall, from
// numbering the same orders.
std::optional<StandInStore::Order> StandInStore::PlaceOrder(const std::string& product_id, TimePoint paid_at) {
  const std::int64_t number = AsInteger(Member(state_, kLastOrder)).value_or(0) + 1;
  // Made with the first order at the latest, and saved with it.
  const std::string install = InstallId();
  if (install.empty()) return std::nullopt;
  Order order{product_id, OrderId(install, number), paid_at};
  state_[kLastOrder] = number;
  state_[kOrders][product_id] = {{"transaction", order.transaction_id}, {"paid_at", EpochMilliseconds(paid_at)}};
  if (SaveState()) return order;
  // Takes the order back so that the product can be bought again. The number stays used, and the
  // next order gets a higher one.
  state_[kOrders].erase(product_id);
  return std::nullopt;
}

void StandInStore::Report(const Order& order) {
  // Without a listener the order stays in the table for a later launch.
  if (!listener_) return;
  const bool deferred = DeviceClock().Now() < order.paid_at;
  Product& product = *std::ranges::find(products_, order.product_id, &Product::id);
  // Set before the purchase copies the product, so the listener sees it there.
  product.has_receipt = true;
  const Purchase purchase{product, order.transaction_id, {order.transaction_id, order.paid_at}, deferred};
  const Json details = {{"product", order.product_id}, {"transaction", order.transaction_id}, {"deferred", deferred}};
  Note("reported", details);
  // The listener is called in either case, but its answer to an unpaid order finishes nothing.
  // After Pending the order stays saved, and the next launch reports it again.
  if (listener_->ProcessPurchase(purchase) == PurchaseHandling::Pending || deferred) return;
  if (OutcomeOf(kFinish) == "lost") {
    Note("finish_lost", details);
    // The order stays in the table, so buying the product again in this run fails with
    // ExistingPurchasePending.
    return;
  }
  state_[kOrders].erase(order.product_id);
  const bool saved = SaveState();
  Note("completed", details);
  // The listener hears of the finish only when the removal is on disk; otherwise the file still
  // holds the order and the next launch reports it. The listener is tested again because the call
  // to ProcessPurchase may have ended its life.
  if (saved && listener_) Guarded("the store's listener", [&] { listener_->OnPurchaseFinished(purchase); });
}

void StandInStore::Fail(const Product& product, PurchaseFailure reason) {
  Note("failed", {{"product", product.id}, {"reason", EnumName(reason)}});
  if (listener_) listener_->OnPurchaseFailed(product, reason);
}

}  // namespace tidemates::services

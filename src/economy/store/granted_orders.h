// The store's latest orders whose contents the saved game holds. The store reports an order until it has been told to
// finish it, so also after a kill that came between the grant's save and that answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/store/store.h"

namespace tidemates::GrantedOrders {

bool Has(const services::Purchase& purchase);
// `App::OnBuyIAP`, with the order noted in the same save as its contents.
bool Grant(const services::Purchase& purchase);
// Whether the order's grant is on disk: in the saved game, or among the grants that wait for it to be written.
bool Kept(const services::Purchase& purchase);
// Notes an order by its name, as `Grant` does.
void Remember(const std::string& order);
// The orders that the saved game holds, by their names, oldest first.
std::vector<std::string> Names();

// The purchase statistics of one more purchase; `usd` is the entry's price in dollars, as text.
void RecordPurchaseFacts(std::string_view product_id, std::string_view currency, std::string_view usd);

}  // namespace tidemates::GrantedOrders

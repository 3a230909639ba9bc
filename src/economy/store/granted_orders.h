// The store's latest orders whose contents the saved game holds. The store reports an order until it has been told to
// finish it, so also after a kill that came between the grant's save and that answer.
#pragma once

#include "services/store/store.h"

namespace tidemates::GrantedOrders {

bool Has(const services::Purchase& purchase);
// `App::OnBuyIAP`, with the order noted in the same save as its contents.
bool Grant(const services::Purchase& purchase);

}  // namespace tidemates::GrantedOrders

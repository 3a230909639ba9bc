// What the test store asks for a product.
#pragma once

#include <string>
#include <string_view>

#include "services/store/store.h"

namespace tidemates::services {

// The product with its price in the currency of `region` ("DE"); in US dollars for a region that is not known.
Product PricedProduct(const std::string& id, std::string_view region);

}  // namespace tidemates::services

/*
 * Prices a product for the test store from two fixed tables, one of dollar prices by product id
 * and one of currencies by region. The id picks a listing and the region a currency. The dollar
 * price is then converted, rounded the way a store would, and returned both as a number and as
 * display text.
 */
#include "services/store/test_prices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/strings.h"

namespace tidemates::services {
namespace {

// Order matters: "gems3_sale" stands before "gems3", since an id with the longer part contains the
// shorter one too.
struct Listing {
  std::string_view id_part;
  std::string_view title;
  double dollars;
};

// A product takes the first whose `id_part` its id contains.
constexpr Listing kListings[] = {
    {"gems3_sale", "Bag of gems", 6.99},
    {"gems1", "Handful of gems", 1.99},
    {"gems2", "Pouch of gems", 4.99},
    {"gems3", "Bag of gems", 9.99},
    {"gems4", "Chest of gems", 19.99},
    {"gems5", "Vault of gems", 49.99},
    {"tickets1", "A few tickets", 1.99},
    {"tickets2", "A stack of tickets", 4.99},
    {"offer_starter", "Starter offer", 2.99},
    {"offer_special", "Special offer", 7.99},
    {"", "Tidemates item", 0.99},
};

struct Currency {
  std::string_view regions;
  std::string_view code;
  double per_dollar;
  std::string_view pattern;  // Of the whole units and the hundredths.
  bool has_hundredths = true;
};

constexpr Currency kCurrencies[] = {
    {"US", "USD", 1, "${}.{:02}"},
    {"GB", "GBP", 0.8, "£{}.{:02}"},
    {"AT BE DE ES FI FR GR IE IT NL PT", "EUR", 1.1, "{},{:02} €"},
    {"JP", "JPY", 150, "¥{}", false},
};

}  // namespace

Product PricedProduct(const std::string& id, std::string_view region) {
  // The result is dereferenced without a test for the end, so the table has to hold a match for
  // whatever id comes in.
  const Listing& listing = *std::ranges::find_if(kListings, [&](const Listing& l) { return Contains(id, l.id_part); });
  // The search runs the other way round here: the row's list of regions has to contain the region
  // asked for.
  const auto local = std::ranges::find_if(kCurrencies, [&](const Currency& c) { return Contains(c.regions, region); });
  const Currency& currency = local == std::end(kCurrencies) ? kCurrencies[0] : *local;

  // Stores round to a price that ends in .99, or to tens.
  const double exact = listing.dollars * currency.per_dollar;
  // In dollars 6.99 rounds to 7, and 700 - 1 gives 699 hundredths. In yen 4.99 * 150 is 748.5,
  // which rounds to 75 tens, so 75000 hundredths or ¥750.
  const long hundredths = currency.has_hundredths ? std::lround(exact) * 100 - 1 : std::lround(exact / 10) * 1000;
  return {.id = id,
          .title = std::string(listing.title),
          .price_text = fmt::format(fmt::runtime(currency.pattern), hundredths / 100, hundredths % 100),
          .price = static_cast<double>(hundredths) / 100,
          .currency = std::string(currency.code)};
}

}  // namespace tidemates::services

#include "services/store/test_prices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/strings.h"

namespace tidemates::services {
namespace {

// US dollars, by the first of these that the product's id contains.
constexpr std::pair<std::string_view, double> kListPrices[] = {
    {"gems1", 1.99},    {"gems2", 4.99},    {"gems3", 9.99},         {"gems4", 19.99},        {"gems5", 49.99},
    {"tickets1", 1.99}, {"tickets2", 4.99}, {"offer_starter", 2.99}, {"offer_special", 7.99},
};
constexpr double kOtherPrice = 0.99;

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
  const auto listed = std::ranges::find_if(kListPrices, [&](const auto& entry) { return Contains(id, entry.first); });
  const double dollars = listed == std::end(kListPrices) ? kOtherPrice : listed->second;
  const auto local = std::ranges::find_if(kCurrencies, [&](const Currency& c) { return Contains(c.regions, region); });
  const Currency& currency = local == std::end(kCurrencies) ? kCurrencies[0] : *local;

  // Stores round to a price that ends in .99, or to tens.
  const double exact = dollars * currency.per_dollar;
  const long hundredths = currency.has_hundredths ? std::lround(exact) * 100 - 1 : std::lround(exact / 10) * 1000;
  return {.id = id,
          .price_text = fmt::format(fmt::runtime(currency.pattern), hundredths / 100, hundredths % 100),
          .price = static_cast<double>(hundredths) / 100,
          .currency = std::string(currency.code)};
}

}  // namespace tidemates::services

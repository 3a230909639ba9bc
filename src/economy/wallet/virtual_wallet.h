// Balances in named currencies, apart from the game's own gems and tickets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/util/serializable_dictionary.h"
#include "engine/base/ordered_map.h"
#include "engine/base/schema.h"

namespace tidemates {
namespace Currency {

class CurrencyLookupTable : public SerializableDictionary<std::string, std::int64_t> {};

// {"GEMS": 0, "TOKENS": 1}; anything but an object is a `DataError`.
struct CurrencyLookupTableConverter : SerializableDictionaryConverter<std::string, std::int64_t> {
  static void Read(const Json& json, CurrencyLookupTable& table, const ReadContext& context);
};

// The lenient wallet: whatever names a missing currency creates it at 0. It has no table until its first operation.
class VirtualWallet {
 public:
  static void Describe(Schema<VirtualWallet>& schema);

  // The same balances, in a wallet that is sure to have a table.
  VirtualWallet Copy() const;

  std::vector<std::string> CurrencyNames() const;
  const std::optional<CurrencyLookupTable>& VirtualCurrencies() const { return virtualCurrencies_; }
  void SetVirtualCurrencies(std::optional<CurrencyLookupTable> table) { virtualCurrencies_ = std::move(table); }

  void Clear() { Table().Clear(); }
  void InitializeCurrency(const std::string& currency_name, std::int64_t initial_balance);
  std::int64_t GetBalance(const std::string& currency_name);
  void Add(const std::string& currency_name, std::int64_t amount);
  // An amount of 0 or less takes nothing. Throws `std::invalid_argument` when the balance is short.
  void Subtract(const std::string& currency_name, std::int64_t amount);
  // Appends the entries whose value is a whole number, even under a name that is already there.
  void ImportDictionary(const OrderedMap<std::string, std::string>& dictionary);

  // In any order. A wallet without a table equals none.
  bool Equals(const VirtualWallet& other) const;
  std::int32_t GetHashCode() const { return virtualCurrencies_ ? virtualCurrencies_->GetHashCode() : 0; }

 private:
  CurrencyLookupTable& Table() { return virtualCurrencies_ ? *virtualCurrencies_ : virtualCurrencies_.emplace(); }

  std::optional<CurrencyLookupTable> virtualCurrencies_;
};

}  // namespace Currency

template <>
struct Codec<Currency::CurrencyLookupTable> : Currency::CurrencyLookupTableConverter {};

}  // namespace tidemates

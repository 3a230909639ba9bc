/*
 * Keeps named whole-number balances in one table that may be absent. Changes made by `Add` and
 * `Subtract` read through `GetBalance` and store through `InitializeCurrency`.
 */
#include "economy/wallet/virtual_wallet.h"

#include "engine/base/strings.h"

namespace tidemates::Currency {

void CurrencyLookupTableConverter::Read(const Json& json, CurrencyLookupTable& table, const ReadContext& context) {
  // Anything but an object, a JSON null included, is refused before the table is read.
  if (!json.is_object()) throw DataError(fmt::format("Unexpected token type: {}", json.type_name()));
  SerializableDictionaryConverter::Read(json, table, context);
}

void VirtualWallet::Describe(Schema<VirtualWallet>& schema) {
  schema.Field("currencies", &VirtualWallet::virtualCurrencies_);
}

VirtualWallet VirtualWallet::Copy() const {
  VirtualWallet copy = *this;
  copy.Table();
  return copy;
}

std::vector<std::string> VirtualWallet::CurrencyNames() const {
  return virtualCurrencies_ ? virtualCurrencies_->Keys() : std::vector<std::string>();
}

// An existing balance is overwritten, not added to.
void VirtualWallet::InitializeCurrency(const std::string& currency_name, std::int64_t initial_balance) {
  Table().Set(currency_name, initial_balance);
}

// Asking for an unknown currency registers it with 0, so it then appears in `CurrencyNames`. That
// is why this method is not const.
std::int64_t VirtualWallet::GetBalance(const std::string& currency_name) {
  if (!Table().ContainsKey(currency_name)) Table().Add(currency_name, 0);
  return Table()[currency_name];
}

void VirtualWallet::Add(const std::string& currency_name, std::int64_t amount) {
  InitializeCurrency(currency_name, GetBalance(currency_name) + amount);
}

void VirtualWallet::Subtract(const std::string& currency_name, std::int64_t amount) {
  // This must be read before `GetBalance`, which would add the name and make every currency look
  // known.
  const bool known = Table().ContainsKey(currency_name);
  const std::int64_t balance = GetBalance(currency_name);
  if (!known || amount <= 0) return;
  // The whole balance may be spent: 5 from 5 leaves 0, while 6 from 5 throws and leaves the 5 in
  // place.
  if (balance < amount) throw std::invalid_argument("Insufficient balance.");
  InitializeCurrency(currency_name, balance - amount);
}

void VirtualWallet::ImportDictionary(const OrderedMap<std::string, std::string>& dictionary) {
  CurrencyLookupTable& table = Table();
  for (const auto& [name, text] : dictionary) {
    // A text that is not a number is skipped, and the remaining entries are still imported.
    if (const std::optional<std::int64_t> balance = ParseInt64(text)) table.Add(name, *balance);
  }
}

// A wallet without a table equals no other, not even one that also lacks a table.
bool VirtualWallet::Equals(const VirtualWallet& other) const {
  return virtualCurrencies_ && other.virtualCurrencies_ && virtualCurrencies_->Equals(*other.virtualCurrencies_);
}

}  // namespace tidemates::Currency

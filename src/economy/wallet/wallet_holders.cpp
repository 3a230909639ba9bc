/*
 * Keeps wallets in memory and moves them to and from JSON files. `VirtualWalletData` is one table
 * of balances that checks each change itself and has a file named after it; the service hands out
 * shared lenient wallets by name and writes them all to one file. Both loads fill a local value
 * first and move it into the member last, so a file that fails to parse leaves the balances as
 * they were. Nothing here saves on its own.
 */
#include "economy/wallet/wallet_holders.h"

#include "core/app/app.h"

namespace tidemates::Currency {
namespace {

// How a table lies in "wallets.json".
template <class Value>
struct ParallelLists {
  static void Describe(Schema<ParallelLists>& schema) {
    schema.Field("keys", &ParallelLists::keys);
    schema.Field("values", &ParallelLists::values);
  }

  // Loads index `values` by positions in `keys`, so the sizes must agree first. With 2 keys and 1
  // value, `values[1]` would be read past the end.
  std::size_t CheckedSize() const {
    if (keys.size() != values.size()) throw DataError("The keys and the values differ in number");
    return keys.size();
  }

  std::vector<std::string> keys;
  std::vector<Value> values;
};

// One entry of the service's file, which for a wallet "main" with 5 GEMS holds {"keys": ["main"],
// "values": [{"_virtualCurrencies": {"keys": ["GEMS"], "values": [5]}}]}.
struct StoredWallet {
  static void Describe(Schema<StoredWallet>& schema) { schema.Field("_virtualCurrencies", &StoredWallet::balances); }

  ParallelLists<std::int64_t> balances;
};

bool SaveCache(const Path& path, const Json& content) {
  if (!WriteFile(path, DumpJson(content))) return false;
  if (Constants::VERBOSE()) Log::Info("Saved Wallet Cache to `{}`", path.string());
  return true;
}

template <class Record>
std::optional<Record> LoadCache(const Path& path) {
  const std::optional<std::string> text = ReadFile(path);
  // Both loads take an empty result as nothing to do and keep what is in memory.
  if (!text) return std::nullopt;
  auto record = FromJson<Record>(ParseJson(*text));
  if (Constants::VERBOSE()) Log::Info("Loaded Wallet Cache from `{}`", path.string());
  return record;
}

}  // namespace

REGISTER_COMPONENT(VirtualWalletService);

void VirtualWalletData::Describe(Schema<VirtualWalletData>& schema) {
  schema.Field("currencies", &VirtualWalletData::currencies_);
}

void VirtualWalletData::InitializeCurrency(const std::string& currency_name, std::int64_t initial_balance) {
  if (currencies_.ContainsKey(currency_name)) throw std::invalid_argument("Currency already exists.");
  currencies_.Add(currency_name, initial_balance);
}

std::int64_t VirtualWalletData::GetBalance(const std::string& currency_name) const {
  if (!currencies_.ContainsKey(currency_name)) throw std::invalid_argument("Currency not found.");
  return currencies_[currency_name];
}

// `Add` and `Subtract` call this before they touch a balance. Even an amount of 0 is refused,
// unlike in the lenient wallet's `Subtract`.
void VirtualWalletData::CheckChange(const std::string& currency_name, std::int64_t amount) const {
  if (!currencies_.ContainsKey(currency_name) || amount <= 0)
    throw std::invalid_argument("Invalid currency or amount.");
}

void VirtualWalletData::Add(const std::string& currency_name, std::int64_t amount) {
  CheckChange(currency_name, amount);
  currencies_.Set(currency_name, currencies_[currency_name] + amount);
}

void VirtualWalletData::Subtract(const std::string& currency_name, std::int64_t amount) {
  CheckChange(currency_name, amount);
  // Taking exactly the balance is allowed: 5 less 5 leaves 0, and the currency stays in the table.
  if (currencies_[currency_name] < amount) throw std::invalid_argument("Insufficient balance.");
  currencies_.Set(currency_name, currencies_[currency_name] - amount);
}

Path VirtualWalletData::CacheFilePathAbs() const { return App::GetPersistentPath("wallet-" + name_ + ".json"); }

bool VirtualWalletData::SaveWalletsToCache() const { return SaveCache(CacheFilePathAbs(), ToJson(*this)); }

void VirtualWalletData::LoadWalletsFromCache() {
  // Only the balances are taken: the record just read carries the default name, while `name_`
  // decides which file belongs to this wallet.
  if (auto stored = LoadCache<VirtualWalletData>(CacheFilePathAbs())) currencies_ = std::move(stored->currencies_);
}

void VirtualWalletService::CreateWallet(const std::string& wallet_name) {
  if (wallets_.ContainsKey(wallet_name)) throw std::invalid_argument("Wallet already exists.");
  wallets_.Add(wallet_name, std::make_shared<VirtualWallet>(VirtualWallet().Copy()));
}

std::shared_ptr<VirtualWallet> VirtualWalletService::GetWallet(const std::string& wallet_name) const {
  if (!wallets_.ContainsKey(wallet_name)) throw std::invalid_argument("Wallet not found.");
  return wallets_[wallet_name];
}

void VirtualWalletService::DestroyWallet(const std::string& wallet_name) {
  if (!wallets_.Remove(wallet_name)) throw std::invalid_argument("Wallet not found.");
}

Path VirtualWalletService::CacheFilePathAbs() { return App::GetPersistentPath("wallets.json"); }

bool VirtualWalletService::SaveWalletsToCache() const {
  ParallelLists<StoredWallet> stored{.keys = wallets_.Keys()};
  for (const auto& wallet : wallets_.Values()) {
    // A wallet without a table is stored as two empty lists and comes back from a load with an
    // empty table.
    const CurrencyLookupTable table = wallet->VirtualCurrencies().value_or(CurrencyLookupTable());
    stored.values.push_back({{table.Keys(), table.Values()}});
  }
  return SaveCache(CacheFilePathAbs(), ToJson(stored));
}

void VirtualWalletService::LoadWalletsFromCache() {
  const auto stored = LoadCache<ParallelLists<StoredWallet>>(CacheFilePathAbs());
  if (!stored) return;
  WalletLookupTable wallets;
  for (std::size_t i = 0; i < stored->CheckedSize(); ++i) {
    const ParallelLists<std::int64_t>& balances = stored->values[i].balances;
    const auto wallet = std::make_shared<VirtualWallet>();
    wallet->Clear();
    for (std::size_t j = 0; j < balances.CheckedSize(); ++j) {
      wallet->InitializeCurrency(balances.keys[j], balances.values[j]);
    }
    wallets.Add(stored->keys[i], wallet);
  }
  // Wallets handed out by `GetWallet` before this live on with their holders but no longer belong
  // to the service, so later changes to them are not saved.
  wallets_ = std::move(wallets);
}

}  // namespace tidemates::Currency

// The strict holders, which keep their balances in a file. Misuse throws `std::invalid_argument` and a malformed file
// `DataError`; neither changes anything.
#pragma once

#include <memory>

#include "economy/wallet/virtual_wallet.h"
#include "engine/base/files.h"
#include "engine/scene/component.h"

namespace tidemates::Currency {

class VirtualWalletData {
 public:
  static void Describe(Schema<VirtualWalletData>& schema);

  explicit VirtualWalletData(std::string name = "Virtual Wallet") : name_(std::move(name)) {}

  const std::vector<std::string>& CurrencyNames() const { return currencies_.Keys(); }
  void InitializeCurrency(const std::string& currency_name, std::int64_t initial_balance);
  std::int64_t GetBalance(const std::string& currency_name) const;
  void Add(const std::string& currency_name, std::int64_t amount);
  void Subtract(const std::string& currency_name, std::int64_t amount);

  Path CacheFilePathAbs() const;
  bool SaveWalletsToCache() const;
  void LoadWalletsFromCache();

 private:
  void CheckChange(const std::string& currency_name, std::int64_t amount) const;

  std::string name_;
  CurrencyLookupTable currencies_;
};

using WalletLookupTable = SerializableDictionary<std::string, std::shared_ptr<VirtualWallet>>;

class VirtualWalletService : public Component {
 public:
  void CreateWallet(const std::string& wallet_name);
  // Shared with the service, so that changes to it are saved.
  std::shared_ptr<VirtualWallet> GetWallet(const std::string& wallet_name) const;
  void DestroyWallet(const std::string& wallet_name);
  void ClearWallets() { wallets_.Clear(); }

  static Path CacheFilePathAbs();
  bool SaveWalletsToCache() const;
  void LoadWalletsFromCache();

 private:
  WalletLookupTable wallets_;
};

}  // namespace tidemates::Currency

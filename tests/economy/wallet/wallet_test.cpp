/*
 * Exercises currency balances at three levels: a bare wallet, data that saves itself to a cache,
 * and a service that keeps wallets by name. The last two tests change balances in memory, save
 * them, then load to see what the cache held. A change that was not saved is undone by the next
 * load.
 */
#include "economy/wallet/wallet_holders.h"
#include "support/screen_fixture.h"

namespace tidemates::Currency {
namespace {

TEST(VirtualWallet, NeverLosesABalanceToAnEmptyOrRefusedChange) {
  VirtualWallet wallet;
  wallet.Add("TOKENS", 8);
  wallet.Add("TOKENS", 0);
  wallet.Subtract("TOKENS", -1);
  EXPECT_THROW(wallet.Subtract("TOKENS", 10), std::invalid_argument);
  // Taking from a currency that the wallet does not hold neither throws nor goes below zero but
  // leaves an entry of 0, whereas taking 10 from 8 TOKENS throws.
  wallet.Subtract("GEMS", 3);
  wallet.Subtract("TOKENS", 1);
  // KEYS is dropped because its text is no number.
  wallet.ImportDictionary({{"EPISODES", "4"}, {"KEYS", "many"}});
  EXPECT_EQ(DumpJson(ToJson(wallet)), R"({"currencies":{"GEMS":0,"TOKENS":7,"EPISODES":4}})");
}

TEST(VirtualWallet, ReadsOnlyObjectsAndComparesInAnyOrder) {
  const auto read = [](const std::string& table) {
    return FromJson<VirtualWallet>(ParseJson(R"({"currencies":)" + table + "}"));
  };
  EXPECT_TRUE(read(R"({"A":3,"B":1})").Equals(read(R"({"B":1,"A":3})")));
  EXPECT_FALSE(read(R"({"A":3})").Equals(read(R"({"A":3,"B":0})")));
  EXPECT_FALSE(read("null").Equals(read("{}")));
  EXPECT_THROW(read("[]"), DataError);
}

using WalletHolderTest = ScreenTest;

TEST_F(WalletHolderTest, TheDataRefusesMisuseAndKeepsItsBalances) {
  VirtualWalletData data;
  EXPECT_THROW(data.Add("GEMS", 1), std::invalid_argument);
  data.InitializeCurrency("GEMS", 5);
  EXPECT_THROW(data.InitializeCurrency("GEMS", 1), std::invalid_argument);
  EXPECT_THROW(data.Subtract("GEMS", 6), std::invalid_argument);
  data.Subtract("GEMS", 2);
  ASSERT_TRUE(data.SaveWalletsToCache());

  VirtualWalletData loaded;
  loaded.LoadWalletsFromCache();
  EXPECT_EQ(loaded.GetBalance("GEMS"), 3);
}

TEST_F(WalletHolderTest, TheServiceSavesChangesMadeThroughAWallet) {
  const auto service = Stage()->AddComponent<VirtualWalletService>();
  service->CreateWallet("main");
  service->GetWallet("main")->Add("GEMS", 2);
  ASSERT_TRUE(service->SaveWalletsToCache());
  EXPECT_EQ(ReadFile(service->CacheFilePathAbs()),
            R"({"keys":["main"],"values":[{"_virtualCurrencies":{"keys":["GEMS"],"values":[2]}}]})");

  service->DestroyWallet("main");
  EXPECT_THROW(service->GetWallet("main"), std::invalid_argument);
  // The removal was not saved, so the load brings "main" back from the file.
  service->LoadWalletsFromCache();
  // One key without a value: the load must throw and leave the wallets in memory as they were,
  // with 2 GEMS.
  ASSERT_TRUE(WriteFile(service->CacheFilePathAbs(), R"({"keys":["a"],"values":[]})"));
  EXPECT_THROW(service->LoadWalletsFromCache(), DataError);
  EXPECT_EQ(service->GetWallet("main")->GetBalance("GEMS"), 2);
  EXPECT_THROW(service->CreateWallet("main"), std::invalid_argument);

  service->ClearWallets();
  EXPECT_THROW(service->GetWallet("main"), std::invalid_argument);
  EXPECT_THROW(service->DestroyWallet("main"), std::invalid_argument);
}

}  // namespace
}  // namespace tidemates::Currency

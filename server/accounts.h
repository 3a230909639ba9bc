// Users, their linked sign-in providers and their sessions; answers the identity and token protocols.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/api.h"
#include "server/sqlite.h"

namespace tidemates::server {

// No outside provider can be asked here, so the only credentials taken are those of the sign-in stand-ins:
// "test:" and an account name.
class Accounts {
 public:
  explicit Accounts(Sqlite& db);

  // The user whose valid ID token this is; nobody when it is forged or expired, or, unless `deleted_too`, when its user
  // was deleted.
  std::optional<std::string> Authenticate(std::string_view id_token, TimePoint now, bool deleted_too = false);
  // Whose token it is, when it is neither forged nor expired, whether or not that user still exists. Safe from any
  // thread.
  std::optional<std::string> TokenHolder(std::string_view id_token, TimePoint now) const;
  // Oldest first.
  std::vector<std::string> UserIds();
  // Whether the address may still make an account now; safe from any thread.
  bool MayCreate(std::string_view address);

  HttpResponse ServeIdentity(const Call& call);
  HttpResponse ServeRefresh(const Call& call);

 private:
  Json SignUp(const Json& body, const Call& call);
  Json SignInWithProvider(const Json& body, const Call& call);
  Json Lookup(const Json& body, const Call& call);
  Json Delete(const Json& body, const Call& call);

  // The user of a valid ID token, or `USER_NOT_FOUND` once that user is deleted.
  std::string Caller(const Json& body, TimePoint now);
  bool Exists(const std::string& user_id);
  // Refused past the rate at which one address may make accounts; the game's own backend makes them at will.
  std::string CreateUser(std::string_view address);
  Json OpenSession(const std::string& user_id, TimePoint now);
  std::string IdToken(const std::string& user_id, TimePoint now) const;

  // What an address may still make at once, as of when it was counted.
  struct Allowance {
    double accounts = 0;
    std::chrono::steady_clock::time_point counted;
  };

  // What the address may make now, counted afresh; with `mutex_` held.
  Allowance& AllowanceOf(std::string_view address);

  Sqlite& db_;
  std::string signing_key_;
  std::mutex mutex_;
  std::unordered_map<std::string, Allowance> allowances_;  // By address.
};

// Paces the accounts made across the whole server, beside each address's own allowance, so that a caller with many
// addresses cannot make accounts without end: a request that may make one takes a place from a bucket that fills at
// `kPerSecond` up to `kAtOnce`. Without one it waits, in the order they came, an address at most `kWaitingPerAddress`
// at a time; past about a second's worth of them, or past that for its address, it is refused at once.
class AccountPace {
 public:
  static constexpr double kPerSecond = 40;
  static constexpr double kAtOnce = 40;
  static constexpr size_t kMostWaiting = 40;
  static constexpr size_t kWaitingPerAddress = 2;

  AccountPace();
  ~AccountPace();
  AccountPace(const AccountPace&) = delete;
  AccountPace& operator=(const AccountPace&) = delete;

  // Runs `go` once the request may go on: at once, or later on the pace's thread. Else runs `refuse` at once with
  // the seconds after which to try again.
  void Admit(const std::string& address, std::function<void()> go, const std::function<void(int seconds)>& refuse);

 private:
  struct Waiting {
    std::string address;
    std::function<void()> go;
  };
  using Clock = std::chrono::steady_clock;

  // With `mutex_` held: the bucket filled up to now.
  void Fill(Clock::time_point now);
  void Release(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  double places_ = kAtOnce;
  Clock::time_point filled_ = Clock::now();
  std::deque<Waiting> waiting_;
  std::unordered_map<std::string, size_t> waiting_by_address_;
  std::jthread thread_;  // Started as the first request waits.
};

}  // namespace tidemates::server

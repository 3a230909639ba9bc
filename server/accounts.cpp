/*
 * Keeps users, their sign-in identities and their sessions in SQLite, answers the identity and
 * token calls, and limits how fast accounts are made. ServeIdentity picks an operation by the
 * call's tail; signing up and signing in both end in OpenSession, which hands out a signed ID
 * token and a refresh token. Lookup, Delete and linking find their user through the ID token, and
 * ServeRefresh takes the refresh token for a new one. The signing key is read once at
 * construction, while the allowances by address change under a mutex. AccountPace stands apart,
 * with a lock, a queue and a thread of its own.
 */
#include "server/accounts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "server/tokens.h"
#include "server/turns.h"

namespace tidemates::server {
namespace {

// Used for the token's expiry claim and for the lifetime told to the client, "3600", so the two
// agree.
constexpr std::chrono::seconds kTokenLife = std::chrono::hours(1);
constexpr size_t kUserIdLength = 28;
constexpr size_t kSecretLength = 64;
constexpr size_t kMaxAccountLength = 128;
// Of the accounts that one address makes: a device makes one, and a test a few dozen; a caller with many would get as
// many turns. An address may make this many at once, and one more for each while after.
constexpr double kAccountsAtOnce = 20;
// An emptied allowance is full again after 20 × 3 s, one minute.
constexpr auto kAccountEvery = std::chrono::seconds(3);
using Seconds = std::chrono::duration<double>;
// Addresses whose allowance is full again are forgotten once there are this many.
constexpr size_t kMaxAllowances = 10'000;

struct Identity {
  std::string provider;
  std::string account;
};

// Takes the first of the three fields that holds the prefix and a name: "test:amy" gives the
// account "amy", while a bare "test:" is passed over. The length bound includes the prefix, so a
// name has at most 123 characters.
Identity ReadCredential(std::string_view post_body) {
  constexpr std::string_view kTestPrefix = "test:";
  UrlQuery form = ParseQuery(post_body);
  const std::string provider = form["providerId"];
  if (provider.empty() || provider.size() > kMaxAccountLength) throw ApiError(400, "INVALID_PROVIDER_ID");
  for (const char* field : {"access_token", "code", "id_token"}) {
    const std::string& proof = form[field];
    if (proof.starts_with(kTestPrefix) && proof.size() > kTestPrefix.size() && proof.size() <= kMaxAccountLength) {
      return {provider, proof.substr(kTestPrefix.size())};
    }
  }
  throw ApiError(400, "INVALID_IDP_RESPONSE");
}

}  // namespace

Accounts::Accounts(Sqlite& db) : db_(db) {
  db_.Run("CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
  db_.Run("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY)");
  db_.Run("CREATE TABLE IF NOT EXISTS sessions (fingerprint TEXT PRIMARY KEY, user_id TEXT NOT NULL)");
  db_.Run("CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)");
  // The two constraints work in both directions: a provider's account belongs to one user, and a
  // user has at most one account with each provider.
  db_.Run(
      "CREATE TABLE IF NOT EXISTS identities (provider TEXT, account TEXT, user_id TEXT NOT NULL,"
      " PRIMARY KEY (provider, account), UNIQUE (user_id, provider))");
  // The key of the first start is kept and the new random text ignored. A fresh key at each start
  // would make every ID token issued before it fail.
  db_.Run("INSERT OR IGNORE INTO secrets VALUES ('signing_key', ?)", {RandomText(kSecretLength)});
  signing_key_ = db_.Value("SELECT value FROM secrets WHERE name = 'signing_key'").value();
}

std::optional<std::string> Accounts::Authenticate(std::string_view id_token, TimePoint now, bool deleted_too) {
  const std::optional<std::string> holder = TokenHolder(id_token, now);
  return holder && (deleted_too || Exists(*holder)) ? holder : std::nullopt;
}

std::vector<std::string> Accounts::UserIds() {
  std::vector<std::string> ids;
  for (Sqlite::Row& row : db_.Run("SELECT id FROM users ORDER BY rowid")) ids.push_back(std::move(row[0]));
  return ids;
}

HttpResponse Accounts::ServeIdentity(const Call& call) {
  struct Operation {
    std::string_view name;
    Json (Accounts::*run)(const Json&, const Call&);
  };
  static constexpr std::array kOperations = {
      Operation{"signUp", &Accounts::SignUp}, Operation{"signInWithIdp", &Accounts::SignInWithProvider},
      Operation{"lookup", &Accounts::Lookup}, Operation{"delete", &Accounts::Delete}};
  const auto operation = std::ranges::find(kOperations, call.tail, &Operation::name);
  if (operation == kOperations.end()) throw ApiError(404, "No such account operation");

  const Json body = ParseBody(call.request.body);
  if (!body.is_object()) throw ApiError(400, "The body must be a JSON object");
  Json reply;
  // One Atomically call spans the whole operation, such as the user, identity and session rows of
  // a first sign-in.
  db_.Atomically([&] { reply = (this->*operation->run)(body, call); });
  return JsonReply(reply);
}

HttpResponse Accounts::ServeRefresh(const Call& call) {
  UrlQuery form =
      call.request.body.starts_with('{') ? ParseBody(call.request.body).get<UrlQuery>() : ParseQuery(call.request.body);
  if (form["grant_type"] != "refresh_token") throw ApiError(400, "INVALID_GRANT_TYPE");
  const std::string& refresh_token = form["refresh_token"];
  if (refresh_token.empty()) throw ApiError(400, "MISSING_REFRESH_TOKEN");
  const auto user_id = db_.Value("SELECT user_id FROM sessions WHERE fingerprint = ?", {Fingerprint(refresh_token)});
  if (!user_id) throw ApiError(400, "INVALID_REFRESH_TOKEN");
  // Delete blanks a session's user instead of removing the row, so the token of a deleted user is
  // still found above and is answered here, as no user has an empty id.
  if (!Exists(*user_id)) throw ApiError(400, "USER_NOT_FOUND");

  const std::string id_token = IdToken(*user_id, call.now);
  // The refresh token goes back unchanged and its session row stays as it is; only the ID token is
  // new.
  return JsonReply({{"id_token", id_token},
                    {"access_token", id_token},
                    {"token_type", "Bearer"},
                    {"refresh_token", refresh_token},
                    {"expires_in", std::to_string(kTokenLife.count())},
                    {"user_id", *user_id}});
}

Json Accounts::SignUp(const Json& body, const Call& call) {
  if (body.contains("email") || body.contains("password")) throw ApiError(400, "OPERATION_NOT_ALLOWED");
  return OpenSession(CreateUser(call.address), call.now);
}

// There are three ways through. A known account signs in as its owner; an unknown one with an
// idToken is linked to that token's user; an unknown one without it gets a new user, unless
// autoCreate is false.
Json Accounts::SignInWithProvider(const Json& body, const Call& call) {
  const TimePoint now = call.now;
  const auto [provider, account] = ReadCredential(body.value("postBody", ""));
  std::optional<std::string> owner =
      db_.Value("SELECT user_id FROM identities WHERE provider = ? AND account = ?", {provider, account});
  const bool linking = body.contains("idToken");
  // Linking an account the caller already owns is let through and simply opens another session.
  if (linking && owner && *owner != Caller(body, now)) throw ApiError(400, "FEDERATED_USER_ID_ALREADY_LINKED");
  const bool new_user = !owner && !linking;
  if (!owner) {
    if (new_user && !body.value("autoCreate", true)) throw ApiError(400, "USER_NOT_FOUND");
    owner = linking ? Caller(body, now) : CreateUser(call.address);
    // Only linking can fail here, as a user just created has no identities. Asking first gives the
    // client a named error instead of a broken UNIQUE constraint.
    if (db_.Value("SELECT 1 FROM identities WHERE user_id = ? AND provider = ?", {*owner, provider})) {
      throw ApiError(400, "PROVIDER_ALREADY_LINKED");
    }
    db_.Run("INSERT INTO identities VALUES (?, ?, ?)", {provider, account, *owner});
  }
  Json reply = OpenSession(*owner, now);
  reply.update({{"providerId", provider}, {"federatedId", account}, {"displayName", account}, {"isNewUser", new_user}});
  return reply;
}

Json Accounts::Lookup(const Json& body, const Call& call) {
  const std::string user_id = Caller(body, call.now);
  Json user = {{"localId", user_id}};
  for (const Sqlite::Row& row :
       db_.Run("SELECT provider, account FROM identities WHERE user_id = ? ORDER BY rowid", {user_id})) {
    // emplace leaves an existing key alone, so the display name is that of the first identity in
    // row order.
    user.emplace("displayName", row[1]);
    user["providerUserInfo"].push_back({{"providerId", row[0]}, {"rawId", row[1]}, {"displayName", row[1]}});
  }
  return {{"users", Json::array({user})}};
}

// What names the account goes with it: its sign-in identities and its row of the quota. Its inbox, its document in
// "users" and its competition entries stay, as a hosted backend keeps them: the game removes the entries and the
// document's token before it deletes the account. The quota counts what is written to them from then on, as nobody
// can write as the user. The sessions stay too, naming nobody, so that each of the user's devices hears that the
// account is gone rather than that its session is lost.
Json Accounts::Delete(const Json& body, const Call& call) {
  const std::string user_id = Caller(body, call.now);
  db_.Run("DELETE FROM identities WHERE user_id = ?", {user_id});
  db_.Run("DELETE FROM users WHERE id = ?", {user_id});
  db_.Run("DELETE FROM usage WHERE user = ?", {user_id});
  db_.Run("UPDATE sessions SET user_id = '' WHERE user_id = ?", {user_id});
  return Json::object();
}

std::string Accounts::Caller(const Json& body, TimePoint now) {
  std::optional<std::string> user_id = TokenHolder(body.value("idToken", ""), now);
  if (!user_id) throw ApiError(400, "INVALID_ID_TOKEN");
  if (!Exists(*user_id)) throw ApiError(400, "USER_NOT_FOUND");
  return *std::move(user_id);
}

// Reads only the token and the signing key, which is not changed after construction, and never the
// database. A token expires at the very second of its claim: one issued at 1000 has exp 4600 and
// is last good at 4599.
std::optional<std::string> Accounts::TokenHolder(std::string_view id_token, TimePoint now) const {
  const std::optional<Json> claims = ReadToken(id_token, signing_key_);
  if (!claims || claims->at("exp").get<int64_t>() <= EpochSeconds(now)) return std::nullopt;
  return claims->at("sub").get<std::string>();
}

bool Accounts::Exists(const std::string& user_id) {
  return db_.Value("SELECT 1 FROM users WHERE id = ?", {user_id}).has_value();
}

Accounts::Allowance& Accounts::AllowanceOf(std::string_view address) {
  const auto now = std::chrono::steady_clock::now();
  if (allowances_.size() >= kMaxAllowances) {
    // An entry that would be full by now equals the one a new address gets, so dropping it loses
    // nothing: 14 left and 18 s passed make 14 + 6 = 20. Addresses still short of that are kept,
    // even if the map then stays above its bound.
    std::erase_if(allowances_, [now](const auto& entry) {
      return entry.second.accounts + Seconds(now - entry.second.counted) / Seconds(kAccountEvery) >= kAccountsAtOnce;
    });
  }
  // One allowance for the addresses that share their turns, so that a /64 of IPv6 counts as one caller.
  const auto [found, first] = allowances_.try_emplace(AddressGroup(address), kAccountsAtOnce, now);
  Allowance& allowance = found->second;
  // Fractions are kept, so 0.5 left and 3 s passed make 1.5. The time of counting must move along
  // with the sum, or the same seconds would be credited again at the next call.
  allowance.accounts =
      std::min(kAccountsAtOnce, allowance.accounts + Seconds(now - allowance.counted) / Seconds(kAccountEvery));
  allowance.counted = now;
  return allowance;
}

// Only looks and takes nothing, so CreateUser may still refuse if another request spends the
// allowance in between.
bool Accounts::MayCreate(std::string_view address) {
  const std::scoped_lock lock(mutex_);
  return address.empty() || AllowanceOf(address).accounts >= 1;
}

std::string Accounts::CreateUser(std::string_view address) {
  // The allowance is spent before the row is written, and is not given back if a later step fails.
  // The lock ends with this block, so it is not held during the insert.
  if (!address.empty()) {
    const std::scoped_lock lock(mutex_);
    Allowance& allowance = AllowanceOf(address);
    // The hosted service's answer to a caller who makes accounts too fast.
    if (allowance.accounts < 1) throw ApiError(400, "TOO_MANY_ATTEMPTS_TRY_LATER");
    allowance.accounts -= 1;
  }
  std::string user_id = RandomText(kUserIdLength);
  db_.Run("INSERT INTO users VALUES (?)", {user_id});
  return user_id;
}

Json Accounts::OpenSession(const std::string& user_id, TimePoint now) {
  const std::string refresh_token = RandomText(kSecretLength);
  // Only the fingerprint is stored, so the reply below is the one place where a new refresh token
  // can be handed out.
  db_.Run("INSERT INTO sessions VALUES (?, ?)", {Fingerprint(refresh_token), user_id});
  return {{"localId", user_id},
          {"idToken", IdToken(user_id, now)},
          {"refreshToken", refresh_token},
          {"expiresIn", std::to_string(kTokenLife.count())}};
}

std::string Accounts::IdToken(const std::string& user_id, TimePoint now) const {
  return SignToken({{"iss", "https://securetoken.google.com/tidemates"},
                    {"aud", "tidemates"},
                    {"sub", user_id},
                    {"user_id", user_id},
                    {"auth_time", EpochSeconds(now)},
                    {"iat", EpochSeconds(now)},
                    {"exp", EpochSeconds(now + kTokenLife)}},
                   signing_key_);
}

AccountPace::AccountPace() = default;

// Release waits with the stop token, so the request wakes it even from a timed wait. The join
// comes before the mutex and the queue it uses are destroyed.
AccountPace::~AccountPace() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

// A quarter of a second adds 10 places. However long the pause, the bucket holds no more than
// kAtOnce.
void AccountPace::Fill(Clock::time_point now) {
  places_ = std::min(kAtOnce, places_ + Seconds(now - filled_).count() * kPerSecond);
  filled_ = now;
}

// Decides under the lock between going on, refusing and queueing, but calls `go` or `refuse` only
// after the lock is released, so a slow callback does not hold up other callers.
void AccountPace::Admit(const std::string& address, std::function<void()> go,
                        const std::function<void(int seconds)>& refuse) {
  const std::string group = AddressGroup(address);
  {
    const std::scoped_lock lock(mutex_);
    Fill(Clock::now());
    // A free place is not enough while others wait: a newcomer taking it would overtake them.
    if (waiting_.empty() && places_ >= 1) {
      places_ -= 1;
    } else if (waiting_.size() >= kMostWaiting || waiting_by_address_[group] >= kWaitingPerAddress) {
      // Looking up an absent group with [] adds a count of zero. It is erased again, so that
      // refused addresses do not pile up in the map.
      if (waiting_by_address_[group] == 0) waiting_by_address_.erase(group);
      // An empty `go` marks the refusal for the code after the lock.
      go = nullptr;
    } else {
      ++waiting_by_address_[group];
      waiting_.push_back({group, std::move(go)});
      if (!thread_.joinable()) thread_ = std::jthread([this](const std::stop_token& stop) { Release(stop); });
      changed_.notify_all();
      return;
    }
  }
  if (go) return go();
  // The wait is a full queue's worth of time: 40 waiting at 40 a second make 1 second.
  refuse(static_cast<int>(std::ceil(static_cast<double>(kMostWaiting) / kPerSecond)));
}

// The loop of the pace's thread. It holds the lock except while it waits or runs a request, and
// starts the requests one by one in the order of the queue.
void AccountPace::Release(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    changed_.wait(lock, stop, [this] { return !waiting_.empty(); });
    if (stop.stop_requested()) return;
    Fill(Clock::now());
    if (places_ < 1) {
      // With 0.5 places left the wait is 0.5 / 40 s, or 12.5 ms. The predicate is always false, so
      // a new arrival's notification does not end it early. The loop then fills and tests again,
      // as a wait rounded down may fall just short.
      const auto until_one = std::chrono::duration_cast<Clock::duration>(Seconds((1 - places_) / kPerSecond));
      changed_.wait_for(lock, stop, until_one, [] { return false; });
      continue;
    }
    places_ -= 1;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    // The count drops as the request leaves the queue, not when it finishes, so its address may
    // queue another while this one runs.
    if (--waiting_by_address_[next.address] == 0) waiting_by_address_.erase(next.address);
    // Unlocked while the request runs, so that Admit can go on queueing or refusing others and
    // `go` may itself call Admit.
    lock.unlock();
    next.go();
    lock.lock();
  }
}

}  // namespace tidemates::server

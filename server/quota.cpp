/*
 * Keeps a byte total for each user in step with the stored data by changing both in one
 * transaction. The work passed to `Write` calls `Charge`, which only sums in memory; each user's
 * net sum then reaches `usage` once. A throw from the work or the limit undoes data and totals
 * together.
 */
#include "server/quota.h"

#include <fmt/format.h>

#include <algorithm>

#include "server/api.h"

namespace tidemates::server {
namespace {

constexpr int64_t kInPageBytes = 1'000;
constexpr int64_t kPageBytes = 4'096;

}  // namespace

Quota::Quota(Sqlite& db) : db_(db) {
  db_.Run("CREATE TABLE IF NOT EXISTS usage (user TEXT PRIMARY KEY, bytes INTEGER NOT NULL) WITHOUT ROWID");
}

// 1000 bytes cost 1128; 1001 cost 5224, as the one byte over takes a whole page.
int64_t Quota::Cost(int64_t bytes) {
  const int64_t spilled = std::max<int64_t>(bytes - kInPageBytes, 0);
  return std::min(bytes, kInPageBytes) + kRowBytes + (spilled + kPageBytes - 1) / kPageBytes * kPageBytes;
}

void Quota::Write(const std::function<void()>& work, bool bounded) {
  db_.Atomically([&] {
    // A write that threw skipped the clearing at the end, so its charges may still be here.
    charges_.clear();
    work();
    for (const auto& [user, bytes] : charges_) {
      if (bytes == 0) continue;
      const int64_t now = std::stoll(
          db_.Value("INSERT INTO usage VALUES (?1, ?2) ON CONFLICT DO UPDATE SET bytes = bytes + ?2 RETURNING bytes",
                    {user, std::to_string(bytes)})
              .value());
      // A user who stores nothing has no row, nor one below nothing, as a deleted user's whose row went first.
      if (now <= 0) db_.Run("DELETE FROM usage WHERE user = ?", {user});
      // Only growth is refused, so a user already over the limit can still free space.
      if (bounded && bytes > 0 && now > kMaxUserBytes) {
        throw ApiError(413, fmt::format("The user's storage is full: a user stores at most {} MiB, counting {} bytes "
                                        "for each value, node and document besides its path and value",
                                        kMaxUserBytes >> 20, kRowBytes));
      }
    }
  });
  charges_.clear();
}

void Quota::Charge(std::string_view user, int64_t bytes) {
  if (user.empty()) return;
  auto charged = charges_.find(user);
  if (charged == charges_.end()) charged = charges_.emplace(user, 0).first;
  charged->second += bytes;
}

int64_t Quota::Usage(std::string_view user) {
  return std::stoll(db_.Value("SELECT bytes FROM usage WHERE user = ?", {user}).value_or("0"));
}

}  // namespace tidemates::server

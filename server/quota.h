// What each user stores, counted against one quota: their node and inbox in the tree, and their documents with the
// index entries that these make.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/sqlite.h"

namespace tidemates::server {

// Kept in the table `usage`, a row for each user, which each store changes in the transaction of its write.
class Quota {
 public:
  // So that one caller can neither fill the disk nor make a removal of their data hold up the others for long:
  // removing it costs in proportion to what it takes. A player of many books stores a few hundred kB.
  static constexpr int64_t kMaxUserBytes = 24 << 20;
  // What a row costs beyond its key and value: the database's own keeping.
  static constexpr int64_t kRowBytes = 128;

  explicit Quota(Sqlite& db);

  // What a row of `bytes` of key and value costs. A row whose key and value pass what fits in a page beside others
  // takes the rest in pages of its own, and so does the quota.
  static int64_t Cost(int64_t bytes);

  // Runs `work`, whose writes happen all or none, and then counts what it charged to each user. A caller's writes are
  // refused once they would take a user past the quota; an operator's are counted, not refused.
  void Write(const std::function<void()>& work, bool bounded);
  // Within `Write`: what the write under way stores for the user, or frees.
  void Charge(std::string_view user, int64_t bytes);
  int64_t Usage(std::string_view user);

 private:
  Sqlite& db_;
  std::map<std::string, int64_t, std::less<>> charges_;  // Of the write under way, by user.
};

}  // namespace tidemates::server

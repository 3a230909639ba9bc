/*
 * Lays two sources of named texts over each other: files, read once into memory at construction,
 * and rows of the `parameters` table, read anew for each answer. A row wins over a file of the
 * same name, so a set value shows at the next fetch, while an edited file waits for a new store.
 * Dates in the files count from a second kept in the same database, so they don't move at a
 * restart.
 */
#include "server/parameter_store.h"

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace tidemates::server {
namespace {

// In epoch seconds; the first call on a database decides it.
std::int64_t FoundingTime(Sqlite& db) {
  const auto now = std::chrono::floor<std::chrono::seconds>(DeviceClock().Now().time_since_epoch());
  db.Run("CREATE TABLE IF NOT EXISTS founding (id INTEGER PRIMARY KEY, epoch TEXT NOT NULL)");
  db.Run("INSERT OR IGNORE INTO founding VALUES (0, ?)", {std::to_string(now.count())});
  return ParseInt64(db.Run("SELECT epoch FROM founding").at(0)[0]).value();
}

// With `founded` 1000, `"$day 2"` becomes 173800, without the quotes, so JSON around it holds a
// number. Where no integer follows, the text stays and the search goes on.
std::string WithDates(std::string text, std::int64_t founded) {
  constexpr std::string_view kOpening = "\"$day ";
  constexpr std::int64_t kSecondsPerDay = 86400;
  for (std::size_t at = text.find(kOpening); at != std::string::npos; at = text.find(kOpening, at + 1)) {
    const std::size_t digits = at + kOpening.size();
    const std::size_t closing = text.find('"', digits);
    if (closing == std::string::npos) break;
    if (const std::optional<int> day = ParseInt(text.substr(digits, closing - digits))) {
      text.replace(at, closing + 1 - at, std::to_string(founded + *day * kSecondsPerDay));
    }
  }
  return text;
}

}  // namespace

ParameterStore::ParameterStore(Sqlite& db, const std::filesystem::path& initial_folder) : db_(db) {
  db_.Run("CREATE TABLE IF NOT EXISTS parameters (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
  const std::int64_t founded = FoundingTime(db_);
  // With an error code, a folder that can't be opened gives no entries instead of throwing.
  std::error_code no_folder;
  for (const auto& entry : std::filesystem::directory_iterator(initial_folder, no_folder)) {
    if (!entry.is_regular_file()) continue;
    const std::optional<std::string> text = ReadFile(entry.path());
    if (!text) throw std::runtime_error("cannot read " + entry.path().string());
    initial_[entry.path().stem().string()] = WithDates(Trim(*text), founded);
  }
}

std::map<std::string, std::string> ParameterStore::All() {
  std::map<std::string, std::string> all = initial_;
  for (Sqlite::Row& row : db_.Run("SELECT name, value FROM parameters")) all[row[0]] = std::move(row[1]);
  return all;
}

void ParameterStore::Set(std::string_view name, std::string_view value) {
  db_.Run("INSERT OR REPLACE INTO parameters VALUES (?, ?)", {name, value});
}

// Deleting the row is enough, since `initial_` still holds the file's text.
void ParameterStore::Reset(std::string_view name) { db_.Run("DELETE FROM parameters WHERE name = ?", {name}); }

HttpResponse ParameterStore::ServeFetch() { return JsonReply({{"entries", All()}, {"state", "UPDATE"}}); }

}  // namespace tidemates::server

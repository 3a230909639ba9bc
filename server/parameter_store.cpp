#include "server/parameter_store.h"

#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace tidemates::server {

ParameterStore::ParameterStore(Sqlite& db, const std::filesystem::path& initial_folder) : db_(db) {
  db_.Run("CREATE TABLE IF NOT EXISTS parameters (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
  std::error_code no_folder;
  for (const auto& entry : std::filesystem::directory_iterator(initial_folder, no_folder)) {
    if (!entry.is_regular_file()) continue;
    const std::optional<std::string> text = ReadFile(entry.path());
    if (!text) throw std::runtime_error("cannot read " + entry.path().string());
    initial_[entry.path().stem().string()] = Trim(*text);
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

void ParameterStore::Reset(std::string_view name) { db_.Run("DELETE FROM parameters WHERE name = ?", {name}); }

HttpResponse ParameterStore::ServeFetch() { return JsonReply({{"entries", All()}, {"state", "UPDATE"}}); }

}  // namespace tidemates::server

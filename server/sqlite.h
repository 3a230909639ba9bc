// A thin owner of one SQLite connection. Values reach a statement only as bound parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tidemates::server {

// The file is no database, or a broken one.
class DamagedDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every failure throws std::runtime_error.
class Sqlite {
 public:
  using Row = std::vector<std::string>;
  using Parameters = std::initializer_list<std::string_view>;

  // Opens the file, creating it readable by its owner only. A commit is on disk when it returns.
  explicit Sqlite(const std::filesystem::path& file);

  std::vector<Row> Run(const char* sql, Parameters parameters = {});
  // Hands over the rows one by one until `take` declines one; whether it took them all.
  bool Each(const char* sql, Parameters parameters, const std::function<bool(Row&&)>& take);
  // The first column of the first row.
  std::optional<std::string> Value(const char* sql, Parameters parameters = {});
  // Runs `work` so that all of its writes happen or, when it throws, none. Calls may nest.
  void Atomically(const std::function<void()>& work);

 private:
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
};

}  // namespace tidemates::server

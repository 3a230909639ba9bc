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
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tidemates::server {

// The file is no database, or a broken one.
class DamagedDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every failure throws std::runtime_error. Each statement is prepared once and kept, since a write of many rows runs
// the same few statements again and again.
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
  // Runs `work`, which only reads, on one state of the database: what others commit meanwhile it does not see. It
  // holds up no writer.
  void Snapshot(const std::function<void()>& work);

 private:
  struct Prepared {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement;
    bool running = false;  // A statement run again from its own rows' handler is prepared afresh.
  };

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
  std::unordered_map<std::string, Prepared> prepared_;  // Finalised before the connection closes.
};

}  // namespace tidemates::server

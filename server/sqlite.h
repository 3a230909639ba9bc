// A thin owner of one SQLite connection. Values reach a statement only as bound parameters.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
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

  // From now on a commit only appends to the log, and tells `committed` how many pages the log holds; copying the log
  // into the database is left to a LogKeeper.
  void OnCommit(std::function<void(int pages)> committed);
  // Copies what it may of the log into the database, waiting for nobody.
  void CopyLog();
  // Copies all of the log and empties it, waiting up to `wait` for the writer and for reads of older states to end;
  // whether it did.
  bool EmptyLog(std::chrono::milliseconds wait);

 private:
  struct Prepared {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement;
    bool running = false;  // A statement run again from its own rows' handler is prepared afresh.
  };

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
  std::unordered_map<std::string, Prepared> prepared_;  // Finalised before the connection closes.
  std::function<void(int)> committed_;
};

// Keeps the log of a database short, on a connection and a thread of its own: it copies the log into the database
// once it holds a few MB, so that no write waits for that, and empties it once it passes `kMostLogBytes`. A read that
// holds an older state of the database keeps the log from being emptied, so meanwhile `pause(true)` is asked, until
// it answers that none is under way, to start no read that holds one long; `pause(false)` once the log is empty.
class LogKeeper {
 public:
  static constexpr int64_t kMostLogBytes = 64 << 20;

  LogKeeper(const std::filesystem::path& file, std::function<bool(bool pause)> pause);
  ~LogKeeper();
  LogKeeper(const LogKeeper&) = delete;
  LogKeeper& operator=(const LogKeeper&) = delete;

  // From the writer's commits: the pages that the log holds.
  void Committed(int pages);

 private:
  void Keep(const std::stop_token& stop);

  Sqlite db_;
  std::function<bool(bool)> pause_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  int pages_ = 0;
  bool told_ = false;  // Of a commit since it last looked.
  std::jthread thread_;
};

}  // namespace tidemates::server

#include "server/sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace tidemates::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;  // An operator's command may hold the file for a moment.
// The log is copied into the database once it holds this many pages, as SQLite does by itself at a commit.
constexpr int kCopyPages = 1000;
constexpr int kPageBytes = 4096;
// While reads of older states keep the log from being emptied, it looks again this often.
constexpr auto kRetryEvery = std::chrono::milliseconds(5);
// What it waits at most for the write under way and the quick reads, to empty the log.
constexpr auto kTruncateWait = std::chrono::milliseconds(2000);

[[noreturn]] void Fail(sqlite3* connection) {
  const std::string message = std::string("database: ") + sqlite3_errmsg(connection);
  const int code = sqlite3_errcode(connection);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) throw DamagedDatabase(message);
  throw std::runtime_error(message);
}

}  // namespace

Sqlite::Sqlite(const std::filesystem::path& file) : connection_(nullptr, sqlite3_close) {
  std::filesystem::create_directories(file.parent_path());
  if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); created >= 0) {
    close(created);
  }
  sqlite3* connection = nullptr;
  const int result = sqlite3_open(file.c_str(), &connection);
  connection_.reset(connection);
  if (result != SQLITE_OK) Fail(connection);
  sqlite3_busy_timeout(connection, kBusyTimeoutMs);
  Run("PRAGMA journal_mode = WAL");
  Run("PRAGMA synchronous = FULL");
}

std::vector<Sqlite::Row> Sqlite::Run(const char* sql, Parameters parameters) {
  std::vector<Row> rows;
  Each(sql, parameters, [&rows](Row&& row) {
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

bool Sqlite::Each(const char* sql, Parameters parameters, const std::function<bool(Row&&)>& take) {
  const auto prepare = [this, sql] {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      Fail(connection_.get());
    }
    return Prepared{.statement = {statement, sqlite3_finalize}};
  };
  auto kept = prepared_.find(sql);
  if (kept == prepared_.end()) kept = prepared_.emplace(sql, prepare()).first;
  Prepared fresh{.statement = {nullptr, sqlite3_finalize}};
  Prepared& use = kept->second.running ? (fresh = prepare()) : kept->second;
  sqlite3_stmt* statement = use.statement.get();
  use.running = true;
  // Reset however the run ends, so that the statement lets go of its parameters and of the rows it read.
  const std::unique_ptr<Prepared, void (*)(Prepared*)> done(&use, [](Prepared* used) {
    sqlite3_reset(used->statement.get());
    sqlite3_clear_bindings(used->statement.get());
    used->running = false;
  });

  int index = 0;
  for (const std::string_view parameter : parameters) {
    const char* text = parameter.empty() ? "" : parameter.data();  // A null pointer would bind NULL.
    if (sqlite3_bind_text64(statement, ++index, text, parameter.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
      Fail(connection_.get());
    }
  }

  int result = 0;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      row.emplace_back(text ? text : "", sqlite3_column_bytes(statement, column));
    }
    if (!take(std::move(row))) return false;
  }
  if (result != SQLITE_DONE) Fail(connection_.get());
  return true;
}

std::optional<std::string> Sqlite::Value(const char* sql, Parameters parameters) {
  std::vector<Row> rows = Run(sql, parameters);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front().front());
}

void Sqlite::Snapshot(const std::function<void()>& work) {
  if (!sqlite3_get_autocommit(connection_.get())) return work();
  Run("BEGIN");
  try {
    work();
  } catch (...) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  Run("COMMIT");
}

void Sqlite::Atomically(const std::function<void()>& work) {
  if (!sqlite3_get_autocommit(connection_.get())) return work();
  Run("BEGIN IMMEDIATE");
  try {
    work();
    Run("COMMIT");
  } catch (...) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace tidemates::server

namespace tidemates::server {

void Sqlite::OnCommit(std::function<void(int pages)> committed) {
  committed_ = std::move(committed);
  // A hook of its own takes the place of SQLite's copying at a commit.
  sqlite3_wal_hook(
      connection_.get(),
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<Sqlite*>(self)->committed_(pages);
        return SQLITE_OK;
      },
      this);
}

void Sqlite::CopyLog() {
  const int result = sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (result != SQLITE_OK && result != SQLITE_BUSY) Fail(connection_.get());
}

bool Sqlite::EmptyLog(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(connection_.get(), static_cast<int>(wait.count()));
  const int result =
      sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(connection_.get(), kBusyTimeoutMs);
  if (result == SQLITE_BUSY) return false;
  if (result != SQLITE_OK) Fail(connection_.get());
  return true;
}

LogKeeper::LogKeeper(const std::filesystem::path& file, std::function<bool(bool pause)> pause)
    : db_(file), pause_(std::move(pause)), thread_([this](const std::stop_token& stop) { Keep(stop); }) {}

LogKeeper::~LogKeeper() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void LogKeeper::Committed(int pages) {
  {
    const std::scoped_lock lock(mutex_);
    pages_ = pages;
    told_ = true;
  }
  changed_.notify_all();
}

void LogKeeper::Keep(const std::stop_token& stop) {
  bool pausing = false;
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (pausing) {
      changed_.wait_for(lock, stop, kRetryEvery, [] { return false; });
    } else {
      changed_.wait(lock, stop, [this] { return told_; });
    }
    if (stop.stop_requested()) break;
    told_ = false;
    const int pages = pages_;
    lock.unlock();
    try {
      if (!pausing && pages >= kCopyPages) db_.CopyLog();
      if (pausing || int64_t{pages} * kPageBytes > kMostLogBytes) {
        pausing = true;
        if (pause_(true) && db_.EmptyLog(kTruncateWait)) {
          pausing = false;
          pause_(false);
        }
      }
    } catch (const std::exception&) {
      // Tried again at the next commit; meanwhile the log only grows, as it would with SQLite's own copying.
    }
    lock.lock();
  }
  lock.unlock();
  if (pausing) pause_(false);
}

}  // namespace tidemates::server

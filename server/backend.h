// The local backend: accounts, the tree and document databases, remote configuration, the HTTP functions and static
// content, answered from one SQLite file. It has no socket of its own; HttpHost gives it one.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/accounts.h"
#include "server/api.h"
#include "server/document_store.h"
#include "server/http_host.h"
#include "server/parameter_store.h"
#include "server/sqlite.h"
#include "server/tree_store.h"
#include "server/turns.h"

namespace tidemates::server {

struct BackendOptions {
  std::filesystem::path data;     // Holds the database.
  std::filesystem::path content;  // Served under /storage/; also holds parameters/ and barred_words.txt.
  // Requests to the databases take a deleted user's ID token until it expires, as a hosted database does. The calls of
  // the accounts themselves refuse it at once either way.
  bool tokens_outlive_users = false;
};

class Backend {
 public:
  static constexpr std::string_view kAdminUsage =
      "users\n"
      "tree get|remove PATH          tree set|update PATH JSON\n"
      "document get|remove PATH      document set PATH JSON       document list\n"
      "mentions TEXT                 where the database holds it: the tree's nodes, the documents, other tables\n"
      "parameter get|reset NAME      parameter set NAME TEXT      parameter list\n"
      "A value of @FILE is read from that file.";

  // Throws when the database cannot be opened.
  explicit Backend(BackendOptions options);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Answers every request, the bad ones with a 4xx and a reason, waiting for the caller's turn. Safe to call from
  // several threads. `address` is where the request came from, as HttpService gives it; none for the game's own.
  HttpResponse Handle(const HttpRequest& request, std::string_view address = {});
  // The same, as an HttpService: what needs no database is answered at once, on the calling thread, and the rest in
  // the caller's turn, on the thread of the database connection it takes, unless its connection has been dropped by
  // then, or answered 503 once it has waited past the turns' deadline.
  void Serve(const std::shared_ptr<const HttpRequest>& request, std::string address, HttpReply reply);

  // Runs an operator's command, which no access rule binds and no request can reach, and returns what it prints.
  // Throws for a bad command.
  std::string Admin(std::span<const std::string> words);

 private:
  // A connection of its own that serves reads beside the writer's, with the stores that read through it. It never
  // writes.
  struct Reader {
    explicit Reader(const std::filesystem::path& file);
    Sqlite db;
    Accounts accounts;
    TreeStore tree;
    DocumentStore documents;
  };

  // What a request needs of the turns: whose turn it takes (the address, and the user of a valid token), whether it
  // only reads, what it is expected to hold its connection, and whether it may make an account.
  struct Screened {
    Caller caller;
    Turns::Need need = Turns::Need::kWrite;
    Turns::Seconds expected{};
    bool makes_account = false;
    bool only_makes_account = false;  // A sign-up, which makes one whatever it finds.
  };
  // An answer for a request that needs no turn: a file, a ping or a refusal on sight. Else none, and `screened` says
  // what it needs.
  std::optional<HttpResponse> Screen(const HttpRequest& request, std::string_view address, Screened& screened);
  // After a write in the user's turn: what they store, for the time their reads are expected to take.
  void NoteStored(const std::string& user);
  int64_t Stored(const std::string& user);
  // In the caller's turn, on the lane that it was given.
  HttpResponse Answer(const HttpRequest& request, std::string_view address, int lane);
  HttpResponse Route(const HttpRequest& request, std::string_view address);
  HttpResponse RouteRead(const Call& call, Reader& reader);
  HttpResponse ServeFunction(const Call& call);
  HttpResponse ServeFile(const Call& call) const;
  std::string RequireUser(const Call& call, Accounts& accounts);
  std::string Mentions(std::string_view text);

  BackendOptions options_;
  std::vector<std::string> barred_words_;
  Sqlite db_;
  Accounts accounts_;
  TreeStore tree_;
  DocumentStore documents_;
  ParameterStore parameters_;
  std::vector<std::unique_ptr<Reader>> readers_;
  // The users who store much, with what they store: kept apart, as the turns ask for it on the threads that read
  // requests.
  std::mutex stored_mutex_;
  std::unordered_map<std::string, int64_t> stored_;
  std::unique_ptr<LogKeeper> log_keeper_;  // Told of the writer's commits, and pauses the turns' long reads.
  Turns turns_;  // Guards all that comes before it but the options; ends before them, with the jobs under way.
  AccountPace account_pace_;  // Hands the turns what waited for it, so it ends before them.
};

}  // namespace tidemates::server

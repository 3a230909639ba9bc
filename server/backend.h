// The local backend: accounts, the tree and document databases, remote configuration, the HTTP functions and static
// content, answered from one SQLite file. It has no socket of its own; HttpHost gives it one.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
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
      "document get|remove PATH      document set PATH JSON\n"
      "parameter get|reset NAME      parameter set NAME TEXT      parameter list\n"
      "A value of @FILE is read from that file.";

  // Throws when the database cannot be opened.
  explicit Backend(BackendOptions options);

  // Answers every request, the bad ones with a 4xx and a reason, waiting for the caller's turn. Safe to call from
  // several threads. `address` is where the request came from, as HttpService gives it; none for the game's own.
  HttpResponse Handle(const HttpRequest& request, std::string_view address = {});
  // The same, as an HttpService: what needs no database is answered at once, on the calling thread, and the rest in
  // the caller's turn, on the backend's own thread, unless its connection has been dropped by then.
  void Serve(const std::shared_ptr<const HttpRequest>& request, std::string address, HttpReply reply);

  // Runs an operator's command, which no access rule binds and no request can reach, and returns what it prints.
  // Throws for a bad command.
  std::string Admin(std::span<const std::string> words);

 private:
  // An answer for a request that needs no turn: a file, a ping or a refusal on sight. Else none, and `caller` names
  // whose turn it takes: the user of a valid token, or else the address.
  std::optional<HttpResponse> Screen(const HttpRequest& request, std::string_view address, std::string& caller) const;
  // In the caller's turn.
  HttpResponse Answer(const HttpRequest& request, std::string_view address);
  HttpResponse Route(const HttpRequest& request, std::string_view address);
  HttpResponse ServeFunction(const Call& call);
  HttpResponse ServeFile(const Call& call) const;
  std::string RequireUser(const Call& call);

  BackendOptions options_;
  std::vector<std::string> barred_words_;
  Sqlite db_;
  Accounts accounts_;
  TreeStore tree_;
  DocumentStore documents_;
  ParameterStore parameters_;
  Turns turns_;  // Guards all that comes before it but the options; ends first, with the job under way.
};

}  // namespace tidemates::server

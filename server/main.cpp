// tidemates-server: the local backend on a port, and its operator's commands.
#include <fmt/format.h>

#include <malloc.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "engine/base/files.h"
#include "server/backend.h"
#include "server/http_host.h"

namespace tidemates::server {
namespace {

void ServeUntilSignalled(Backend& backend, const std::string& address, int port) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // Before the host starts, so that its threads inherit the mask.

  // A large body or answer goes back to the system once it is freed, rather than staying with the process: the
  // allocator would otherwise raise this bound to the largest block freed so far.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  const HttpHost host([&backend](const std::shared_ptr<const HttpRequest>& request, std::string from,
                                 HttpReply reply) { backend.Serve(request, std::move(from), std::move(reply)); },
                      address, port);
  fmt::print("Listening on http://{}:{}\n", address, host.Port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
}

int Main(int argc, char** argv) {
  std::string data;
  std::string content = (ProgramFolder().parent_path() / "share" / "tidemates" / "server").string();
  std::string address = "127.0.0.1";
  int port = 8080;

  CLI::App app("The Tidemates backend, for games started with --server URL.", "tidemates-server");
  app.add_option("--data", data, "Folder of the database (a game's own is DIR/backend)")->required();
  app.add_option("--content", content, "Folder of the static files and initial parameters");
  app.add_option("--host", address, "Address to listen on")->capture_default_str();
  app.add_option("--port", port, "Port to listen on; 0 takes a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  bool tokens_outlive_users = false;
  app.add_flag("--tokens-outlive-users", tokens_outlive_users,
               "Let the databases take a deleted user's token until it expires, as a hosted database does");
  CLI::App* admin = app.add_subcommand("admin", "Read or write a path, a document or a parameter")->fallthrough();
  // Single words rather than a list, which the parser would split when it looks like a JSON array.
  std::array<std::string, 4> words;
  const std::array options = {admin->add_option("subject", words[0])->required(), admin->add_option("verb", words[1]),
                              admin->add_option("name", words[2]), admin->add_option("value", words[3])};
  admin->footer(std::string(Backend::kAdminUsage));
  CLI11_PARSE(app, argc, argv);

  Backend backend({.data = data, .content = content, .tokens_outlive_users = tokens_outlive_users});
  if (!admin->parsed()) {
    ServeUntilSignalled(backend, address, port);
    return 0;
  }
  const size_t count = std::ranges::count_if(options, [](const CLI::Option* option) { return option->count() > 0; });
  if (const std::string output = backend.Admin({words.data(), count}); !output.empty()) fmt::print("{}\n", output);
  return 0;
}

}  // namespace
}  // namespace tidemates::server

int main(int argc, char** argv) {
  try {
    return tidemates::server::Main(argc, argv);
  } catch (const std::exception& error) {
    fmt::print(stderr, "tidemates-server: {}\n", error.what());
    return 1;
  }
}

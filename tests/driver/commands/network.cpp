// Commands for the network and the backend.

#include <fmt/ranges.h>

#include <map>
#include "app/outside_world.h"

#include "driver/driver.h"
#include "driver/steady.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/net/url.h"
#include "server/backend.h"
#include "services/backend/backend.h"

namespace tidemates::driver {
namespace {

void SetNetwork(Driver& driver, std::string_view state) {
  if (state == "hang") {
    Http::SetCondition(NetworkCondition::Hang);
  } else {
    Http::SetCondition(ParseSwitch(state) ? NetworkCondition::On : NetworkCondition::Off);
  }
  driver.KeepAcrossRestarts("network", fmt::format("network {}", state));
}

// "once" answers the next such request alone, and holds in this run only.
void Intercept(Driver& driver, std::string_view arguments) {
  const bool once = arguments.starts_with("once ");
  if (once) {
    arguments.remove_prefix(5);
  } else {
    driver.KeepAcrossRestarts("intercept", fmt::format("intercept {}", arguments));
  }
  if (arguments == "off") return Http::SetInterceptor(nullptr);
  const std::string text(TakeWord(arguments));
  const int status = static_cast<int>(ParseNumber(TakeWord(arguments)));
  // "N bytes" stands for a body of that many, too large to write out.
  const std::optional<std::int64_t> bytes =
      arguments.ends_with(" bytes") ? ParseInt64(arguments.substr(0, arguments.size() - 6)) : std::nullopt;
  const HttpResponse response{
      .status = status, .body = bytes ? std::string(static_cast<std::size_t>(*bytes), 'x') : std::string(arguments)};
  const auto answered = std::make_shared<bool>(false);
  Http::SetInterceptor([=](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (*answered || !Contains(request.method + ":" + request.url, text)) return std::nullopt;
    *answered = once;
    return response;
  });
}

bool IsPing(const HttpRequest& request) {
  return request.url == services::Get<services::Backend>().Settings().ping_url;
}

void LoseConnection(const HttpRequest& request) {
  fmt::print("The network drops at {} {}\n", request.method, Url::Parse(request.url).path);
  Http::SetCondition(NetworkCondition::Off);
}

HttpResponse Dropped() { return HttpResponse::Failed(HttpFailure::Connection, "The connection dropped"); }

// The request of `drop N answer` whose answer is to be lost once the backend, ours or a server, has given it.
const HttpRequest*& LostAnswer() {
  static const HttpRequest* request = nullptr;
  return request;
}

void SeeAnswer(const HttpRequest& request, HttpResponse& response);

// Pings do not count: they go on all the time.
void DropNetwork(Driver&, std::string_view arguments) {
  const auto passing = std::make_shared<int>(static_cast<int>(ParseNumber(TakeWord(arguments))));
  if (arguments != "request" && arguments != "answer") throw ScriptError("Expected: drop N request|answer");
  Http::SetAnswerHook(&SeeAnswer);
  Http::SetInterceptor([passing, arrives = arguments == "answer"](const HttpRequest& request) {
    std::optional<HttpResponse> failure;
    if (IsPing(request) || (*passing)-- != 0) return failure;
    if (arrives) {
      LostAnswer() = &request;
      return failure;
    }
    LoseConnection(request);
    return failure = Dropped();
  });
}
// What the game and its own backend say to each other, in bytes of address, headers and body each way; pings do not
// count. "traffic" begins afresh, "traffic report TITLE" prints the exchanges since.
struct Exchange {
  std::string what;
  std::size_t up = 0;
  std::size_t down = 0;
};

std::vector<Exchange>& Traffic() {
  static std::vector<Exchange> traffic;
  return traffic;
}

std::size_t HeaderBytes(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::size_t bytes = 0;
  for (const auto& [name, value] : headers) bytes += name.size() + value.size() + 4;
  return bytes;
}

bool& CountingTraffic() {
  static bool counting = false;
  return counting;
}

// Answers as the game gets them, from its own backend or from a server.
void SeeAnswer(const HttpRequest& request, HttpResponse& response) {
  if (CountingTraffic() && !IsPing(request) && request.url.starts_with("local://")) {
    const Url url = Url::Parse(request.url);
    Traffic().push_back(
        {.what = fmt::format("{} {} {}", request.method, url.path, response.status),
         .up = request.method.size() + request.url.size() + HeaderBytes(request.headers) + request.body.size(),
         .down = HeaderBytes(response.headers) + response.content_type.size() + response.body.size()});
  }
  if (LostAnswer() == &request) {
    LostAnswer() = nullptr;
    LoseConnection(request);
    response = Dropped();
  }
}

void CountTraffic(Driver&, std::string_view arguments) {
  if (arguments.starts_with("report")) {
    const std::string title = Trim(arguments.substr(6));
    std::size_t up = 0;
    std::size_t down = 0;
    for (const Exchange& exchange : Traffic()) {
      up += exchange.up;
      down += exchange.down;
    }
    fmt::print("{}: {} requests, {} bytes up, {} bytes down, {} in all\n", title, Traffic().size(), up, down,
               up + down);
    for (const Exchange& exchange : Traffic()) {
      fmt::print("  {}: {} up, {} down\n", exchange.what, exchange.up, exchange.down);
    }
    return;
  }
  if (!arguments.empty()) throw ScriptError("Expected: traffic [report TITLE]");
  Traffic().clear();
  CountingTraffic() = true;
  Http::SetAnswerHook(&SeeAnswer);
}

// That of --cloud, whose server may be running: the two take turns with the database.
server::Backend& SharedBackend(const std::string& folder) {
  static std::unique_ptr<server::Backend> backend;
  if (!backend) {
    backend = std::make_unique<server::Backend>(
        server::BackendOptions{.data = folder, .content = Resources::ShareFolder() / "server"});
  }
  return *backend;
}

// The ids that `note-user` kept, by name.
std::map<std::string, std::string, std::less<>>& NotedUsers() {
  static std::map<std::string, std::string, std::less<>> users;
  return users;
}

// Each noted name, "$" and the name, stands for its id; the longer names first, so that none is read as a shorter.
std::string WithNotedUsers(std::string text) {
  std::vector<std::pair<std::string, std::string>> names(NotedUsers().begin(), NotedUsers().end());
  std::ranges::sort(names, std::greater{}, [](const auto& name) { return name.first.size(); });
  for (const auto& [name, id] : names) text = ReplaceAll(text, "$" + name, id);
  return text;
}

// "NAME" keeps the signed-in player's id as $NAME for later lines of `admin`, in this process and those after it, so
// that a line can name an account once nobody is signed in to it; "NAME ID" keeps that id.
void NoteUser(Driver& driver, std::string_view arguments) {
  const std::string name(TakeWord(arguments));
  if (name.empty() || name == "uid") throw ScriptError("Expected: note-user NAME");
  std::string id(Trim(arguments));
  if (id.empty()) {
    const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
    if (!user) throw ScriptError("Nobody is signed in");
    id = user->id;
  }
  NotedUsers()[name] = id;
  driver.KeepAcrossRestarts("note-user " + name, fmt::format("note-user {} {}", name, id));
}

// The value, which comes last, may hold blanks.
std::string RunAdmin(const Driver& driver, std::string_view command) {
  const std::string& cloud = driver.CloudFolder();
  if (!services::Has<EmbeddedBackend>() && cloud.empty()) throw ScriptError("With --server, give --cloud too");
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  if (!user && Contains(command, "$uid")) throw ScriptError("Nobody is signed in");
  const std::string line = WithNotedUsers(ReplaceAll(command, "$uid", user ? user->id : ""));

  std::string_view rest = line;
  std::vector<std::string> words;
  while (!rest.empty() && words.size() < 3) words.emplace_back(TakeWord(rest));
  if (!rest.empty()) words.emplace_back(rest);
  return cloud.empty() ? services::Get<EmbeddedBackend>().Open().Admin(words) : SharedBackend(cloud).Admin(words);
}

void Admin(Driver& driver, std::string_view command) {
  const size_t arrow = command.find(" => ");
  if (arrow == command.npos) {
    if (const std::string output = RunAdmin(driver, command); !output.empty()) fmt::print("{}\n", output);
    return;
  }
  // The ids stand in the output as in the command.
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  const std::string expected =
      WithNotedUsers(ReplaceAll(std::string(Trim(command.substr(arrow + 4))), "$uid", user ? user->id : "$uid"));
  std::string output;
  if (!driver.Game().WaitUntil([&] { return (output = RunAdmin(driver, Trim(command.substr(0, arrow)))) == expected; },
                               5s)) {
    throw ScriptError("The backend holds " + output);
  }
}

// The backend's accounts, the nodes at the top of its tree and its documents, one line each and as steady as the
// snapshot: two runs whose players are left alike there print the same.
void PrintCloudSnapshot(Driver& driver, std::string_view) {
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  const std::string uid = user ? user->id : "";
  std::vector<std::string> users = Split(RunAdmin(driver, "users"), '\n', EmptyParts::Drop);
  for (std::string& id : users) id = Steady(id, uid);
  std::ranges::sort(users);
  fmt::print("Cloud: users {}\n", fmt::join(users, " "));
  const nlohmann::json tree = nlohmann::json::parse(RunAdmin(driver, "tree get /"), nullptr, false);
  if (tree.is_object()) {
    for (const auto& [key, node] : tree.items()) {
      fmt::print("Cloud: {} {}\n", Steady(key, uid), Steady(node, uid).dump());
    }
  }
  for (const std::string& line : Split(RunAdmin(driver, "document list"), '\n', EmptyParts::Drop)) {
    const size_t blank = line.find(' ');
    const nlohmann::json fields = nlohmann::json::parse(line.substr(blank + 1), nullptr, false);
    fmt::print("Cloud: document {} {}\n", Steady(line.substr(0, blank), uid), Steady(fields, uid).dump());
  }
}

const Command kNetwork("network", "on|off|hang", "switches the network; while it hangs, nothing is answered",
                       &SetNetwork);
const Command kIntercept("intercept", "[once] TEXT STATUS [BODY|N bytes] | off",
                         "answers the requests whose METHOD:address holds the text, or the next one", &Intercept);
const Command kDrop("drop", "N request|answer",
                    "lets N requests pass, loses the next or its answer, and is offline until the next restart",
                    &DropNetwork);
const Command kTraffic("traffic", "[report TITLE]", "counts the bytes that go to the backend and back", &CountTraffic);
const Command kAdmin("admin", "COMMAND [=> OUTPUT]",
                     "runs a command of tidemates-server admin, or waits for it to print that; $uid is the player",
                     &Admin);
const Command kCloudSnapshot("cloud-snapshot", "",
                             "prints the backend's accounts, the top nodes of its tree and its documents, as steady as "
                             "snapshot",
                             &PrintCloudSnapshot);
const Command kNoteUser("note-user", "NAME [ID]",
                        "keeps the signed-in player's id, or ID, as $NAME for later admin lines, across restarts",
                        &NoteUser);

}  // namespace
}  // namespace tidemates::driver

#include "server/backend.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "server/functions.h"

namespace tidemates::server {
namespace {

// Of the connections that serve reads beside the writer: enough that a user's costly read holds nobody else, few
// enough that the readers leave the machine's other cores to the writer and the sockets.
constexpr int kReaders = 4;

// What a request is expected to hold its connection, by what it asks for: a write by the bytes it sends and those it
// may replace, a read of the tree by what its user stores; the turns set it right by what it held. Only the users who
// store this much are kept count of: what the others store takes no longer than their requests lately did.
constexpr double kWriteSecondsPerByte = 50e-9;
constexpr double kReadSecondsPerByte = 40e-9;
constexpr double kDocumentSecondsPerByte = 500e-9;  // Each field of a commit is typed, masked and stored.
constexpr int64_t kLargeBytes = 256 << 10;

// The parameter that "checkGameVersion" answers from.
constexpr const char* kLatestVersions = "latest_versions";

std::vector<std::string> ReadWords(const std::filesystem::path& file) {
  std::ifstream stream(file);
  return {std::istream_iterator<std::string>(stream), {}};
}

HttpResponse Refusal(int status, std::string_view reason) {
  static const std::map<int, std::string_view> kNames = {
      {401, "UNAUTHENTICATED"},    {403, "PERMISSION_DENIED"}, {404, "NOT_FOUND"},  {409, "ALREADY_EXISTS"},
      {429, "RESOURCE_EXHAUSTED"}, {500, "INTERNAL"},          {503, "UNAVAILABLE"}};
  const std::string_view name = kNames.contains(status) ? kNames.at(status) : "INVALID_ARGUMENT";
  return JsonReply({{"error", {{"code", status}, {"message", reason}, {"status", name}}}}, status);
}

std::string ContentType(const std::filesystem::path& file) {
  if (file.extension() == ".json") return "application/json";
  return file.extension() == ".png" ? "image/png" : "application/octet-stream";
}

void RequireMethod(const Call& call, std::string_view method) {
  if (call.request.method != method) throw ApiError(405, "Method not allowed");
}

}  // namespace

Backend::Backend(BackendOptions options)
    : options_(std::move(options)),
      barred_words_(ReadWords(options_.content / "barred_words.txt")),
      db_(options_.data / "backend.sqlite"),
      accounts_(db_),
      tree_(db_),
      documents_(db_),
      parameters_(db_, options_.content / "parameters"),
      turns_(kReaders) {
  for (int reader = 0; reader < kReaders; ++reader) {
    readers_.push_back(std::make_unique<Reader>(options_.data / "backend.sqlite"));
  }
  for (Sqlite::Row& row : db_.Run("SELECT user, bytes FROM usage WHERE bytes >= ?", {std::to_string(kLargeBytes)})) {
    stored_.emplace(std::move(row[0]), std::stoll(row[1]));
  }
  log_keeper_ = std::make_unique<LogKeeper>(options_.data / "backend.sqlite",
                                            [this](bool pause) { return turns_.PauseLongReads(pause); });
  db_.OnCommit([this](int pages) { log_keeper_->Committed(pages); });
}

// The jobs under way end before the log's keeper, which they tell of their commits; the sign-ups that wait for their
// pace find the turns stopped.
Backend::~Backend() {
  turns_.Stop();
  log_keeper_.reset();
}

void Backend::NoteStored(const std::string& user) {
  const int64_t bytes = tree_.Usage(user);
  const std::scoped_lock lock(stored_mutex_);
  if (bytes >= kLargeBytes) {
    stored_[user] = bytes;
  } else {
    stored_.erase(user);
  }
}

int64_t Backend::Stored(const std::string& user) {
  const std::scoped_lock lock(stored_mutex_);
  const auto found = stored_.find(user);
  return found == stored_.end() ? 0 : found->second;
}

// The tables are the writer's, made before: the stores find them there.
Backend::Reader::Reader(const std::filesystem::path& file) : db(file), accounts(db), tree(db), documents(db) {
  db.Run("PRAGMA query_only = ON");
}

namespace {

// Runs `answer`, turning what it throws into a refusal.
template <typename Answer>
HttpResponse Guarded(const Answer& answer) {
  try {
    return answer();
  } catch (const ApiError& error) {
    return Refusal(error.Status(), error.what());
  } catch (const Json::exception& error) {
    return Refusal(400, std::string("Malformed request: ") + error.what());
  } catch (const std::invalid_argument& error) {
    return Refusal(400, std::string("Malformed request: ") + error.what());
  } catch (const std::exception& error) {
    Log::Error("The backend failed to answer a request: {}", error.what());
    return Refusal(500, "Internal error");
  }
}

// The token of a request: a bearer's, else the one in the address.
std::string TokenOf(const HttpRequest& request, const Url& url) {
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view header = request.Header("Authorization");
  return header.starts_with(kBearer) ? std::string(header.substr(kBearer.size())) : url.Query("auth");
}

constexpr std::string_view kIdentity = "/identitytoolkit.googleapis.com/v1/accounts:";
constexpr std::string_view kToken = "/securetoken.googleapis.com/v1/token";
constexpr std::string_view kParameters =
    "/firebaseremoteconfig.googleapis.com/v1/projects/tidemates/namespaces/firebase:fetch";
constexpr std::string_view kDocuments = "/v1/projects/tidemates/databases/(default)/documents";
constexpr std::string_view kFunctions = "/tidemates/us-central1/";

// A read of a node of the tree, as the routes take it: a path ending as one does, under none of the routes before it.
bool IsTreeRead(const Call& call) {
  static constexpr std::array kBefore = {kFunctions, kDocuments, kIdentity};
  return call.request.method == "GET" && call.url.path.ends_with(".json") &&
         std::ranges::none_of(kBefore, [&](std::string_view prefix) { return call.url.path.starts_with(prefix); });
}

// Whether the request only reads, and may take a reader: a node of the tree or a document got by its name.
bool IsRead(const Call& call) {
  return IsTreeRead(call) || (call.request.method == "GET" && call.url.path.starts_with(kDocuments));
}

}  // namespace

HttpResponse Backend::Handle(const HttpRequest& request, std::string_view address) {
  Screened screened;
  if (std::optional<HttpResponse> answer = Screen(request, address, screened)) return *std::move(answer);
  const Turns::Turn turn(turns_, screened.caller, screened.need, screened.expected);
  HttpResponse answer = Answer(request, address, turn.Lane());
  if (turn.Lane() == 0 && !screened.caller.user.empty()) NoteStored(screened.caller.user);
  return answer;
}

void Backend::Serve(const std::shared_ptr<const HttpRequest>& request, std::string address, HttpReply reply) {
  Screened screened;
  if (std::optional<HttpResponse> answer = Screen(*request, address, screened)) {
    return reply.send(*std::move(answer));
  }
  if (screened.only_makes_account && !accounts_.MayCreate(address)) {
    return reply.send(Refusal(400, "TOO_MANY_ATTEMPTS_TRY_LATER"));
  }
  // Held weakly while it waits, so that a connection dropped for the memory it holds frees its body at once.
  auto queue = [this, waiting = std::weak_ptr(request), address, reply, screened] {
    turns_.Queue(
        screened.caller, screened.need,
        [this, waiting, address, reply, user = screened.caller.user](int lane) {
          const std::shared_ptr<const HttpRequest> held = waiting.lock();
          if (!held || !reply.wanted()) return;
          HttpResponse answer = Answer(*held, address, lane);
          if (lane == 0 && !user.empty()) NoteStored(user);
          reply.send(std::move(answer));
        },
        [reply] {
          HttpResponse late = Refusal(503, "The server is busy: try again in a moment");
          late.headers.emplace_back("Retry-After", "1");
          reply.send(std::move(late));
        },
        screened.expected);
  };
  // The game's own backend makes accounts at will.
  if (!screened.makes_account || address.empty()) return queue();
  account_pace_.Admit(address, std::move(queue), [reply](int seconds) {
    HttpResponse refusal = Refusal(429, "TOO_MANY_ATTEMPTS_TRY_LATER");
    refusal.headers.emplace_back("Retry-After", std::to_string(seconds));
    reply.send(std::move(refusal));
  });
}

std::optional<HttpResponse> Backend::Screen(const HttpRequest& request, std::string_view address, Screened& screened) {
  std::optional<HttpResponse> answer;
  const HttpResponse refusal = Guarded([&]() -> HttpResponse {
    if (request.body.size() > kMaxBodyBytes) throw ApiError(413, "The body is too large");
    Call call{.request = request,
              .url = Url::Parse(request.url, Url::Plus::kItself),
              .now = DeviceClock().Now(),
              .address = address};
    // A key that no client can address, and that no reply can spell.
    if (!IsValidUtf8(call.url.path)) throw ApiError(400, "The path is not UTF-8");
    // Which of the two a reader would take is a guess, and each part of the server might guess apart.
    if (!call.url.repeated.empty()) {
      throw ApiError(400, "A query parameter is given twice: " + call.url.repeated.front().substr(0, 64));
    }
    if (call.url.path == "/ping") {
      answer = HttpResponse{.status = 204};
    } else if (call.url.path.starts_with("/storage/")) {
      call.tail = call.url.path.substr(std::string_view("/storage/").size());
      answer = ServeFile(call);
    } else if ((call.url.path.starts_with(kIdentity) || call.url.path == kToken || call.url.path == kParameters) &&
               request.body.size() > kMaxSmallBodyBytes) {
      throw ApiError(413, "The body is too large for this request");
    } else {
      // A caller shares their address's turns, as who their token says they are, or as nobody without a valid one.
      const std::optional<std::string> user = accounts_.TokenHolder(TokenOf(request, call.url), call.now);
      screened.caller = {.address = AddressGroup(address), .user = user.value_or("")};
      screened.need = IsRead(call) ? Turns::Need::kRead : Turns::Need::kWrite;
      const bool tree = call.url.path.ends_with(".json") && !call.url.path.starts_with(kDocuments) &&
                        !call.url.path.starts_with(kFunctions) && !call.url.path.starts_with(kIdentity);
      const int64_t stored = user && tree ? Stored(*user) : 0;
      const int64_t asked = screened.need == Turns::Need::kRead
                                ? stored
                                : static_cast<int64_t>(request.body.size()) + (request.method == "PATCH" ? 0 : stored);
      const double rate = screened.need == Turns::Need::kRead     ? kReadSecondsPerByte
                          : call.url.path.starts_with(kDocuments) ? kDocumentSecondsPerByte
                                                                  : kWriteSecondsPerByte;
      screened.expected = Turns::Seconds(static_cast<double>(asked) * rate);
      screened.only_makes_account = call.url.path == std::string(kIdentity) + "signUp";
      screened.makes_account = screened.only_makes_account || call.url.path == std::string(kIdentity) + "signInWithIdp";
    }
    return {};
  });
  if (refusal.status != 0) return refusal;
  return answer;
}

HttpResponse Backend::Answer(const HttpRequest& request, std::string_view address, int lane) {
  return Guarded([&] {
    if (lane == 0) return Route(request, address);
    Call call{.request = request,
              .url = Url::Parse(request.url, Url::Plus::kItself),
              .now = DeviceClock().Now(),
              .address = address};
    return RouteRead(call, *readers_.at(lane - 1));
  });
}

HttpResponse Backend::RouteRead(const Call& call, Reader& reader) {
  Call read = call;
  const bool tree = IsTreeRead(call);
  read.tail = call.url.path.substr(tree ? 1 : kDocuments.size());
  HttpResponse answer;
  // What one read gives comes from one state of the database, as though no write came between its statements.
  reader.db.Snapshot([&] {
    const std::string user = RequireUser(read, reader.accounts);
    answer = tree ? reader.tree.Serve(read, user) : reader.documents.Serve(read, user);
  });
  return answer;
}

HttpResponse Backend::Route(const HttpRequest& request, std::string_view address) {
  Call call{.request = request,
            .url = Url::Parse(request.url, Url::Plus::kItself),
            .now = DeviceClock().Now(),
            .address = address};
  const auto under = [&call](std::string_view prefix) {
    if (!call.url.path.starts_with(prefix)) return false;
    call.tail = call.url.path.substr(prefix.size());
    return true;
  };

  if (under(kFunctions)) return ServeFunction(call);
  if (under(kDocuments)) return documents_.Serve(call, RequireUser(call, accounts_));
  if (under(kIdentity)) {
    RequireMethod(call, "POST");
    return accounts_.ServeIdentity(call);
  }
  if (call.url.path == kToken) {
    RequireMethod(call, "POST");
    return accounts_.ServeRefresh(call);
  }
  if (call.url.path == kParameters) {
    RequireMethod(call, "POST");
    return parameters_.ServeFetch();
  }
  if (call.url.path.ends_with(".json") && under("/")) return tree_.Serve(call, RequireUser(call, accounts_));
  throw ApiError(404, "No such endpoint");
}

HttpResponse Backend::ServeFunction(const Call& call) {
  RequireMethod(call, "GET");
  if (call.tail == "mm") return JsonReply({{"time", std::to_string(call.now.time_since_epoch().count())}});
  if (call.tail == "checkGameVersion") {
    const Json latest = Json::parse(parameters_.All()[kLatestVersions], nullptr, /*allow_exceptions=*/false);
    return JsonReply(CheckGameVersion(latest, call.url.Query("p"), call.url.Query("v")));
  }
  if (call.tail == "nameFilter") {
    return {.status = 200,
            .body = FilterName(call.url.Query("text"), barred_words_),
            .content_type = "text/plain; charset=utf-8"};
  }
  throw ApiError(404, "No such function");
}

HttpResponse Backend::ServeFile(const Call& call) const {
  RequireMethod(call, "GET");
  const std::optional<Path> file = PathUnder(options_.content, Join(PathSegments(call.tail), "/"));
  if (!file) throw ApiError(400, "Invalid path");
  if (std::error_code ignored; !is_regular_file(*file, ignored)) throw ApiError(404, "No such file");
  return {.status = 200, .content_type = ContentType(*file), .body_file = *file};
}

std::string Backend::RequireUser(const Call& call, Accounts& accounts) {
  std::optional<std::string> user_id =
      accounts.Authenticate(TokenOf(call.request, call.url), call.now, options_.tokens_outlive_users);
  if (!user_id) throw ApiError(401, "The token is missing, invalid or expired");
  return *std::move(user_id);
}

}  // namespace tidemates::server

// The REST client against both forms of the local backend.

#include <cstdlib>
#include <limits>

#include "engine/base/strings.h"
#include "services/backend/rest/rest_backend.h"
#include "services/connectivity/connectivity.h"
#include "services/service_fixture.h"
#include "support/server_process.h"

namespace tidemates::services {
namespace {

using testing::ElementsAre;

// Each test runs twice, once against a server process over HTTP and once with the backend embedded
// in the game. The fixture launches clients by device name, and a device is a folder under the
// test's root: launching the same name again gives a new client that finds what the earlier one
// stored. Two devices come to share an account when one links a credential and the other signs in
// with it. ErrorOf turns an operation's outcome into the failure's name, or "none". The space in
// this collection's name has to survive the trip through a request's path.
constexpr char kEntrants[] = "ENVS/dev/EVENTS/summer cup/USERS";

// Holds the server process for the HTTP runs and stays empty for the embedded ones. The folder is
// declared before the process that works in it, so it is also destroyed after it.
struct OptionalServer {
  explicit OptionalServer(bool wanted) {
    if (wanted) server.emplace(server_folder.Root());
  }
  TempFolder server_folder;
  std::optional<ServerProcess> server;
};

// OptionalServer has to stand before ServiceTest in this list. Bases are built in the order they
// are listed, and ServiceTest's argument reads the server's address; an empty address selects the
// embedded backend.
class BackendClientTest : public testing::WithParamInterface<bool>, protected OptionalServer, public ServiceTest {
 protected:
  BackendClientTest() : OptionalServer(GetParam()), ServiceTest({.server = server ? server->Address() : ""}) {}

  // A launch of the game on the device with that name.
  Backend& Launch(const std::string& device) {
    // Earlier clients stay alive beside the new one, as a second launch does not end the first.
    // Each is on the heap, so the returned reference stays valid when the list grows.
    Backend& client = *clients_.emplace_back(std::make_unique<RestBackend>(folder.Root() / device));
    Await(client.CheckDependencies()).Value();
    return client;
  }
  std::string SignIn(Backend& client) { return Await(client.Auth().SignInAnonymously()).Value().id; }

  Backend& a = Launch("a");
  const std::string a_id = SignIn(a);

 private:
  // Static, so it exists before any fixture does. The initializer of `a` above already calls
  // Launch, and an ordinary member declared down here would not have been constructed by then.
  static inline std::vector<std::unique_ptr<Backend>> clients_;
};

INSTANTIATE_TEST_SUITE_P(, BackendClientTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "OverHttp" : "Embedded"; });

TEST_P(BackendClientTest, KeepsTheUserAcrossLaunchesUntilSignOut) {
  Await(a.Tree().Set(a_id + "/gems", 7)).Value();
  // The client's stored files include the session with its refresh token, so only the owner may
  // read or write them.
  for (const auto& file : std::filesystem::directory_iterator(folder.Root() / "a")) {
    using enum std::filesystem::perms;
    EXPECT_EQ(file.status().permissions(), owner_read | owner_write);
  }

  // An anonymous sign-in with a stored session returns the same user instead of creating another.
  Backend& again = Launch("a");
  EXPECT_EQ(SignIn(again), a_id);
  EXPECT_EQ(Await(again.Tree().Read(a_id + "/gems")).Value(), 7);

  again.Auth().SignOut();
  EXPECT_EQ(ErrorOf(again.Tree().Read(a_id)), "NotSignedIn");
  EXPECT_FALSE(Launch("a").Auth().CurrentUser());
}

TEST_P(BackendClientTest, ALinkedAccountBelongsToOneUserAndLeadsToThem) {
  const Credential games = Credential::GamesService("test:robin");
  Await(a.Auth().Link(games)).Value();
  Await(a.Auth().Link(Credential::SocialNetwork("test:robin"))).Value();
  EXPECT_EQ(ErrorOf(a.Auth().Reauthenticate(games)), "none");

  Backend& b = Launch("b");
  const std::string b_id = SignIn(b);
  // A credential that belongs to someone else fails in two ways: linking it reports that it is in
  // use, while reauthenticating with it is plainly refused. None of these failures changes who is
  // signed in on b; only the successful sign-in below moves b over to a's account.
  EXPECT_EQ(ErrorOf(b.Auth().Link(games)), "CredentialInUse");
  EXPECT_EQ(ErrorOf(b.Auth().Reauthenticate(games)), "Refused");
  EXPECT_EQ(ErrorOf(b.Auth().SignIn(Credential::GamesService("rubbish"))), "Refused");
  EXPECT_EQ(b.Auth().CurrentUser()->id, b_id);

  EXPECT_EQ(Await(b.Auth().SignIn(games)).Value().id, a_id);
  EXPECT_THAT(Launch("b").Auth().CurrentUser()->providers, ElementsAre(kGamesServiceProvider, kSocialNetworkProvider));
}

TEST_P(BackendClientTest, ADeletedAccountIsToldFromALostSessionOnEveryDevice) {
  const Credential games = Credential::GamesService("test:sam");
  Await(a.Auth().Link(games)).Value();
  Backend& b = Launch("b");
  Await(b.Auth().SignIn(games)).Value();
  // Another player, whose stored session the backend no longer knows.
  const std::string c_id = SignIn(Launch("c"));
  // Puts an "x" in front of the stored refresh token, so "abc" would become "xabc". The client
  // that wrote the file has its session in memory already, so c must be launched again to pick up
  // the spoiled one.
  for (const auto& file : std::filesystem::directory_iterator(folder.Root() / "c")) {
    ASSERT_TRUE(
        WriteFile(file.path(), ReplaceAll(*ReadFile(file.path()), R"("refreshToken":")", R"("refreshToken":"x)")));
  }
  Backend& c = Launch("c");
  std::vector<std::string> heard;
  const Tracked listener;
  for (Backend* device : {&a, &b, &c}) {
    device->Auth().user_deleted.Subscribe(&listener, [&heard](const std::string& id) { heard.push_back(id); });
  }

  Await(a.Auth().DeleteUser()).Value();
  EXPECT_FALSE(a.Auth().CurrentUser());
  EXPECT_EQ(ErrorOf(a.Auth().DeleteUser()), "NotSignedIn");

  // The account's other device hears it, with a token that is still good or with a renewal, and keeps the stored
  // session until it wipes its data.
  EXPECT_EQ(ErrorOf(b.Auth().Link(Credential::SocialNetwork("test:sam"))), "UserDeleted");
  // One entry, though a and b both listened: the device that asked for the deletion is not told of
  // it through this event, only the one that runs into it.
  EXPECT_THAT(heard, ElementsAre(a_id));
  EXPECT_FALSE(b.Auth().CurrentUser());
  EXPECT_EQ(ErrorOf(b.Tree().Read(a_id)), "NotSignedIn");
  game.Step();
  Backend& b_again = Launch("b");
  EXPECT_EQ(b_again.Auth().CurrentUser()->id, a_id);
  EXPECT_EQ(ErrorOf(b_again.Tree().Read(a_id)), "UserDeleted");
  // Deletion also released the credential, so signing in with it creates a fresh user.
  EXPECT_NE(Await(b_again.Auth().SignIn(games)).Value().id, a_id);

  // A session that is lost ends with a sign-out, and is no deletion.
  EXPECT_EQ(ErrorOf(c.Tree().Read(c_id)), "NotSignedIn");
  EXPECT_THAT(heard, ElementsAre(a_id));
  game.Step();
  EXPECT_FALSE(Launch("c").Auth().CurrentUser());
}

TEST_P(BackendClientTest, TreeReadsBackWhatWasSetUpdatedAndRemoved) {
  TreeDatabase& tree = a.Tree();
  const auto read = [&](const std::string& path) { return DumpJson(Await(tree.Read(a_id + path)).Value()); };
  Await(tree.Set(a_id, ParseJson(R"({"b":1,"B":[1,{"x":true}],"a":{"*v":"é","h@1":2},"a b":"","10":1,"9":1,"e":{}})")))
      .Value();
  // Keys that are whole numbers come first and in numeric order, 9 before 10, where plain text
  // order would put "10" first. The rest follow by character code, capitals before small letters.
  // The empty object "e" is not stored at all.
  EXPECT_EQ(read(""), R"({"9":1,"10":1,"B":[1,{"x":true}],"a":{"*v":"é","h@1":2},"a b":"","b":1})");

  // Each key is a path below the node, with or without a leading slash. The null removes "*v"
  // alone, and "b/leaf?%" turns b from the number 1 into an object. The "?" and "%" would change a
  // URL's meaning if they were sent unescaped.
  Await(tree.Update(a_id, {{"/a/*v", nullptr}, {"b/leaf?%", "x"}, {"B", "flat"}})).Value();
  Await(tree.Remove(a_id + "/a b")).Value();
  EXPECT_EQ(read(""), R"({"9":1,"10":1,"B":"flat","a":{"h@1":2},"b":{"leaf?%":"x"}})");
  EXPECT_EQ(read("/b/leaf?%"), R"("x")");
  EXPECT_EQ(read("/nothing"), "null");

  // A value of nothing but nulls removes the node it is written to, and leaves a value above that node alone.
  Await(tree.Set(a_id + "/B/under", ParseJson(R"({"x":null})"))).Value();
  Await(tree.Set(a_id + "/b", ParseJson(R"({"leaf?%":null,"more":[null]})"))).Value();
  EXPECT_EQ(read(""), R"({"9":1,"10":1,"B":"flat","a":{"h@1":2}})");

  // An update lands whole or not at all: the dot in "bad.key" is not allowed, and so the valid
  // change to B is dropped with it.
  EXPECT_EQ(ErrorOf(tree.Update(a_id, {{"B", "lost"}, {"c", {{"bad.key", 1}}}})), "Refused");
  EXPECT_EQ(read("/B"), R"("flat")");
}

TEST_P(BackendClientTest, AWriteThatNamesATagIsRefusedOnceAnotherDeviceHasChangedTheNode) {
  const Credential games = Credential::GamesService("test:kim");
  Await(a.Auth().Link(games)).Value();
  Backend& b = Launch("b");
  Await(b.Auth().SignIn(games)).Value();
  const std::string node = "inbox/" + a_id + "/gift";
  Await(a.Tree().Set(node, {{"status", 0}, {"gems", 5}})).Value();

  const TaggedJson seen_by_a = Await(a.Tree().ReadTagged(node)).Value();
  const TaggedJson seen_by_b = Await(b.Tree().ReadTagged(node)).Value();
  EXPECT_EQ(seen_by_a.tag, seen_by_b.tag);
  EXPECT_EQ(DumpJson(seen_by_b.value), R"({"gems":5,"status":0})");

  const TaggedWrite claimed = Await(b.Tree().SetIf(node, {{"status", 1}, {"gems", 5}}, seen_by_b.tag)).Value();
  EXPECT_TRUE(claimed.written);
  EXPECT_EQ(claimed.now.tag, Await(a.Tree().ReadTagged(node)).Value().tag);

  // A stale tag is an ordinary result with `written` false, not an error. It brings the value and
  // tag that stand now, so the caller can decide again without another read, as the removal with
  // refused.now.tag does. An access refusal, at the end of this test, is an error instead.
  const TaggedWrite refused = Await(a.Tree().SetIf(node, {{"status", 1}, {"gems", 6}}, seen_by_a.tag)).Value();
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(DumpJson(refused.now.value), R"({"gems":5,"status":1})");
  EXPECT_EQ(refused.now.tag, claimed.now.tag);
  EXPECT_FALSE(Await(a.Tree().SetIf(node, nullptr, seen_by_a.tag)).Value().written);
  EXPECT_TRUE(Await(a.Tree().SetIf(node, nullptr, refused.now.tag)).Value().written);
  EXPECT_EQ(Await(b.Tree().Read(node)).Value(), Json());

  const std::string absent = Await(a.Tree().ReadTagged(a_id + "/nothing")).Value().tag;
  EXPECT_TRUE(Await(a.Tree().SetIf(a_id + "/nothing", 1, absent)).Value().written);
  EXPECT_FALSE(Await(b.Tree().SetIf(a_id + "/nothing", 2, absent)).Value().written);
  EXPECT_EQ(ErrorOf(a.Tree().SetIf("inbox/someone", 1, absent)), "PermissionDenied");
}

TEST_P(BackendClientTest, DocumentsKeepTheirTypesThroughSetMergeAndDelete) {
  Documents& documents = a.Documents();
  constexpr auto kHuge = std::numeric_limits<std::int64_t>::max();
  EXPECT_FALSE(Await(documents.Exists(kEntrants, a_id)).Value());

  Await(documents.Set(kEntrants, a_id, {{"old", 1}})).Value();
  // Set replaces the whole document, so "old" is gone afterwards, while Merge reaches into
  // "wallet" and keeps its other fields. The values are chosen to show lost types: kHuge is beyond
  // what a double holds exactly, 2.0 must not come back as 2, and the dot and backtick in "a.`b"
  // must not be taken for field path syntax.
  Await(documents.Set(kEntrants, a_id, {{"wallet", {{"GEMS", kHuge}, {"rate", 2.0}}}, {"optIn", true}})).Value();
  Await(documents.Merge(kEntrants, a_id, {{"wallet", {{"a.`b", 3}}}, {"optIn", false}})).Value();
  EXPECT_EQ(DumpJson(Await(documents.Get(kEntrants, a_id)).Value().fields),
            R"({"wallet":{"GEMS":9223372036854775807,"rate":2.0,"a.`b":3},"optIn":false})");
  EXPECT_EQ(Await(documents.Query(kEntrants, "optIn", false)).Value().at(0).id, a_id);
  EXPECT_TRUE(Await(documents.Query(kEntrants, "optIn", true)).Value().empty());

  Await(documents.Delete(kEntrants, a_id)).Value();
  EXPECT_FALSE(Await(documents.Get(kEntrants, a_id)).Value().exists);
}

TEST_P(BackendClientTest, AUserReachesNothingOfAnother) {
  Await(a.Tree().Set(a_id + "/gems", 7)).Value();
  Await(a.Tree().Set("inbox/" + a_id, "gift")).Value();
  Await(a.Documents().Set(kEntrants, a_id, {{"email", "a@example.com"}, {"fullname", "A"}})).Value();
  Backend& b = Launch("b");
  const std::string b_id = SignIn(b);

  // Besides a's own nodes these cover an id that merely begins with b's, the inbox as a whole, and
  // the root. Access therefore depends on the complete path segment, not on a matching prefix.
  for (const std::string& path : {a_id, a_id + "/gems", "inbox/" + a_id, b_id + "x", std::string("inbox"), {}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ErrorOf(b.Tree().Read(path)), "PermissionDenied");
    EXPECT_EQ(ErrorOf(b.Tree().Set(path, 0)), "PermissionDenied");
    EXPECT_EQ(ErrorOf(b.Tree().Remove(path)), "PermissionDenied");
  }
  // The root is only where the update starts. What counts is each path it names, and the one that
  // belongs to a has the update refused.
  EXPECT_EQ(ErrorOf(b.Tree().Update("", {{b_id + "/gems", 1}, {a_id + "/gems", 0}})), "PermissionDenied");
  for (const char* collection : {"users", kEntrants}) {
    EXPECT_EQ(ErrorOf(b.Documents().Get(collection, a_id)), "PermissionDenied");
    EXPECT_EQ(ErrorOf(b.Documents().Merge(collection, a_id, {{"x", 1}})), "PermissionDenied");
    EXPECT_EQ(ErrorOf(b.Documents().Delete(collection, a_id)), "PermissionDenied");
  }
  EXPECT_EQ(Await(a.Tree().Read(a_id + "/gems")).Value(), 7);

  // A query by email tells b that the address is taken, and no more: the match comes back without
  // fields and under an id that is not a's. The same query by full name finds nothing.
  const std::vector<Document> taken = Await(b.Documents().Query(kEntrants, "email", "a@example.com")).Value();
  ASSERT_EQ(taken.size(), 1);
  EXPECT_TRUE(taken[0].fields.empty());
  EXPECT_NE(taken[0].id, a_id);
  EXPECT_TRUE(Await(b.Documents().Query(kEntrants, "email", "' OR ''='")).Value().empty());
  EXPECT_TRUE(Await(b.Documents().Query(kEntrants, "fullname", "A")).Value().empty());
}

// What an account's deletion takes: a user lists their entries of every event and removes them and their token, and
// another can do neither, nor pass their own entry off as the user's.
TEST_P(BackendClientTest, AUserListsAndRemovesTheirOwnEntriesAndTokenAlone) {
  const std::string prod = "ENVS/prod/EVENTS/spring/USERS";
  for (const std::string& collection : {std::string(kEntrants), prod}) {
    Await(a.Documents().Set(collection, a_id, {{"userId", a_id}, {"email", "a@example.com"}})).Value();
  }
  Await(a.Documents().Merge("users", a_id, {{"pushToken", "t"}, {"kept", 1}})).Value();
  Backend& b = Launch("b");
  const std::string b_id = SignIn(b);
  // This entry sits under b's id but claims a's in its "userId". The listing below must leave it
  // out, so a matching field alone does not make an entry a's.
  Await(b.Documents().Set(prod, b_id, {{"userId", a_id}, {"email", "b@example.com"}})).Value();

  std::vector<std::string> listed;
  for (const Document& entry : Await(a.Documents().QueryGroup("USERS", "userId", a_id)).Value()) {
    listed.push_back(entry.collection + "/" + entry.id + " " + DumpJson(entry.fields));
  }
  EXPECT_THAT(listed, ElementsAre(std::string(kEntrants) + "/" + a_id + R"( {"userId":")" + a_id +
                                      R"(","email":"a@example.com"})",
                                  prod + "/" + a_id + R"( {"userId":")" + a_id + R"(","email":"a@example.com"})"));
  // Asking for another's id, for another field, or for a list containing the id is refused
  // outright rather than answered with an empty list.
  for (const auto& [field, value] : std::vector<std::pair<std::string, Json>>{
           {"userId", a_id}, {"email", "a@example.com"}, {"userId", Json::array({a_id})}}) {
    EXPECT_EQ(ErrorOf(b.Documents().QueryGroup("USERS", field, value)), "PermissionDenied") << field << value;
  }
  EXPECT_EQ(ErrorOf(b.Documents().QueryGroup("users", "userId", b_id)), "PermissionDenied");
  EXPECT_EQ(ErrorOf(b.Documents().DeleteFields("users", a_id, {"pushToken"})), "PermissionDenied");
  EXPECT_EQ(ErrorOf(b.Documents().DeleteFields(prod, a_id, {"email"})), "PermissionDenied");

  Await(a.Documents().DeleteFields("users", a_id, {"pushToken"})).Value();
  // Repeated on purpose: removing a field that is already gone succeeds, so a deletion that was
  // cut short can be run again.
  Await(a.Documents().DeleteFields("users", a_id, {"pushToken"})).Value();
  EXPECT_EQ(DumpJson(Await(a.Documents().Get("users", a_id)).Value().fields), R"({"kept":1})");
  // A document that is not there is not made by the removal of its fields.
  Await(a.Documents().DeleteFields("ENVS/prod/EVENTS/none/USERS", a_id, {"email"})).Value();
  EXPECT_FALSE(Await(a.Documents().Exists("ENVS/prod/EVENTS/none/USERS", a_id)).Value());

  for (const std::string& collection : {std::string(kEntrants), prod}) Await(a.Documents().Delete(collection, a_id));
  EXPECT_TRUE(Await(a.Documents().QueryGroup("USERS", "userId", a_id)).Value().empty());
  EXPECT_EQ(Await(b.Documents().Get(prod, b_id)).Value().fields.at("email"), "b@example.com");
}

TEST_P(BackendClientTest, ParametersTakeEffectOnActivationAndAreCached) {
  const auto set_parameter = [&](const std::string& value) {
    // The admin command is a separate process that works on the data folder, and that folder's
    // place depends on the form of the backend. The running backend has to pick up a change made
    // from outside.
    const Path data = server ? server_folder.Root() : Platform::Current().Folders().Backend();
    const std::string command = fmt::format("'{}/tidemates-server' admin --data '{}' parameter set level '{}'",
                                            ProgramFolder().string(), data.string(), value);
    ASSERT_EQ(std::system(command.c_str()), 0);
  };
  RemoteConfig& config = a.RemoteConfig();
  const auto refresh = [&] {
    EXPECT_EQ(Await(config.Fetch(3h)).status, FetchStatus::Success);
    return Await(config.Activate());
  };
  Await(config.SetDefaults({{"level", "1"}, {"switch", "Yes"}})).Value();
  set_parameter("2");
  // Fetching alone changes nothing the game sees: "level" keeps its default 1 until Activate is
  // called.
  Await(config.Fetch(3h));
  EXPECT_EQ(config.GetInteger("level"), 1);
  EXPECT_TRUE(refresh());
  EXPECT_EQ(config.GetInteger("level"), 2);
  EXPECT_TRUE(config.GetBool("switch"));

  set_parameter("[1,2]");
  // Less than three hours have passed since the last fetch, so Fetch(3h) succeeds with what it
  // already has and Activate finds nothing new. Once the clock moves on by 3h, the new value is
  // really fetched.
  EXPECT_FALSE(refresh());
  game.GetClock().Advance(3h);
  EXPECT_TRUE(refresh());
  EXPECT_EQ(Launch("a").RemoteConfig().GetString("level"), "[1,2]");
}

TEST_P(BackendClientTest, RenewsAnOldTokenAndOutlastsGoingOffline) {
  // Two hours make the token old enough to need renewal. Being offline at that moment must show as
  // a network failure and not cost the user their session, since the same call succeeds once the
  // network returns.
  game.GetClock().Advance(2h);
  Http::SetCondition(NetworkCondition::Off);
  EXPECT_EQ(ErrorOf(a.Tree().Set(a_id, 1)), "Network");
  EXPECT_FALSE(services::Get<Connectivity>().IsReachable());

  Http::SetCondition(NetworkCondition::On);
  EXPECT_EQ(ErrorOf(a.Tree().Set(a_id, 1)), "none");
  EXPECT_TRUE(Await(services::Get<Connectivity>().Ping()));
}

TEST_P(BackendClientTest, DownloadsIntoAFileAndLeavesNoneOnFailure) {
  const std::string picture = "content/banners/banner_gems.png";
  const Path file = folder.Root() / "download";
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/" + picture, .save_to = file}).body, "");
  EXPECT_TRUE(ReadFile(file) == ReadFile(Resources::ShareFolder() / "server" / picture).value());

  // The earlier download is a plain file, so nothing can be created beneath it and the failure is
  // one of storage, not of the network.
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/" + picture, .save_to = file / "below"}).failure,
            HttpFailure::Storage);
  // Saves to the path of the successful download, so the check after it shows that a failed one
  // leaves no older file behind either.
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/missing", .save_to = file}).status, 404);
  EXPECT_FALSE(exists(file));
}

TEST_P(BackendClientTest, ServesFunctionsAndFilesAndRefusesAHugeBody) {
  EXPECT_EQ(ParseJson(Fetch({.url = a.FunctionUrl("mm") + "?r=1"}).body)["time"].get<std::string>().size(), 13);
  // "%C3%AB" is the UTF-8 form of "ë", which must come through unharmed. The barred word is
  // recognised despite its digit, and each of its four characters becomes an asterisk.
  EXPECT_EQ(Fetch({.url = a.FunctionUrl("nameFilter") + "?text=Zo%C3%AB%20Sh1t"}).body, "Zoë ****");
  // A request for two ranges, each spanning the whole file, is answered with the file once, as if
  // no range had been named.
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/barred_words.txt?p=1", .headers = {{"Range", "bytes=0-,0-"}}}).body,
            ReadFile(Resources::ShareFolder() / "server/barred_words.txt"));
  // Decodes to "../builtin/fonts/title.ttf", which leads out of the storage folder. It is rejected
  // as a bad request, where a name that is merely absent gets 404.
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/%2e%2e%2fbuiltin/fonts/title.ttf"}).status, 400);
  EXPECT_EQ(Fetch({.url = kLocalBackend + "/storage/"}).status, 404);
  // 5 << 20 is 5,242,880 characters, more than the backend accepts in one body.
  EXPECT_EQ(ErrorOf(a.Tree().Set(a_id, std::string(5 << 20, 'x'))), "Refused");
}

}  // namespace
}  // namespace tidemates::services

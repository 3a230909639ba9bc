// The backend as any HTTP peer sees it.

#include "server/backend.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/net/typed_fields.h"
#include "server/functions.h"
#include "server/tokens.h"
#include "support/temp_folder.h"

namespace tidemates::server {
namespace {

// The path begins with the name of the service's host, so one backend can answer for several
// services.
const std::string kAccounts = "/identitytoolkit.googleapis.com/v1/accounts:";
// Inside a request body a document is named without the leading "/v1/", which is why the tests cut
// four characters off with substr(4).
const std::string kDocuments = "/v1/projects/tidemates/databases/(default)/documents";

// Runs a backend inside the test process on a folder of its own, with one account signed up.
// Requests go straight to Handle, with no socket between, and Admin gives the operator's view of
// the same data.
class LocalBackendTest : public testing::Test {
 protected:
  LocalBackendTest() {
    // Tokens expire by this clock, so a test moves it by an hour instead of waiting.
    SetDeviceClock(clock);
    // The token is still empty here, so the sign-up itself goes out with a bearer header that
    // names nobody.
    const Json session = ParseJson(Send("POST", kAccounts + "signUp", "{}").body);
    id = session["localId"];
    token = session["idToken"];
  }

  // The header is built from the token as it stands at the call. A test that assigns another token
  // speaks as that user from then on.
  HttpResponse Send(std::string method, std::string url, std::string body = "") {
    return backend.Handle({method, url, {{"authorization", "Bearer " + token}}, body});
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(TimePoint(1'800'000'000s));
  TempFolder folder;
  // Declared after the folder, so it is built once the folder exists and destroyed, with its
  // database closed, before the folder goes.
  Backend backend{{.data = folder.Root() / "data", .content = folder.Root() / "content"}};
  std::string id;
  std::string token;
};

// "$day 0" becomes the time of the first start, 1,800,000,000, and "$day 2" lies 2 x 86,400 =
// 172,800 seconds later. "$day off" has no number and stays as text.
TEST_F(LocalBackendTest, AParameterFileCountsItsDaysFromTheFirstStart) {
  const BackendOptions options{.data = folder.Root() / "dated", .content = folder.Root() / "content"};
  ASSERT_TRUE(WriteFile(options.content / "parameters/event.json", R"(["$day 0","$day 2","$day off"])"));
  const std::vector<std::string> get{"parameter", "get", "event"};
  // The second start comes a day later on the same data folder and must give the same times, so
  // the first start has to be remembered on disk.
  for (int start = 0; start < 2; ++start) {
    EXPECT_EQ(Backend(options).Admin(get), R"([1800000000,1800172800,"$day off"])");
    clock->Advance(24h);
  }
}

TEST_F(LocalBackendTest, TheAddressesOfOneIpv6SubnetShareOneAllowanceOfAccounts) {
  // Raw 16-byte addresses, as the host hands them over: two in one /64, one in the next.
  std::string first(16, '\x20'), neighbour = first, elsewhere = first;
  // The last byte belongs to the host half of the address, so this one stays in the same /64.
  neighbour[15] = '\x01';
  // The eighth byte is the last of the network half, so this one lies in the next /64.
  elsewhere[7] = '\x21';
  const auto sign_up = [&](const std::string& address) {
    return backend.Handle({"POST", kAccounts + "signUp", {}, "{}"}, address).status;
  };
  // The two neighbours take turns, so 20 accounts between them, not 20 apiece, shows a shared
  // allowance. The cap of 100 ends the loop should no limit apply.
  int made = 0;
  while (made < 100 && sign_up(made % 2 == 0 ? first : neighbour) == 200) ++made;
  EXPECT_EQ(made, 20);
  EXPECT_EQ(sign_up(neighbour), 400);
  EXPECT_EQ(sign_up(elsewhere), 200);
}

TEST_F(LocalBackendTest, RefusesMissingForgedAndExpiredTokens) {
  // One request to each kind of service: the tree, the documents and the accounts. The first two
  // answer a bad token with 401, the accounts' call with 400, because there the token is part of
  // the body.
  const auto statuses = [&] {
    return std::vector{Send("GET", "/" + id + ".json").status,
                       Send("POST", kDocuments + ":batchGet", R"({"documents":[]})").status,
                       Send("POST", kAccounts + "lookup", Json{{"idToken", token}}.dump()).status};
  };
  const std::vector kRefused = {401, 401, 400};
  EXPECT_EQ(statuses(), std::vector(3, 200));

  const std::string real = token;
  // Names the right user and expires far in the future, so its signature is the one thing wrong
  // with it.
  const std::string foreign = SignToken({{"sub", id}, {"exp", 9'000'000'000}}, "another key");
  const std::string foreign_claims = foreign.substr(0, foreign.rfind('.'));
  // No token, a bare word, a token signed with another key, its claims without a signature, and
  // its claims with the signature of a real token. The last shows that a signature is checked
  // against the claims it came with.
  for (const std::string& bad : {std::string(), std::string("owner"), foreign, foreign_claims + ".",
                                 foreign_claims + real.substr(real.rfind('.'))}) {
    token = bad;
    EXPECT_EQ(statuses(), kRefused) << bad;
  }
  token = real;
  // The real token was accepted above, so age alone is what makes it fail now.
  clock->Advance(1h);
  EXPECT_EQ(statuses(), kRefused);
}

// A hosted database takes a signed token until it expires, whether or not its user still exists; the accounts' own
// calls never do.
TEST_F(LocalBackendTest, ADeletedUsersTokenOpensTheDatabasesOnlyWhereTokensOutliveUsers) {
  // Both passes make the same requests; the option alone decides between 200 and 401 for a deleted
  // user's token.
  for (const bool outlive : {false, true}) {
    const BackendOptions options{.data = folder.Root() / fmt::format("outlive{}", outlive),
                                 .content = folder.Root(),
                                 .tokens_outlive_users = outlive};
    // A backend of its own with its own data folder, since the fixture's one runs with the default
    // option.
    Backend hosted(options);
    const auto send = [&](std::string method, std::string url, std::string body = "") {
      return hosted.Handle({method, url, {{"authorization", "Bearer " + token}}, body}).status;
    };
    const Json session = ParseJson(hosted.Handle({"POST", kAccounts + "signUp", {}, "{}"}).body);
    token = session["idToken"];
    const std::string node = "/" + session["localId"].get<std::string>() + ".json";
    ASSERT_EQ(send("PUT", node, R"({"status": {"gems": "90"}})"), 200);
    ASSERT_EQ(send("POST", kAccounts + "delete", Json{{"idToken", token}}.dump()), 200);
    const int database = outlive ? 200 : 401;
    EXPECT_EQ(send("GET", node), database) << outlive;
    EXPECT_EQ(send("POST", kDocuments + ":batchGet", R"({"documents":[]})"), database) << outlive;
    EXPECT_EQ(send("POST", kAccounts + "lookup", Json{{"idToken", token}}.dump()), 400) << outlive;
    // Outliving the user does not mean outliving the expiry: an hour on, both backends refuse the
    // token.
    clock->Advance(1h);
    EXPECT_EQ(send("GET", node), 401) << outlive;
  }
}

// After the player's node and then the account are deleted, no row names the account but those of its inbox and its
// document in "users", which the backend keeps; its sessions stay to tell its devices that the account is gone. The
// operators' list of where a text is held finds the same.
TEST_F(LocalBackendTest, ADeletedAccountLeavesNoRowThatNamesItButItsInboxAndDocument) {
  // A second account, because the fixture does not keep the refresh token that the last request
  // needs.
  const Json session = ParseJson(Send("POST", kAccounts + "signUp", "{}").body);
  id = session["localId"];
  token = session["idToken"];
  // Gives the account something in each place that may name it: a document, its node and an inbox.
  // The list of mentions is checked before the deletion too, so that its shortness afterwards
  // means something.
  const std::string document = kDocuments.substr(4) + "/users/" + id;
  ASSERT_EQ(
      Send("POST", kDocuments + ":commit",
           Json{{"writes", {{{"update", {{"name", document}, {"fields", {{"pushToken", {{"stringValue", "t"}}}}}}}}}}}
               .dump())
          .status,
      200);
  ASSERT_EQ(Send("PUT", "/" + id + ".json", R"({"status":{"gems":"90"}})").status, 200);
  backend.Admin(std::vector<std::string>{"tree", "set", "inbox/" + id + "/gift", R"({"creationTS":1})"});
  // Asks the operators' command where the id occurs.
  const auto mentions = [&] {
    return ParseJson(backend.Admin(std::vector<std::string>{"mentions", id})).get<std::vector<std::string>>();
  };
  EXPECT_THAT(mentions(), testing::UnorderedElementsAre("document users/" + id, "sessions user_id", "tree inbox/" + id,
                                                        "tree " + id, "usage user", "users id"));
  // The node goes first, while the token still belongs to a living account and may write.
  ASSERT_EQ(Send("DELETE", "/" + id + ".json").status, 200);
  ASSERT_EQ(Send("POST", kAccounts + "delete", Json{{"idToken", token}}.dump()).status, 200);

  // Looks into the database itself, table by table as the schema lists them, so a table added
  // later is searched without a change here.
  Sqlite db(folder.Root() / "data/backend.sqlite");
  std::vector<std::string> naming;
  for (const Sqlite::Row& table : db.Run("SELECT name FROM sqlite_master WHERE type = 'table'")) {
    const std::string select = "SELECT * FROM " + table[0];
    for (const Sqlite::Row& row : db.Run(select.c_str())) {
      // The table's name and the row's columns become one line, for example "documents: users"
      // followed by the id. The exception for the kept document depends on that form and on the
      // order of the columns.
      const std::string text = fmt::format("{}: {}", table[0], fmt::join(row, " "));
      const bool kept = text.find("inbox/" + id) != std::string::npos || text.starts_with("documents: users " + id);
      if (text.find(id) != std::string::npos && !kept) naming.push_back(text);
    }
  }
  EXPECT_THAT(naming, testing::IsEmpty());
  EXPECT_THAT(mentions(), testing::UnorderedElementsAre("document users/" + id, "tree inbox/" + id));
  EXPECT_EQ(backend.Admin(std::vector<std::string>{"tree", "get", "inbox/" + id + "/gift/creationTS"}), "1");
  EXPECT_NE(backend.Admin(std::vector<std::string>{"document", "get", "users/" + id}), "null");
  const HttpResponse refresh =
      Send("POST", "/securetoken.googleapis.com/v1/token",
           "grant_type=refresh_token&refresh_token=" + session["refreshToken"].get<std::string>());
  EXPECT_EQ(refresh.status, 400);
  EXPECT_THAT(refresh.body, testing::HasSubstr("USER_NOT_FOUND"));
}

TEST_F(LocalBackendTest, AMalformedRequestGetsAReason) {
  const std::string node = "/" + id + ".json";
  // Stops right after "fields":, so a case supplies the fields and the closing brackets itself.
  const std::string write =
      R"({"writes":[{"update":{"name":")" + kDocuments.substr(4) + "/users/" + id + R"(","fields":)";
  // Member names 0 to 10,000 and the closing "z" make 10,002 members in a single object.
  std::string wide = "{";
  for (int member = 0; member <= 10'000; ++member) wide += fmt::format("\"k{}\":1,", member);
  // About 900 kB of text that would turn into 300,001 objects, far more memory than its length
  // suggests.
  std::string many_objects = "[";
  for (int element = 0; element < 300'000; ++element) many_objects += "{},";
  // Method, address, body and the status to expect. Among them are bytes that are not UTF-8, half
  // of a surrogate pair, a path that climbs with "..", and 9223372036854775808, which is one more
  // than a signed 64-bit integer holds.
  const std::tuple<const char*, std::string, std::string, int> kCases[] = {
      {"PUT", node, "{", 400},
      {"PUT", node, "\"\xff\"", 400},
      {"PUT", node, std::string(100'000, '['), 400},
      {"PUT", node, std::string(40, '[') + "1" + std::string(40, ']'), 400},
      {"PUT", node, wide + "\"z\":1}", 400},
      {"PUT", node, Json(std::vector(50'001, 0)).dump(), 413},
      {"POST", kAccounts + "signUp", many_objects + "{}]", 413},  // A sign-up takes a few hundred bytes.
      {"PUT", node, R"({"a/b":1})", 400},
      {"PUT", node, std::string(kMaxBodyBytes + 1, ' '), 413},
      {"PUT", "/" + id + "/../other.json", "1", 400},
      {"PUT", "/" + id + "/%00.json", "1", 400},
      {"PUT", "/" + id + "/%FF%FE.json", "1", 400},
      {"PUT", "/inbox/" + id + "/%C3%28.json", "1", 400},
      {"PATCH", node, R"({"a\ud800":1})", 400},
      {"PATCH", node, "[1]", 400},
      {"PATCH", node, R"({"a":1,"a b":1,"a/b":2})", 400},
      {"TRACE", node, "", 405},
      {"POST", kAccounts + "lookup", R"({"idToken":5})", 400},
      {"POST", kAccounts + "signUp", "[]", 400},
      {"POST", kAccounts + "update", "{}", 404},
      {"POST", "/securetoken.googleapis.com/v1/token", "grant_type=refresh_token&refresh_token=x", 400},
      {"POST", kDocuments + ":commit", R"({"writes":7})", 400},
      {"POST", kDocuments + ":commit", write + R"({"n":{"integerValue":"9223372036854775808"}}}}]})", 400},
      {"POST", kDocuments + ":commit", write + R"({"n":1}}}]})", 400},
      {"POST", kDocuments + ":runQuery", "{}", 400},
      {"GET", "/nowhere", "", 404},
      {"GET", node + "?print=silent&print=pretty", "", 400},
      {"GET", "/tidemates/us-central1/nameFilter?text=a&text=b", "", 400},
      // Not a read of the tree for ending as one does.
      {"GET", kAccounts + "lookup.json", "", 405},
  };
  for (const auto& [method, url, body, status] : kCases) {
    // The body is cut to 60 characters, since some of these run to many thousands.
    SCOPED_TRACE(fmt::format("{} {} {:.60}", method, url, body));
    const HttpResponse response = Send(method, url, body);
    EXPECT_EQ(response.status, status);
    EXPECT_FALSE(ParseJson(response.body).at("error").at("message").get<std::string>().empty());
  }
  // None of the refused writes may leave a part behind. The patch of "a", "a b" and "a/b", for
  // instance, must not store its first two members.
  EXPECT_EQ(Send("GET", node).body, "null");
  // Here the refusal has to name the parameter that was given twice.
  EXPECT_NE(Send("GET", node + "?shallow=true&shallow=true").body.find("shallow"), std::string::npos);
}

// Form encoding would read the plus as a space; these addresses do not.
TEST_F(LocalBackendTest, APlusInAnAddressIsAPlusAndAnEscapedSpaceASpace) {
  EXPECT_EQ(Send("GET", "/tidemates/us-central1/nameFilter?text=Ana+Bo").body, "Ana+Bo");
  EXPECT_EQ(Send("GET", "/tidemates/us-central1/nameFilter?text=Ana%20Bo").body, "Ana Bo");
  // Two keys that differ in this one character, so a wrongly decoded plus would pick the other
  // child.
  ASSERT_EQ(Send("PUT", "/" + id + "/scores.json", R"({"a+b":{"n":1},"a b":{"n":2}})").status, 200);
  EXPECT_EQ(ParseJson(Send("GET", "/" + id + "/scores.json?orderBy=\"$key\"&equalTo=\"a+b\"").body),
            ParseJson(R"({"a+b":{"n":1}})"));
}

TEST_F(LocalBackendTest, AnOperatorWritesWhatPlayersRead) {
  ASSERT_TRUE(WriteFile(folder.Root() / "content/parameters/shop.json", "{}\n"));
  // A second backend on the same data folder while the fixture's one is open. What it writes must
  // show in the other's answers, so neither may rely on a copy of its own.
  Backend console({.data = folder.Root() / "data", .content = folder.Root() / "content"});
  const auto admin = [&](std::vector<std::string> words) { return console.Admin(words); };

  // With a single account, the list of users is just its id and can be put into the path as it is.
  admin({"tree", "set", "inbox/" + admin({"users"}), R"({"gift":{"gems":5}})"});
  EXPECT_EQ(Send("GET", "/inbox/" + id + "/gift.json").body, R"({"gems":5})");
  admin({"document", "set", "users/" + id, R"({"n":1})"});
  EXPECT_EQ(ParseJson(Send("GET", kDocuments + "/users/" + id).body)["fields"].dump(), R"({"n":{"integerValue":"1"}})");

  admin({"parameter", "set", "shop", "changed"});
  EXPECT_EQ(admin({"parameter", "get", "shop"}), "changed");
  // Takes back the operator's value, after which the file's own content counts again, without its
  // final line break.
  admin({"parameter", "reset", "shop"});
  EXPECT_EQ(admin({"parameter", "get", "shop"}), "{}");
  // A path without a value is a misuse of the command and throws instead of writing anything.
  EXPECT_THROW(admin({"tree", "set", "x"}), std::invalid_argument);

  admin({"parameter", "set", "latest_versions", R"({"Android":{"version":"1.10.0","link":"market://x"}})"});
  const std::string check = "/tidemates/us-central1/checkGameVersion?p=";
  // Versions compare number by number: 9 is less than 10, so 1.9.5 is told to update, though as
  // text it would sort after 1.10.0. In the next check 1.10 equals 1.10.0, and a platform without
  // an entry is told nothing.
  EXPECT_EQ(Send("GET", check + "Android&v=1.9.5").body, R"({"Android":"market://x"})");
  EXPECT_EQ(Send("GET", check + "Android&v=1.10").body, "{}");
  EXPECT_EQ(Send("GET", check + "iOS&v=1.0").body, "{}");
}

TEST_F(LocalBackendTest, ANodeIsAtMostTwoThousandWideHoweverItIsBuilt) {
  const std::string wide = "/" + id + "/wide.json";
  // An object of `count` members from "k" + `from` on, so that two calls can overlap or follow on
  // from each other.
  const auto members = [](int from, int count) {
    Json object = Json::object();
    for (int key = from; key < from + count; ++key) object["k" + std::to_string(key)] = key;
    return object.dump();
  };
  const auto width = [&] { return ParseJson(Send("GET", wide).body).size(); };
  // Run in order, each on what the ones before left. 1,500 children and 1,500 more are refused
  // whole, 500 more reach 2,000, and writing the same 2,000 again is fine. Then a new child is
  // refused by any route, even as a step of a deeper path, until "k0" makes room for "more".
  // Deleting "more/a" frees nothing, because "more/b" keeps the child alive.
  const std::tuple<const char*, std::string, std::string, int> kWrites[] = {
      {"PUT", wide, Json(std::vector(40'000, 1)).dump(), 400},
      {"PUT", wide, Json(std::vector(2'001, 1)).dump(), 400},
      {"PUT", "/" + id + ".json", Json{{"wide", Json::parse(members(0, 2'001))}}.dump(), 400},
      {"PATCH", wide, members(0, 1'500), 200},
      {"PATCH", wide, members(1'500, 1'500), 400},
      {"PATCH", wide, members(1'500, 500), 200},
      {"PATCH", wide, members(0, 2'000), 200},
      {"PUT", "/" + id + "/wide/more.json", "1", 400},
      {"PATCH", "/" + id + ".json", R"({"wide/more/deeper":1})", 400},
      {"PATCH", wide, R"({"k0":null,"more":{"a":1,"b":2}})", 200},
      {"PATCH", wide, R"({"again":1})", 400},
      {"DELETE", "/" + id + "/wide/more/a.json", "", 200},
      {"PATCH", wide, R"({"more/c":1})", 200},
  };
  for (const auto& [method, url, body, status] : kWrites) {
    SCOPED_TRACE(fmt::format("{} {} {:.60}", method, url, body));
    const HttpResponse response = Send(method, url, body);
    EXPECT_EQ(response.status, status);
    if (status == 400)
      EXPECT_EQ(ParseJson(response.body)["error"]["message"], "Too many children: a node holds at most 2000");
    // Checked after refusals as well: a refused patch must not have added some of its children.
    EXPECT_LE(width(), 2'000u);
  }
  EXPECT_EQ(width(), 2'000u);
  EXPECT_EQ(Send("GET", "/" + id + "/wide/more.json").body, R"({"b":2,"c":1})");
}

TEST_F(LocalBackendTest, AWriteIsBoundedByTheRowsAndBytesItStoresAndAUserByTheQuota) {
  // A path with the leaf's number first, then one key per level: chain(4, 7) is "7/1/2/3". The
  // chains share no node.
  const auto chain = [](int depth, int leaf) {
    std::string key = std::to_string(leaf);
    for (int level = 1; level < depth; ++level) key += fmt::format("/{}", level);
    return key;
  };
  // 3,500 values are few, but each hangs from 29 nodes of its own. Counted with them, the write
  // comes to 105,000 rows, past the 60,000 allowed.
  Json deep = Json::object();
  for (int leaf = 0; leaf < 3'500; ++leaf) deep[chain(30, leaf)] = 1;
  const std::string long_keys = "/" + std::string(700, 'a') + "/" + std::string(700, 'b');
  // 50,000 values stay within the limit on rows, yet each is stored with a path of over 1,400
  // bytes, which makes some 70 MB and breaks the limit on bytes.
  Json wide = Json::array();
  for (int part = 0; part < 25; ++part) wide.push_back(Json(std::vector(2'000, 1)));
  const std::string too_large = "The write is too large: a write stores at most 60000 rows and 16 MiB";
  const std::tuple<const char*, std::string, Json, std::string> kWrites[] = {
      {"PATCH", "/" + id + ".json", deep, too_large},
      {"PUT", "/" + id + long_keys + ".json", wide, too_large},
  };
  for (const auto& [method, url, body, message] : kWrites) {
    SCOPED_TRACE(fmt::format("{} {:.60}", method, url));
    const HttpResponse response = Send(method, url, body.dump());
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(ParseJson(response.body)["error"]["message"], message);
  }

  // Each write stores 2,000 values, each with a path of 1.4 kB, the rest of which takes a page of its own: 10 MiB.
  Sqlite db(folder.Root() / "data/backend.sqlite");
  TreeStore tree(db);
  const std::string node = Json(std::vector(2'000, 1)).dump();
  int stored = 0;
  HttpResponse full;
  // Each round writes to a new node until the quota refuses one. The bound inside ends the loop if
  // that never happens.
  while ((full = Send("PUT", fmt::format("/{}/{}{}.json", id, stored, long_keys), node)).status == 200) {
    ASSERT_LT(++stored, 20);
  }
  // Two writes come to about 20 MiB; a third would make 30 and pass the 24.
  EXPECT_EQ(stored, 2);
  EXPECT_GT(tree.Usage(id), 18 << 20);
  EXPECT_LE(tree.Usage(id), 24 << 20);
  EXPECT_EQ(full.status, 413);
  EXPECT_EQ(ParseJson(full.body)["error"]["message"],
            "The user's storage is full: a user stores at most 24 MiB, counting 128 bytes for each value, node and "
            "document besides its path and value");
  // Deleting one node gives its share back, so a small write fits again. With everything deleted
  // the count must be exactly 0, which it would miss if additions and removals were reckoned
  // differently.
  EXPECT_EQ(Send("DELETE", fmt::format("/{}/0.json", id)).status, 200);
  EXPECT_EQ(Send("PATCH", "/" + id + ".json", R"({"more":1})").status, 200);
  EXPECT_EQ(Send("DELETE", "/" + id + ".json").status, 200);
  EXPECT_EQ(tree.Usage(id), 0);
}

TEST_F(LocalBackendTest, WhatAUserStoresIsCountedAsEachWriteChangesIt) {
  const std::string node = "/" + id;
  const std::string inbox = "/inbox/" + id;
  // Chosen for the ways a count can drift: a text replaced by a node, an element taken out of an
  // array, a patch that deletes and adds at once, a null that deletes, and the inbox, which counts
  // for the same user.
  const std::tuple<const char*, std::string, std::string> kWrites[] = {
      {"PUT", node + ".json", R"({"a":{"b":[1,2,3],"c":"text"},"d":true})"},
      {"PATCH", node + ".json", R"({"a/b/1":null,"a/e/f/g":5,"d":{"x":1}})"},
      {"PUT", node + "/a/c/deeper.json", R"({"still":"deeper"})"},
      {"PATCH", inbox + ".json", R"({"m1":{"claimed":0},"m2":{"claimed":1}})"},
      {"DELETE", node + "/a/e.json", ""},
      {"PUT", inbox + "/m1/claimed.json", "1"},
      {"PUT", node + "/d.json", "null"},
  };
  Sqlite db(folder.Root() / "data/backend.sqlite");
  for (const auto& [method, url, body] : kWrites) {
    SCOPED_TRACE(fmt::format("{} {} {}", method, url, body));
    ASSERT_EQ(Send(method, url, body).status, 200);
    const int64_t counted = TreeStore(db).Usage(id);
    // Without its table the next TreeStore has to count afresh from the stored rows. That sum must
    // equal the one kept up write by write.
    db.Run("DROP TABLE usage");
    EXPECT_EQ(TreeStore(db).Usage(id), counted);  // As a database from before the count would count it.
    EXPECT_GT(counted, 0);
  }
}

TEST_F(LocalBackendTest, AShallowReadListsTheKeysOfANode) {
  ASSERT_EQ(Send("PUT", "/" + id + ".json", R"({"a":{"x":{"y":1}},"a b":2,"list":[1,2],"text":"t"})").status, 200);
  // A node lists its keys, an array its indices, a plain value gives itself and an absent path
  // null. "a b" comes before "a" as it does among stored paths, which end in a slash: a space
  // sorts before a slash.
  const std::pair<std::string, std::string> kReads[] = {
      {"", R"({"a b":true,"a":true,"list":true,"text":true})"},
      {"/a", R"({"x":true})"},
      {"/list", R"({"0":true,"1":true})"},
      {"/text", R"("t")"},
      {"/nothing", "null"},
  };
  for (const auto& [path, keys] : kReads) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Send("GET", "/" + id + path + ".json?shallow=true").body, keys);
  }
  EXPECT_EQ(Send("GET", "/" + id + "/a.json?shallow=false").body, R"({"x":{"y":1}})");
}

TEST_F(LocalBackendTest, AReadTakesTheChildrenThatItsQueryAsksForAndRefusesWhatItCannotHonour) {
  // The children cover the cases of ordering by "score": equal numbers, a text, none at all, and
  // keys that look like numbers.
  ASSERT_EQ(Send("PUT", "/" + id + "/scores.json",
                 R"({"amy":{"score":7},"ben":{"score":3},"cy":{"name":"x"},"10":{"score":7},"9":{"score":"a"}})")
                .status,
            200);
  ASSERT_EQ(Send("PUT", "/" + id + "/list.json", R"([5,1,3])").status, 200);
  const std::string scores = "/" + id + "/scores.json?";
  // Ordered by a child's value, those without it come first, then numbers, then texts. So the
  // first two by score are "cy" and "ben", and the last one from 4 up is the text "a". Elements
  // picked from an array keep their indices as keys when there are gaps.
  const std::pair<std::string, std::string> kReads[] = {
      {scores + R"(orderBy="$key"&limitToFirst=2)", R"({"10":{"score":7},"9":{"score":"a"}})"},
      {scores + R"(orderBy="$key"&startAt="b"&endAt="c")", R"({"ben":{"score":3}})"},
      {scores + R"(orderBy="score"&limitToFirst=2)", R"({"ben":{"score":3},"cy":{"name":"x"}})"},
      {scores + R"(orderBy="score"&equalTo=7)", R"({"10":{"score":7},"amy":{"score":7}})"},
      {scores + R"(orderBy="score"&startAt=4&limitToLast=1)", R"({"9":{"score":"a"}})"},
      {"/" + id + R"(/list.json?orderBy="$value"&limitToLast=2)", R"({"0":5,"2":3})"},
      {"/" + id + R"(/nothing.json?orderBy="$key")", "null"},
  };
  for (const auto& [url, selected] : kReads) {
    SCOPED_TRACE(url);
    const HttpResponse read = Send("GET", url);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(nlohmann::json::parse(read.body), nlohmann::json::parse(selected));  // In any order.
  }

  // Each is refused with its reason instead of being ignored, so a caller does not mistake an
  // unfiltered answer for the one it asked for.
  const std::pair<std::string, std::string> kRefused[] = {
      {scores + "orderBy=bogus", "orderBy must be a valid JSON encoded path"},
      {scores + "limitToFirst=2", "orderBy must be defined when other query parameters are defined"},
      {scores + R"(orderBy="$key"&limitToFirst=0)", "limitToFirst must be a positive integer"},
      {scores + R"(orderBy="$key"&startAt=3)", R"(With orderBy "$key", a bound must be a string)"},
      {scores + R"(orderBy="score"&equalTo=1&startAt=0)", "equalTo cannot be given with startAt or endAt"},
      {scores + R"(orderBy="$key"&shallow=true)", "Mixing 'shallow' and querying parameters is not supported"},
      {scores + "shallow=1", "shallow must be true or false"},
      {scores + "format=export", "Unsupported query parameter: format"},
      {scores + "print=loud", "print must be pretty or silent"},
  };
  for (const auto& [url, reason] : kRefused) {
    SCOPED_TRACE(url);
    const HttpResponse read = Send("GET", url);
    EXPECT_EQ(read.status, 400);
    EXPECT_EQ(ParseJson(read.body)["error"]["message"], reason);
  }
  EXPECT_EQ(Send("PUT", "/" + id + "/x.json?timeout=3s", "1").status, 400);
  EXPECT_EQ(Send("GET", "/" + id + "/list.json?print=pretty&ns=tidemates").body, "[\n  5,\n  1,\n  3\n]");
}

TEST_F(LocalBackendTest, DocumentsAndTheirAddressesCountAgainstTheQuota) {
  const std::string entrant = "ENVS/prod/EVENTS/e1/USERS/" + id;
  // Commits a single document from plain fields, turned into the typed form that the service
  // expects.
  const auto commit = [&](const std::string& path, const Json& fields) {
    const Json write = {{"update", {{"name", kDocuments.substr(4) + "/" + path}, {"fields", ToTypedFields(fields)}}}};
    return Send("POST", kDocuments + ":commit", Json{{"writes", {write}}}.dump());
  };
  Sqlite db(folder.Root() / "data/backend.sqlite");
  // An address may be 320 characters long; one more is refused.
  EXPECT_EQ(commit(entrant, {{"email", std::string(321, 'e')}}).status, 400);
  ASSERT_EQ(commit(entrant, {{"email", std::string(320, 'e')}, {"fullname", "Robin"}}).status, 200);
  const int64_t one = TreeStore(db).Usage(id);
  EXPECT_GT(one, 2 * 320);  // The address is counted twice: in the document and in its index.

  // 900 KiB a document, so 24 of them take about 21 MiB and still fit, while 28 would pass 24 MiB.
  const std::string large(900 << 10, 'x');
  int events = 0;
  HttpResponse full;
  // Event 1 is the entry stored above, so that round replaces it instead of adding a document. Its
  // old size, and the address in the index, have to come off the count.
  while ((full = commit(fmt::format("ENVS/prod/EVENTS/e{}/USERS/{}", events, id), {{"note", large}})).status == 200) {
    ASSERT_LT(++events, 40);
  }
  EXPECT_EQ(full.status, 413);
  EXPECT_GE(events, 24);
  EXPECT_LE(TreeStore(db).Usage(id), 24 << 20);
  EXPECT_EQ(Send("PUT", "/" + id + "/more.json", Json(large).dump()).status, 413);  // The tree shares the quota.

  const int64_t counted = TreeStore(db).Usage(id);
  db.Run("DROP TABLE usage");
  TreeStore recounted(db);
  DocumentStore documents(db);
  EXPECT_EQ(recounted.Usage(id), counted);  // As a database from before the count would count it.
  // Deleted through one store and read through the other: the count lives in the database, not in
  // either object.
  documents.Delete(entrant);
  EXPECT_LT(recounted.Usage(id), counted);
}

TEST_F(LocalBackendTest, ACommitAppliesItsWritesInTurnAndStoresEachDocumentOnce) {
  const std::string name = kDocuments.substr(4) + "/users/" + id;
  // A masked write touches just the paths in its mask. A path that is in the mask but not in the
  // fields is removed.
  const auto masked = [&](Json fields, std::vector<std::string> paths) {
    return Json{{"update", {{"name", name}, {"fields", ToTypedFields(fields)}}},
                {"updateMask", {{"fieldPaths", paths}}}};
  };
  const Json whole = {{"update", {{"name", name}, {"fields", ToTypedFields({{"a", 1}, {"b", {{"c", 2}, {"d", 3}}}})}}}};
  // Each commit starts from what the one before left. In the first, "a" becomes 5, "b.e" is added
  // and "b.d" dropped, while "b.c" is outside the masks and survives. In the second, the number 5
  // gives way to a map, a path named twice does no harm, and backticks quote a key.
  const std::tuple<const char*, Json, Json> kCommits[] = {
      {"a whole document, then masked writes",
       Json::array({whole, masked({{"a", 5}}, {"a"}), masked({{"b", {{"e", 4}}}}, {"b.e", "b.d"}),
                    masked({}, {"missing.deeper"})}),
       {{"a", 5}, {"b", {{"c", 2}, {"e", 4}}}}},
      {"a field that is no map becomes one",
       Json::array({masked({{"a", {{"x", 1}}}}, {"a.x", "a.x", "`b`.c"})}),
       {{"a", {{"x", 1}}}, {"b", {{"e", 4}}}}},
      {"removed and made again", Json::array({Json{{"delete", name}}, masked({{"n", 1}}, {"n"})}), {{"n", 1}}},
  };
  for (const auto& [commit, writes, fields] : kCommits) {
    SCOPED_TRACE(commit);
    ASSERT_EQ(Send("POST", kDocuments + ":commit", Json{{"writes", writes}}.dump()).status, 200);
    EXPECT_EQ(FromTypedFields(ParseJson(Send("GET", kDocuments + "/users/" + id).body)["fields"]), fields);
  }

  // Deletes the document on condition that it exists; the next one writes it on condition that it
  // does not.
  const Json exists = {{"currentDocument", {{"exists", true}}}, {"delete", name}};
  const Json create = {{"currentDocument", {{"exists", false}}},
                       {"update", {{"name", name}, {"fields", Json::object()}}}};
  // Conditions are judged against the state that earlier writes of the same commit have produced,
  // not the state before it.
  const std::tuple<const char*, Json, int> kRefused[] = {
      {"a condition on what an earlier write removed", Json::array({Json{{"delete", name}}, exists}), 404},
      {"a condition on what an earlier write made", Json::array({Json{{"delete", name}}, whole, create}), 409},
      {"too many field paths", Json::array({masked({}, std::vector<std::string>(10'001, "a"))}), 400},
  };
  for (const auto& [commit, writes, status] : kRefused) {
    SCOPED_TRACE(commit);
    EXPECT_EQ(Send("POST", kDocuments + ":commit", Json{{"writes", writes}}.dump()).status, status);
    // The first two commits begin by deleting the document, so finding it unchanged proves that a
    // refused commit is undone as a whole.
    EXPECT_EQ(FromTypedFields(ParseJson(Send("GET", kDocuments + "/users/" + id).body)["fields"]), Json({{"n", 1}}));
  }
}

TEST_F(LocalBackendTest, ACommitRewritesAtMostEightMegabytesOfDocuments) {
  const auto entrant = [&](int event) {
    return fmt::format("{}/ENVS/dev/EVENTS/e{}/USERS/{}", kDocuments.substr(4), event, id);
  };
  const Json large = ToTypedFields({{"filler", std::string(900'000, 'x')}});
  // Nine writes that set one small field each. The request is tiny, but every document has to be
  // read and stored again in full.
  Json touch_all = Json::array();
  for (int event = 0; event < 9; ++event) {
    const Json write = {{"update", {{"name", entrant(event)}, {"fields", large}}}};
    ASSERT_EQ(Send("POST", kDocuments + ":commit", Json{{"writes", {write}}}.dump()).status, 200);
    touch_all.push_back({{"update", {{"name", entrant(event)}, {"fields", ToTypedFields({{"n", 1}})}}},
                         {"updateMask", {{"fieldPaths", {"n"}}}}});
  }
  // Nine documents of 900,000 bytes are 8.1 million, just under 8 MiB, so it is reading and
  // rewriting together, 16.2 million, that goes over.
  const HttpResponse refused = Send("POST", kDocuments + ":commit", Json{{"writes", touch_all}}.dump());
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(ParseJson(refused.body)["error"]["message"],
            "The commit is too large: it may read and rewrite at most 8 MiB of documents");
  // Four documents remain, 3.6 million bytes read and as many written, which fits.
  touch_all.erase(touch_all.begin() + 4, touch_all.end());
  EXPECT_EQ(Send("POST", kDocuments + ":commit", Json{{"writes", touch_all}}.dump()).status, 200);
}

TEST_F(LocalBackendTest, ANodeGrownPastWhatOneReadGivesIsReadInParts) {
  Sqlite db(folder.Root() / "data/backend.sqlite");
  // Written straight into the table, in one transaction, to build a node larger than one request
  // could.
  db.Atomically([&] {
    for (int leaf = 0; leaf <= 100'000; ++leaf) {
      // A thousand leaves to a node: number 100,000, the one past the limit, becomes "many/100/0",
      // so "many" has 101 children and the last holds a single value.
      db.Run("INSERT INTO leaves VALUES (?, '1')", {fmt::format("/{}/many/{}/{}/", id, leaf / 1'000, leaf % 1'000)});
    }
  });
  const std::string heavy = "/" + id + "/heavy";
  // Five texts of 4,000,000 bytes make 20 million. That is within the user's 24 MiB of storage but
  // more than the 16 MiB of one read.
  for (const char* key : {"a", "b", "c", "d", "e"}) {
    ASSERT_EQ(Send("PUT", heavy + "/" + key + ".json?print=silent", Json(std::string(4'000'000, 'x')).dump()).status,
              204);
  }
  // Asks for the node's tag as well, which must not open a way around the limit.
  const HttpResponse tagged =
      backend.Handle({"GET", heavy + ".json", {{"authorization", "Bearer " + token}, {"X-Firebase-ETag", "true"}}});
  for (const HttpResponse& refused : {Send("GET", "/" + id + "/many.json"), Send("GET", heavy + ".json"), tagged}) {
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(ParseJson(refused.body)["error"]["message"],
              "Too large to read at once: a read gives at most 100000 values and 16 MiB");
  }
  // The parts stay readable one by one. A node whose only key is 0 comes back as an array.
  EXPECT_EQ(ParseJson(Send("GET", "/" + id + "/many/100.json").body), Json::array({1}));
  EXPECT_EQ(ParseJson(Send("GET", "/" + id + "/many/7.json").body).size(), 1'000u);
  // The text and its two quotes.
  EXPECT_EQ(Send("GET", heavy + "/e.json").body.size(), 4'000'002u);
  // The limit is for players' reads; the operator gets the whole node.
  EXPECT_EQ(ParseJson(backend.Admin(std::vector<std::string>{"tree", "get", id + "/many"})).size(), 101u);
}

// A database from before the bound on width, with a node of `width` children under "/u/wide/".
void FillOldTree(const Path& file, int width, std::initializer_list<std::string> more = {}) {
  Sqlite db(file);
  // The older layout: WITHOUT ROWID keeps the values inside the index of paths. Opening a
  // TreeStore on such a file moves them out of it.
  db.Run("CREATE TABLE leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
  db.Atomically([&] {
    for (int child = 0; child < width; ++child)
      db.Run("INSERT INTO leaves VALUES (?, '1')", {fmt::format("/u/wide/{}/", child)});
    for (const std::string& path : more) db.Run("INSERT INTO leaves VALUES (?, '1')", {path});
  });
}

TEST(TreeStoreTest, ANodeStoredBeforeTheBoundIsCountedAndMayOnlyShrink) {
  TempFolder folder;
  // "deep" counts once despite its two leaves and "other" lies outside the node, so "wide" starts
  // with 1,997 + 2 = 1,999 children.
  FillOldTree(folder.Root() / "old.sqlite", 1'997, {"/u/wide/deep/a/", "/u/wide/deep/b/x/", "/u/wide/z/", "/u/other/"});
  Sqlite db(folder.Root() / "old.sqlite");
  TreeStore tree(db);
  // The 2,000th child still fits, and the next one throws.
  tree.Update("u/wide", {{"new", 1}});
  EXPECT_THROW(tree.Update("u/wide", {{"newer", 1}}), ApiError);
  // "deep/c" adds no child to "wide" and two are removed, leaving 1,998, so the two new ones below
  // fill it up again.
  tree.Update("u/wide", {{"deep/c", 1}, {"0", nullptr}, {"1", nullptr}});
  tree.Update("u/wide", {{"newer", 1}, {"newest", 1}});
  EXPECT_THROW(tree.Set("u/wide/again", 1), ApiError);
  EXPECT_EQ(tree.Read("u/wide").size(), 2'000u);

  // This node is past the bound from the start. It takes no new child, but removing one must work
  // even though 2,999 are still too many.
  FillOldTree(folder.Root() / "huge.sqlite", 3'000);
  Sqlite huge_db(folder.Root() / "huge.sqlite");
  TreeStore huge(huge_db);
  EXPECT_THROW(huge.Set("u/wide/new", 1), ApiError);
  huge.Set("u/wide/2999", nullptr);
  EXPECT_EQ(huge.Read("u/wide").size(), 2'999u);
}

TEST(TreeStoreTest, ATreeStoredWithItsValuesInTheIndexOfPathsKeepsThemOnceTheyMoveBesideIt) {
  TempFolder folder;
  FillOldTree(folder.Root() / "old.sqlite", 3, {"/u/other/"});
  {
    // In a block of its own, so the database is closed before it is opened a second time.
    Sqlite db(folder.Root() / "old.sqlite");
    TreeStore tree(db);
    EXPECT_EQ(db.Value("SELECT sql FROM sqlite_master WHERE name = 'leaves'").value().find("WITHOUT ROWID"),
              std::string::npos);
    // The first opening has moved the values; this one is written in the new layout, and the
    // second opening must find old and new alike.
    tree.Set("u/other", "x");
  }
  Sqlite db(folder.Root() / "old.sqlite");
  TreeStore tree(db);
  EXPECT_EQ(tree.Read("u"), Json::parse(R"({"other": "x", "wide": [1, 1, 1]})"));
}

// The database's files as the system's own, but for a process that ends as a kill would just before its `stop_at`-th
// write, truncation or sync of one of them.
class StoppedFiles {
 public:
  // SQLite calls back through plain function pointers, so the state is static and a process can
  // use one StoppedFiles at a time. The system's own VFS is copied first, and what is not replaced
  // here goes on working as before.
  explicit StoppedFiles(int stop_at) {
    stop_at_ = stop_at;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    // SQLite allocates this many bytes for an open file: room for the wrapper and, right behind
    // it, for the system's own file.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "stopped";
    vfs_.xOpen = Open;
    // Made the default, so a database opened without naming a VFS goes through it.
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }

 private:
  // `base` has to come first, since SQLite hands the file around as a pointer to it and Real casts
  // that pointer back.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  static void Step() {
    // _exit runs no destructors and no exit handlers, so nothing gets to roll back or close the
    // database, just as with a kill. Called before the real operation, which therefore does not
    // happen.
    if (++steps_ == stop_at_) _exit(0);
  }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* wrapped = reinterpret_cast<File*>(file);
    // The system's file lies directly after the wrapper, in the extra room that szOsFile asked
    // for.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int result = real_->xOpen(real_, name, wrapped->real, flags, out_flags);
    // SQLite takes null methods to mean that there is nothing to close, so a failed opening has to
    // be passed on that way.
    wrapped->base.pMethods = wrapped->real->pMethods ? &kMethods : nullptr;
    return result;
  }

  // Hands each call on to the system's file; writes, truncations and syncs are counted first.
  // Version 3 includes the shared memory and mapping calls, which are forwarded too.
  static constexpr sqlite3_io_methods kMethods = {
      .iVersion = 3,
      .xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      .xRead = [](sqlite3_file* f, void* data, int n,
                  sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), data, n, at); },
      .xWrite =
          [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            Step();
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
          },
      .xTruncate =
          [](sqlite3_file* f, sqlite3_int64 size) {
            Step();
            return Real(f)->pMethods->xTruncate(Real(f), size);
          },
      .xSync =
          [](sqlite3_file* f, int flags) {
            Step();
            return Real(f)->pMethods->xSync(Real(f), flags);
          },
      .xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      .xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      .xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      .xCheckReservedLock = [](sqlite3_file* f,
                               int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      .xFileControl = [](sqlite3_file* f, int op,
                         void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      .xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      .xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      .xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                    void volatile** out) { return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out); },
      .xShmLock = [](sqlite3_file* f, int at, int n,
                     int flags) { return Real(f)->pMethods->xShmLock(Real(f), at, n, flags); },
      .xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      .xShmUnmap = [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
      .xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n,
                   void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); },
      .xUnfetch = [](sqlite3_file* f, sqlite3_int64 at,
                     void* page) { return Real(f)->pMethods->xUnfetch(Real(f), at, page); },
  };

  static inline int stop_at_ = 0;
  static inline int steps_ = 0;
  static inline sqlite3_vfs* real_ = nullptr;
  // Static because SQLite keeps the pointer it was registered with.
  static inline sqlite3_vfs vfs_{};
};

TEST(TreeStoreTest, AKillAtAnyWriteOfTheMoveOfAnOldTreesValuesLeavesThemAllReadable) {
  TempFolder folder;
  const Path old = folder.Root() / "old.sqlite";
  FillOldTree(old, 30, {"/u/other/"});
  const Path file = folder.Root() / "moved.sqlite";
  // Tries the first write, then the second and so on, until a child gets through the whole move
  // without being stopped.
  for (int stop_at = 1;; ++stop_at) {
    SCOPED_TRACE(stop_at);
    // The log and shared memory of the round before would otherwise be taken for part of the fresh
    // copy.
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
    std::filesystem::copy_file(old, file);
    // The stop ends just the child. The parent never counts a step or registers the VFS, so each
    // child starts from zero and the parent reads with the system's own files.
    const pid_t child = fork();
    if (child == 0) {
      const StoppedFiles stopped(stop_at);
      Sqlite db(file);
      const TreeStore tree(db);
      // Tells a finished move from a stopped one, which exits with 0.
      _exit(100);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Opening the file again has to recover from the stop and complete the move. All 31 values are
    // then expected.
    Sqlite db(file);
    TreeStore tree(db);
    const Json read = tree.Read("u");
    ASSERT_EQ(read["wide"].size(), 30u);
    ASSERT_EQ(read["other"], 1);
    // Comes after the checks, so the undisturbed move is verified as well.
    if (WEXITSTATUS(status) == 100) break;
    ASSERT_LT(stop_at, 1'000);
  }
}

TEST_F(LocalBackendTest, AnOperatorReadsAKeyStoredBeforeKeysHadToBeUtf8) {
  // Goes around the backend, which refuses such a key today. Each of the two bytes that are not
  // UTF-8 is shown as one replacement character.
  Sqlite(folder.Root() / "data/backend.sqlite").Run("INSERT INTO leaves VALUES (?, '1')", {"/" + id + "/\xff\xfe/"});
  EXPECT_EQ(backend.Admin(std::vector<std::string>{"tree", "get", id}), "{\"\uFFFD\uFFFD\":1}");
}

// Only a damaged or hand-edited database holds a value nested past what a write takes, in its text or in its path;
// building or writing one would take a stack as deep as it is. It is left out, and the rest of the node is read.
TEST_F(LocalBackendTest, AValueNestedPastTheLimitIsLeftOutOfEveryRead) {
  std::string deep_path = "/" + id + "/deep/";
  // A path of 100,000 levels, to go with the value below whose text is nested as deeply.
  for (int level = 0; level < 100'000; ++level) deep_path += "a/";
  Sqlite db(folder.Root() / "data/backend.sqlite");
  // Two rows lie past the limit, one by its text and one by its path. The 60 brackets of "fine"
  // are within it and must come back.
  for (const auto& [path, value] : {std::pair{"/" + id + "/status/gems/", std::string("\"25\"")},
                                    {"/" + id + "/status/note/", std::string(100'000, '[') + std::string(100'000, ']')},
                                    {deep_path, std::string("1")},
                                    {"/" + id + "/fine/", std::string(60, '[') + std::string(60, ']')}}) {
    db.Run("INSERT INTO leaves VALUES (?, ?)", {path, value});
  }
  const Json expected = {{"fine", ParseJson(std::string(60, '[') + std::string(60, ']'))},
                         {"status", {{"gems", "25"}}}};
  EXPECT_EQ(ParseJson(Send("GET", "/" + id + ".json").body), expected);
  EXPECT_EQ(ParseJson(backend.Admin(std::vector<std::string>{"tree", "get", id})), expected);
  // Asked for directly, the value that is left out reads as null, the same as one that is not
  // there.
  EXPECT_EQ(Send("GET", "/" + id + "/status/note.json").body, "null");
  EXPECT_EQ(Send("GET", "/" + id + "/status/note.json?shallow=true").body, "null");
}

TEST(AccountPaceTest, PastTheBucketRequestsWaitTheirTurnAnAddressTwoAtATime) {
  AccountPace pace;
  std::atomic<int> gone = 0;
  std::vector<int> refused;
  const auto admit = [&](const std::string& address) {
    pace.Admit(address, [&] { ++gone; }, [&](int seconds) { refused.push_back(seconds); });
  };
  // One request from each of kAtOnce addresses uses up the bucket, and these go through before
  // Admit returns.
  for (int address = 0; address < AccountPace::kAtOnce; ++address) admit("a" + std::to_string(address));
  EXPECT_EQ(gone, AccountPace::kAtOnce);
  // Two requests of one address may wait; the third is turned away at once and told to come back
  // in a second.
  for (int request = 0; request < 3; ++request) admit("one");
  EXPECT_EQ(refused, std::vector<int>{1});
  // The waiting ones go in real time, so this polls for up to five seconds and stops as soon as
  // both are through.
  for (int wait = 0; wait < 500 && gone < AccountPace::kAtOnce + 2; ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(gone, AccountPace::kAtOnce + 2);
}

TEST(NameFilterTest, MasksBarredWordsAndSparesInnocentNames) {
  // A plain entry bars the word when it stands alone, which spares "Cassandra". A star in front
  // bars it inside other words too.
  const std::vector<std::string> barred = {"ass", "*darn"};
  EXPECT_EQ(FilterName("Cassandra", barred), "Cassandra");
  // The digit 5 is read as an s, and the mask is as long as what it hides.
  EXPECT_EQ(FilterName("Big A55", barred), "Big ***");
  EXPECT_EQ(FilterName("GoshDARNit", barred), "Gosh****it");
}

}  // namespace
}  // namespace tidemates::server

// Conditional reads and writes of the tree database, as a peer that names version tags sees them.

#include <gtest/gtest.h>

#include "server/backend.h"
#include "support/temp_folder.h"

namespace tidemates::server {
namespace {

// Requests go straight into Backend::Handle, with no socket or client in between. The constructor
// signs up an account that way, and Send puts its token on the requests built by Read and SetIf:
// the first asks for a node's tag, the second names one as the condition of a write. Each test has
// its own folder and backend, so a node is absent until that test writes it.
class TreeTagsTest : public testing::Test {
 protected:
  TreeTagsTest() {
    const Json session =
        ParseJson(backend.Handle({"POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp", {}, "{}"}).body);
    id = session["localId"];
    token = session["idToken"];
  }

  HttpResponse Send(std::string method, const std::string& path,
                    std::vector<std::pair<std::string, std::string>> headers, std::string body = "") {
    headers.emplace_back("authorization", "Bearer " + token);
    return backend.Handle({std::move(method), "/" + path + ".json", std::move(headers), std::move(body)});
  }
  HttpResponse Read(const std::string& path) { return Send("GET", path, {{"X-Firebase-ETag", "true"}}); }
  HttpResponse SetIf(const std::string& path, std::string_view tag, std::string body, std::string method = "PUT") {
    return Send(std::move(method), path, {{"if-match", std::string(tag)}}, std::move(body));
  }

  // The order matters: the backend's initializer reads the folder's root, so the folder has to be
  // built first and destroyed last.
  TempFolder folder;
  Backend backend{{.data = folder.Root() / "data", .content = folder.Root() / "content"}};
  std::string id;
  std::string token;
};

TEST_F(TreeTagsTest, AWriteThatNamesATagLandsOnlyWhileTheValueStillHasIt) {
  const std::string message = "inbox/" + id + "/gift";
  ASSERT_EQ(Send("PUT", message, {}, R"({"status": 0, "gems": 5})").status, 200);
  const HttpResponse first = Read(message);
  // Keys come back sorted, whatever order they were written in, so "gems" now precedes "status".
  EXPECT_EQ(first.body, R"({"gems":5,"status":0})");
  const std::string tag(first.Header("ETag"));
  ASSERT_FALSE(tag.empty());
  EXPECT_EQ(Read(message).Header("ETag"), tag);

  const HttpResponse claimed = SetIf(message, tag, R"({"status": 1, "gems": 5})");
  EXPECT_EQ(claimed.status, 200);
  EXPECT_EQ(claimed.Header("ETag"), Read(message).Header("ETag"));
  EXPECT_NE(claimed.Header("ETag"), tag);

  // A second device that read the message before the claim.
  const HttpResponse refused = SetIf(message, tag, R"({"status": 1, "gems": 5, "claimedTS": 9})");
  EXPECT_EQ(refused.status, 412);
  EXPECT_EQ(refused.body, R"({"gems":5,"status":1})");
  EXPECT_EQ(refused.Header("ETag"), claimed.Header("ETag"));
  EXPECT_EQ(Read(message).body, R"({"gems":5,"status":1})");

  // Deletion is bound by the same condition. The refused write left the node's tag as the claim
  // made it, so that tag still works here.
  EXPECT_EQ(SetIf(message, tag, "", "DELETE").status, 412);
  EXPECT_EQ(SetIf(message, claimed.Header("ETag"), "", "DELETE").status, 200);
  EXPECT_EQ(Read(message).body, "null");
}

TEST_F(TreeTagsTest, TheTagOfNothingCreatesANodeOnce) {
  const std::string node = id + "/progress";
  // A node that holds nothing has a tag too. Naming it means "write only if there is still
  // nothing", so of two such writes the second gets 412.
  const std::string absent(Read(node).Header("ETag"));
  // Built by hand because Send appends ".json" to the path and leaves no place for a query. The
  // silent answer has no body to report, yet still carries the new tag.
  const HttpResponse silent = backend.Handle({"PUT",
                                              "/" + node + ".json?print=silent",
                                              {{"if-match", absent}, {"authorization", "Bearer " + token}},
                                              R"({"t": "1"})"});
  EXPECT_EQ(silent.status, 204);
  EXPECT_EQ(silent.Header("ETag"), Read(node).Header("ETag"));
  EXPECT_EQ(SetIf(node, absent, R"({"t": "2"})").status, 412);
  EXPECT_EQ(Read(node).body, R"({"t":"1"})");
}

TEST_F(TreeTagsTest, RequestsWithoutTagsAreAnsweredAsBeforeAndTagsKeepTheAccessRules) {
  const std::string node = id + "/status";
  const HttpResponse plain = Send("GET", node, {});
  EXPECT_EQ(plain.body, "null");
  EXPECT_TRUE(plain.Header("ETag").empty());
  EXPECT_TRUE(Send("PUT", node, {}, R"({"gems": "5"})").Header("ETag").empty());

  // The tag is current, so none of the refusals below comes from a stale one: a PATCH takes no
  // condition, another user's node stays closed, and a broken body is rejected.
  const std::string tag(Read(node).Header("ETag"));
  EXPECT_EQ(SetIf(node, tag, R"({"gems": "6"})", "PATCH").status, 400);
  EXPECT_EQ(SetIf("someone_else/status", tag, R"({"gems": "6"})").status, 401);
  EXPECT_EQ(SetIf(node, tag, "{").status, 400);
  EXPECT_EQ(Read(node).body, R"({"gems":"5"})");
}

}  // namespace
}  // namespace tidemates::server

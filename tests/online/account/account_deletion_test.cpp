#include "core/state/player_file.h"
#include "engine/base/files.h"
#include "engine/platform/platform.h"
#include "online/account/deletion_mark.h"
#include "online/backend/firebase_manager.h"
#include "support/analytics_events.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class AccountDeletionTest : public OnlineTest {
 protected:
  AccountDeletionTest() {
    Launch();
    for (Event<bool>* report : {&FirebaseManager::OnUserDataDeleted, &FirebaseManager::OnUserDeleted}) {
      report->Subscribe(&listener, [this](bool ok) { reports.push_back(ok); });
    }
  }

  void WriteAndWait(int value) {
    FirebaseManager::SaveOp({.dictData = {{"n", value}}});
    game.Wait(2s);
  }

  Tracked listener;
  std::vector<bool> reports;
};

TEST_F(AccountDeletionTest, NothingBringsTheNodeBackUnlessTheUserCannotBeDeleted) {
  FirebaseManager::DeleteUserData();
  WriteAndWait(1);
  WriteAndWait(2);
  EXPECT_TRUE(Cloud("$uid").is_null());

  FailRequests("accounts:delete");
  FirebaseManager::DeleteUser();
  game.Wait(2s);
  WriteAndWait(3);
  EXPECT_EQ(Cloud("$uid/n"), 3);

  FailRequests("");
  FirebaseManager::DeleteUser();
  game.Wait(2s);
  EXPECT_EQ(reports, (std::vector{true, false, true}));
  EXPECT_EQ(AnalyticsEvents("user_reset").size(), 1);
}

TEST_F(AccountDeletionTest, ARefusedOrFailedRemovalLeavesTheRequestsRunning) {
  FirebaseManager::QueryOp({});
  FirebaseManager::DeleteUserData();
  EXPECT_TRUE(Logged("manager is busy"));
  game.Wait(2s);

  FailRequests("DELETE:");
  FirebaseManager::DeleteUserData();
  WriteAndWait(1);
  EXPECT_EQ(reports, (std::vector{false, false}));
  EXPECT_EQ(Cloud("$uid/n"), 1);
}

TEST_F(AccountDeletionTest, ALaunchThatFindsTheMarkCarriesTheDeletionOnAndDoesNothingElse) {
  const std::string user = FirebaseManager::PlayerId();
  WriteAndWait(1);
  ASSERT_TRUE(AccountDeletion::Begin(user));
  EXPECT_EQ(FirebaseManager::PlayerId(), "");

  // Refused, the deletion waits for the next launch, and nobody signs in meanwhile.
  FailRequests("DELETE:");
  Launch();
  EXPECT_EQ(FirebaseManager::PlayerId(), "");
  EXPECT_EQ(Admin({"users"}), user);
  EXPECT_EQ(Cloud(user + "/n"), 1);
  EXPECT_TRUE(PlayerFile::Exists("savegame.dat"));
  EXPECT_FALSE(Platform::Current().QuitRequested());

  FailRequests("");
  Launch();
  EXPECT_TRUE(Platform::Current().QuitRequested());
  EXPECT_EQ(Admin({"users"}), "");
  EXPECT_TRUE(Cloud(user).is_null());
  EXPECT_FALSE(PlayerFile::Exists("savegame.dat"));
  EXPECT_EQ(AnalyticsEvents("user_reset").size(), 1);
}

// Of the files of this device, those that name `text`. The backend's database and the journal of the stand-ins stand
// for what lies outside the device.
std::vector<std::string> FilesNaming(const std::string& text) {
  const DataFolder& folders = Platform::Current().Folders();
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.root)) {
    const Path& path = entry.path();
    if (!entry.is_regular_file() || path.string().starts_with(folders.Backend().string()) ||
        path.filename() == folders.Journal().filename()) {
      continue;
    }
    if (ReadFile(path).value_or("").find(text) != std::string::npos) found.push_back(path.string());
  }
  return found;
}

// A deletion that ran through, here carried on by a launch, leaves no file on the device that names the account, not
// even a report that was delivered before the wipe. In the backend, only the inbox and the user's document in "users"
// name it, and that document holds no push token: the entries of every event go too, those that this device never
// knew among them (an earlier event's, one from another device).
TEST_F(AccountDeletionTest, ADeletionThatRanThroughLeavesNoTraceOfTheAccount) {
  const std::string user = FirebaseManager::PlayerId();
  FirebaseManager::UpdatePushToken("token");
  for (const char* event : {"ENVS/prod/EVENTS/spring/USERS/", "ENVS/dev/EVENTS/summer/USERS/"}) {
    Admin({"document", "set", event + user,
           R"({"userId":")" + user + R"(","fullname":"Ann Shore","email":"ann@example.com"})"});
  }
  Admin({"document", "set", "ENVS/prod/EVENTS/spring/USERS/other", R"({"userId":"other","fullname":"Sam"})"});
  Admin({"tree", "set", "inbox/" + user + "/gift", R"({"creationTS":1})"});
  WriteAndWait(1);
  ASSERT_THAT(Admin({"mentions", user}), testing::HasSubstr("spring"));
  ASSERT_EQ(Admin({"document", "get", "users/" + user}), R"({"pushToken":"token"})");
  ASSERT_TRUE(AccountDeletion::Begin(user));
  Launch();
  ASSERT_TRUE(Platform::Current().QuitRequested());
  EXPECT_EQ(AnalyticsEvents("user_reset").size(), 1);
  EXPECT_THAT(FilesNaming(user), testing::IsEmpty());
  EXPECT_EQ(Admin({"mentions", user}), R"(["document users/)" + user + R"(","tree inbox/)" + user + R"("])");
  EXPECT_EQ(Admin({"document", "get", "users/" + user}), "{}");
  EXPECT_EQ(Admin({"document", "get", "ENVS/prod/EVENTS/spring/USERS/other"}),
            R"({"userId":"other","fullname":"Sam"})");
}

// The mark reaches its commit's record but cannot be put in place, so its commit stands: the deletion is said not to
// start, and no later commit or launch leaves the mark for the next process.
TEST_F(AccountDeletionTest, AMarkThatCouldNotBePutInPlaceStartsNoDeletionLater) {
  const std::string user = FirebaseManager::PlayerId();
  WriteAndWait(1);
  SetWriteHook([](WriteStep step, const Path& target, std::size_t) {
    return step != WriteStep::Rename || target.filename() != "deletion.dat";
  });
  EXPECT_FALSE(AccountDeletion::Begin(user));
  SetWriteHook({});
  game.Wait(2s);
  Launch();
  // What the next process reads, and would carry the deletion on by.
  EXPECT_FALSE(PlayerFile::Exists("deletion.dat"));
}

}  // namespace
}  // namespace tidemates

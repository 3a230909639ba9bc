/*
 * Plays a raffle campaign through the running app and checks it on three sides: the model on the
 * device, the entrant's document on the backend and the analytics events. The fixture stores a
 * campaign before the app launches, signals then earn progress, and time passed on the game lets
 * uploads finish before the document is read back. Failed requests and refused disk writes show
 * what a half-done sign-up leaves behind. The last tests need no campaign: they drive the meter,
 * its marks, the entrant's details and the form's rules directly.
 */
#include "core/popups/popup_manager.h"
#include "engine/base/files.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "integrations/social/gpgs_manager.h"
#include "online/account/deletion_mark.h"
#include "online/backend/firebase_manager.h"
#include "online/liveops/live_ops_campaign_service.h"
#include "online/raffle/progress_meter.h"
#include "online/raffle/raffle_campaign_service.h"
#include "online/raffle/raffle_progress.h"
#include "online/raffle/raffle_register.h"
#include "support/analytics_events.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using Form = UI::RaffleRegisterScreenController;

// Episodes 1 and 2 give 1 and 2 tokens; 10 and 30 gems give 1 each.
std::string Record(const std::string& id) {
  // Builds one step of a goal: the total to reach and the tokens that reaching it adds.
  const auto tier = [](int threshold, int tokens) {
    return Json{{"threshold", threshold}, {"rewards", Json::array({{{"currency", "TOKENS"}, {"amount", tokens}}})}};
  };
  // Tiers add up, so a full campaign is worth 1 + 2 + 1 + 1 = 5 tokens. That is the 5 in the "1/5"
  // and "5/5" that the popup tests look for.
  const Json goals = {{{"currency", "EPISODES"}, {"tiers", {tier(1, 1), tier(2, 2)}}},
                      {{"currency", "GEMS"}, {"tiers", {tier(10, 1), tier(30, 1)}}}};
  // The end lies decades ahead, so the campaign is still running whenever a test plays it.
  return DumpJson(
      Json::array({{{"id", id}, {"type", "competition"}, {"end_time", {{"epoch", 4000000000}}}, {"goals", goals}}}));
}

// Shared steps for the campaign tests. PathOf is tied to the "summer" campaign, so Entrant cannot
// show the entry of another one.
class RaffleTest : public OnlineTest {
 protected:
  // Stored before a test body calls Begin, so the first launch already finds the campaign.
  RaffleTest() { Admin({"parameter", "set", "live_ops_campaigns", Record("summer")}); }

  // Starts a session, and may be called again in a test to stand for a later launch.
  void Begin() {
    Launch();
    // The id is read after Launch, because a restarted app has an empty one until its sign-in is
    // through.
    App::signals.Raise(BeginGameSignal{.userId = FirebaseManager::PlayerId()});
    game.Wait(2s);
  }
  void OpenPopup() {
    PopupManager::Initialize();
    App::signals.Raise(RequestPopupSignal{.byUser = true, .popupId = "PopupRaffle"});
  }
  // Returns the future after two seconds of game time, by which a registration has either ended or
  // failed, so callers can ask for its outcome at once. A test that needs two registrations to
  // overlap has to spawn the first one itself.
  Future<bool> Register(const std::string& email) {
    const auto result = Spawn(Raffle(), Raffle()->TryRegisterEmailAsync(Raffle()->UserId(), email, "Robin", true));
    game.Wait(2s);
    return result;
  }

  // Looked up at each call, so a test that restarts the app does not go on using the service from
  // before.
  static Ref<RaffleCampaignService> Raffle() { return RaffleCampaignService::Service(); }
  static UI::RaffleModel& Model() { return UI::RaffleModel::Shared(); }
  static std::string PathOf(const std::string& user) { return "ENVS/prod/EVENTS/summer/USERS/" + user; }
  // Reads the document of whoever is signed in now, which matters once a test switches accounts.
  static Json Entrant() { return ParseJson(Admin({"document", "get", PathOf(FirebaseManager::PlayerId())})); }
};

// The 45 gems count as 30, the highest threshold, which gives 1 + 1 tokens; the first episode adds
// 1, hence 3.
TEST_F(RaffleTest, EarnsUpToTheGoalAndUploadsWhatArrivesDuringAnUpload) {
  Begin();
  // A spend of nothing must earn nothing and report nothing: only two events are found below.
  App::signals.Raise(SpentGemsSignal{0});
  App::signals.Raise(SpentGemsSignal{45});
  // Not waited for, so the episode is completed while this upload is still under way and has to
  // reach the backend by a further one.
  Spawn(Raffle(), Raffle()->UpdateSnapshotAsync());
  App::signals.Raise(EpisodeCompleteSignal{});
  game.Wait(2s);
  EXPECT_EQ(Entrant()["wallet"]["GEMS"], 30);
  EXPECT_EQ(Entrant()["wallet"]["TOKENS"], 3);

  const std::vector<Json> earned = AnalyticsEvents("comp_earn_token");
  // One event per signal that earned something, not per tier: the spend passes both gem tiers and
  // reports 2 tokens together. The second event carries the running total of 3.
  ASSERT_EQ(earned.size(), 2);
  EXPECT_EQ(AsInteger(earned[0]["tokensEarned"]), 2);
  EXPECT_EQ(earned[1]["source"], "EPISODES");
  EXPECT_EQ(earned[1]["campaignId"], "summer");
  EXPECT_EQ(AsInteger(earned[1]["p_tokens"]), 3);
}

// The account's deletion takes the entry, with the name and address of the sign-up, and no upload brings it back: not
// the one under way as the deletion begins, nor those of the progress made since.
TEST_F(RaffleTest, AnAccountsDeletionTakesTheEntryAndNoUploadBringsItBack) {
  Begin();
  ASSERT_TRUE(Register("robin@example.com").Get());
  // Kept now, so the last check asks for this player's document whoever is signed in by then.
  const std::string user = FirebaseManager::PlayerId();
  ASSERT_EQ(Entrant()["fullname"], "Robin");
  App::signals.Raise(SpentGemsSignal{45});
  // Begun but given no time to finish, so the deletion overtakes it.
  const Future<bool> under_way = Spawn(Raffle(), Raffle()->UpdateSnapshotAsync());
  ASSERT_TRUE(AccountDeletion::Begin(user));
  FirebaseManager::DeleteUserData();
  App::signals.Raise(EpisodeCompleteSignal{});
  const Future<bool> after = Spawn(Raffle(), Raffle()->UpdateSnapshotAsync());
  game.Wait(5s);
  // The upload that was under way still reports success, while the one begun after the deletion
  // gives false. Either way the document must be gone.
  EXPECT_TRUE(under_way.Get());
  EXPECT_FALSE(after.Get());
  EXPECT_EQ(Admin({"document", "get", PathOf(user)}), "null");
}

// One episode before the restart and one after it make 2, worth 1 + 2 = 3 tokens. The server's 10
// gems add 1, so the merged wallet holds 4.
TEST_F(RaffleTest, KeepsProgressThroughALaunchWithoutAUserAndMergesItWithTheServers) {
  Begin();
  const std::string user = FirebaseManager::PlayerId();
  App::signals.Raise(EpisodeCompleteSignal{});

  RestartApp();
  // Two frames are too few for a sign-in, which leaves the app without a user, as the next line
  // makes sure.
  game.Step(2);
  ASSERT_EQ(FirebaseManager::PlayerId(), "");
  App::signals.Raise(BeginGameSignal{});
  App::signals.Raise(EpisodeCompleteSignal{});
  EXPECT_EQ(Raffle()->TokensToDeposit(), 3);

  // The server's wallet has gems alone and the device has earned episodes alone, so finding the
  // worth of both afterwards proves a merge and not a victory of one side.
  Admin(
      {"document", "set", PathOf(user), DumpJson({{"userId", user}, {"email", "a@b.co"}, {"wallet", {{"GEMS", 10}}}})});
  Begin();
  // The device never registered; it learns of the sign-up from the address in the server's
  // document.
  EXPECT_TRUE(Model().userInfo.signedUp);
  EXPECT_EQ(Entrant()["wallet"]["EPISODES"], 2);
  EXPECT_EQ(Entrant()["wallet"]["TOKENS"], 4);
  EXPECT_EQ(Raffle()->TokensToDeposit(), 0);
}

TEST_F(RaffleTest, AnotherCampaignOrPlayerStartsFromNothing) {
  Begin();
  // Completes one episode and deposits what it earned. A first episode gives 1 token, but a second
  // one in the same campaign would give 2, so a count of 1 shows that progress began anew.
  const auto earn_and_deposit = [] {
    App::signals.Raise(EpisodeCompleteSignal{});
    Raffle()->DepositTokens(Raffle()->TokensToDeposit());
    return Raffle()->DepositedCount();
  };
  ASSERT_EQ(earn_and_deposit(), 1);

  // Hands over the new campaign directly, in place of the stored "summer" record.
  LiveOpsCampaignService::Service()->ParseRemoteConfig(Record("winter"));
  game.Step(2);
  Raffle()->FetchActiveCampaign();
  EXPECT_EQ(Model().eventId, "winter");
  EXPECT_EQ(Raffle()->DepositedCount(), 0);
  EXPECT_EQ(earn_and_deposit(), 1);

  Raffle()->TestInit();
  EXPECT_EQ(Model().CalcTokensEarned(), 0);
}

// The owner connects, signs out, and a new player then connects to the same profile and so becomes
// the owner again. The new player's empty progress must not replace the owner's entry on the way.
TEST_F(RaffleTest, ASwitchOfAccountsLeavesTheOwnersEntryWhole) {
  Begin();
  const auto connect = [this] {
    App::GPGS()->SignIn();
    game.Tap("Continue as Robin");
    game.Wait(3s);
  };
  const std::string owner = FirebaseManager::PlayerId();
  App::signals.Raise(EpisodeCompleteSignal{});
  ASSERT_TRUE(Register("robin@example.com").Get());
  connect();

  // After this, Begin signs in a different player, who has neither registered nor earned a token.
  FirebaseManager::SignOutDeveloper();
  Begin();
  ASSERT_NE(FirebaseManager::PlayerId(), owner);
  connect();
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);
  App::signals.Raise(SpentGemsSignal{10});
  game.Wait(2s);
  EXPECT_EQ(Entrant()["email"], "robin@example.com");
  // The owner's episode and the 10 gems give 1 token each. An entry overwritten by the switch
  // would hold 1.
  EXPECT_EQ(Entrant()["wallet"]["TOKENS"], 2);
}

TEST_F(RaffleTest, RegistersAnAddressOnceAndForgetsOneThatCouldNotBeStored) {
  Begin();
  // Another entrant already has this address in lower case. The attempt below differs in case
  // alone and must still count as taken.
  Admin({"document", "set", PathOf("other"), R"({"userId": "other", "email": "sam@example.com"})"});
  EXPECT_FALSE(Register("Sam@Example.com").Get());

  FailRequests(":commit");
  // The failed commit surfaces as one uncaught error, which the fixture has to be told to expect.
  expected_uncaught_errors = 1;
  EXPECT_TRUE(Register("robin@example.com").Failed());
  FailRequests("");
  // A new session must not bring back the sign-up that the backend did not store.
  Begin();
  EXPECT_FALSE(Model().userInfo.signedUp);

  EXPECT_TRUE(Register("Robin@Example.com").Get());
  EXPECT_EQ(Entrant()["email"], "robin@example.com");
  // The address now belongs to this very player, so registering it again succeeds instead of
  // clashing with itself.
  EXPECT_TRUE(Register("ROBIN@example.com").Get());
}

// The sign-up's report is written before the entry goes to the backend: on a full disk neither goes.
TEST_F(RaffleTest, AnEntryGoesToTheBackendOnlyOnceItsReportIsOnDisk) {
  Begin();
  // The hook refuses the write of a record and lets the other steps through, which stands for the
  // full disk.
  SetWriteHook([](WriteStep step, const Path&, std::size_t) { return step != WriteStep::Record; });
  expected_uncaught_errors = 1;
  EXPECT_TRUE(Register("robin@example.com").Failed());
  SetWriteHook({});
  EXPECT_EQ(Entrant()["email"], "") << Entrant();
  game.Wait(2s);
  EXPECT_THAT(AnalyticsEvents("comp_email_registered"), testing::IsEmpty());

  EXPECT_TRUE(Register("robin@example.com").Get());
  EXPECT_EQ(Entrant()["email"], "robin@example.com");
  // Reporting the same sign-up a second time must add no event, so the count below stays at 1.
  Raffle()->SignedUp(Raffle()->UserId());
  game.Wait(2s);
  EXPECT_EQ(AnalyticsEvents("comp_email_registered").size(), 1);
}

// A registration that fails puts back the details it replaced, which must not be another registration's.
TEST_F(RaffleTest, ARegistrationWhileAnotherRunsLeavesNoDetailsOfEither) {
  Begin();
  FailRequests(":commit");
  // Both registrations fail, with one uncaught error apiece.
  expected_uncaught_errors = 2;
  // Spawned directly, since Register would let two seconds pass and the first would be over before
  // the second began.
  const auto first =
      Spawn(Raffle(), Raffle()->TryRegisterEmailAsync(Raffle()->UserId(), "robin@example.com", "Robin", true));
  EXPECT_TRUE(Register("sam@example.com").Failed());
  EXPECT_TRUE(first.Failed());
  FailRequests("");
  // Had the second registration kept the first one's details as those to put back, they would
  // reappear here.
  EXPECT_EQ(Model().userInfo.email, "");
  EXPECT_EQ(Model().userInfo.fullname, "");

  EXPECT_TRUE(Register("robin@example.com").Get());
  EXPECT_EQ(Entrant()["email"], "robin@example.com");
}

TEST_F(RaffleTest, RecordsProgressAsSeenOnlyOnceItsRunUpHasEnded) {
  Begin();
  App::signals.Raise(SpentGemsSignal{20});
  OpenPopup();
  // Closed at once, before the meters have run up: the 20 gems stay unclaimed and the visit does
  // not count as a skipped sign-up.
  game.Tap("@PopupRaffle/Close");
  game.Wait(5s);
  EXPECT_EQ(Model().claimedWallet.GetBalance("GEMS"), 0);
  EXPECT_EQ(Model().userInfo.registerSkips, 0);

  OpenPopup();
  game.Wait(5s);
  // 20 gems have passed the tier at 10 and not the one at 30, which is one token of five.
  EXPECT_TRUE(IsVisible("1/5"));
  EXPECT_TRUE(IsVisible("20"));
  EXPECT_EQ(Model().claimedWallet.GetBalance("GEMS"), 20);
  // Tiers share the meter evenly, whatever their thresholds: 10 gems fill half, and 20 is halfway
  // from 10 to 30, so 0.5 + 0.25 = 0.75. A plain 20 / 30 would give 0.67.
  EXPECT_FLOAT_EQ(UI::RaffleProgressUIController::MeterProgress(*Model().FindGoal("GEMS"), 20), 0.75f);

  game.Tap("How it works");
  game.Tap("@PopupRaffle/Close");
  EXPECT_EQ(Model().userInfo.registerSkips, 1);
  // Visits count both openings, skips just the one that was seen to its end.
  EXPECT_EQ(Model().userInfo.popupVisits, 2);
}

TEST_F(RaffleTest, ThanksAnEntrantWhoHasEveryTokenAndAsksAnyOtherToSignUp) {
  Begin();
  // 30 gems give 2 tokens and two episodes 1 + 2, so the player has all 5 without having entered.
  App::signals.Raise(SpentGemsSignal{30});
  for (int episode = 0; episode < 2; ++episode) App::signals.Raise(EpisodeCompleteSignal{});
  OpenPopup();
  game.Tap("@CompleteNotEntered/Action");
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("@Form/Fill"));
  Scenes::FindFirst<Form>()->FillWithValidDummyData();
  // Terms and age are ticked before the form is submitted.
  for (const char* control : {"@AcceptTerms", "@Age", "@Submit"}) game.Tap(control);
  game.Wait(3s);
  EXPECT_TRUE(IsVisible("All your entries are in.*"));
  EXPECT_TRUE(IsVisible("5/5"));
}

TEST_F(RaffleTest, AClaimOnItsOwnRunsTheMetersUpToWhatWasEarnedSinceAndRecordsIt) {
  Begin();
  App::signals.Raise(SpentGemsSignal{20});
  OpenPopup();
  game.Wait(5s);
  ASSERT_EQ(Model().claimedWallet.GetBalance("GEMS"), 20);

  // Earned while the popup is open. 25 reaches no new tier, so the amount moves and the tokens do
  // not.
  App::signals.Raise(SpentGemsSignal{5});
  Scenes::FindFirst<UI::RaffleProgressUIController>()->ClaimUnclaimed();
  game.Wait(5s);
  EXPECT_EQ(Model().claimedWallet.GetBalance("GEMS"), 25);
  EXPECT_TRUE(IsVisible("25"));
}

TEST_F(ScreenTest, AMeterFillsOverTimeAndNoFurtherThanItsEnd) {
  Show(R"(<Image name="Bar" fillMethod="Horizontal" fillAmount="0"><ProgressMeterUI progressBar="."/></Image>)");
  const auto meter = Get<UI::ProgressMeterUI>("Bar");
  int done = 0;
  // The target of 1.5 lies past the end of the bar, so the fill has to stop at 1, and the callback
  // must run once, at the end.
  StartRoutine(meter, meter->AnimateFill(1.5f, 2s, [&] { ++done; }));
  game.Wait(1s);
  EXPECT_GT(Get<Image>("Bar")->FillAmount(), 0.4f);
  EXPECT_LT(Get<Image>("Bar")->FillAmount(), 1);
  EXPECT_EQ(done, 0);
  game.Wait(1.1s);
  EXPECT_EQ(meter->Progress(), 1);
  EXPECT_EQ(done, 1);

  // With no duration the callback runs before StartRoutine returns, hence the check without a
  // frame between. The picture itself is looked at two frames later, and shows that a meter can
  // also go back.
  StartRoutine(meter, meter->AnimateFill(0.25f, 0s, [&] { ++done; }));
  EXPECT_EQ(done, 2);
  game.Step(2);
  EXPECT_FLOAT_EQ(Get<Image>("Bar")->FillAmount(), 0.25f);
}

TEST_F(ScreenTest, AReachedMarkTurnsBackWithoutItsEffectReturning) {
  ShowTemplate("raffle/Mark");
  const auto mark = Scenes::FindFirst<RaffleProgressMeterItem>();
  const Ref<SceneObject> reached = Stage()->FindDescendant("Reached");
  mark->Collect();
  game.Wait(0.1s);
  // Puts the mark in the middle of a turn by hand, so the check for 0 at the end proves that
  // turning back also straightens it.
  reached->SetRotation(30);
  mark->Uncollect();
  game.Wait(1s);
  EXPECT_EQ(reached->GetComponent<CanvasGroup>()->Alpha(), 0);
  EXPECT_EQ(Stage()->FindDescendant("Open")->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_EQ(reached->Rotation(), 0);
}

TEST(RaffleEntrant, ClearingForgetsAllButTheMarketingConsent) {
  UI::UserInfo info{.popupVisits = 3,
                    .userVisits = 2,
                    .registerSkips = 1,
                    .signedUp = true,
                    .email = "a@b.co",
                    .fullname = "Robin",
                    .marketingOptIn = true,
                    .hasSeenPromoScreen = true};
  info.ClearData();
  // Compared as JSON, which covers each field that ToJson writes in one go.
  EXPECT_EQ(DumpJson(ToJson(info)), DumpJson(ToJson(UI::UserInfo{.marketingOptIn = true})));
}

TEST(RaffleForm, JudgesNamesAndAddressesAsTyped) {
  EXPECT_TRUE(Form::IsValidName("Ann-Mae O'Dea"));
  // Too short, a space in front, a digit at either end, and a line break that a careless
  // end-of-text match would let through.
  for (const char* name : {"", "A", " Ann", "4nn", "Ann2", "Ann\n"}) EXPECT_FALSE(Form::IsValidName(name)) << name;
  for (const char* email : {"a@b.c", "First.Last+{x}@Mail.Example.COM.", "\"a b\\\"\"@c.de", "zoë@bücher.de"}) {
    EXPECT_TRUE(Form::IsValidEmail(email)) << email;
  }
  for (const char* email : {"a@b", "a@b.co ", "a..b@c.de", "a b@c.de", "a@-b.de", "a@b.c0", "@b.co"}) {
    EXPECT_FALSE(Form::IsValidEmail(email)) << email;
  }
  // A backtracking matcher would never finish this one.
  std::string hostile = "a@";
  for (int i = 0; i < 2000; ++i) hostile += "a.";
  EXPECT_FALSE(Form::IsValidEmail(hostile + "!"));
}

}  // namespace
}  // namespace tidemates

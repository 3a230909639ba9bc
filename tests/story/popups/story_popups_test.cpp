/*
 * Drives the popups that a story opens, namely the shop, the naming of an object, the eviction and
 * the restart, as a player would, by taps and swipes on named buttons. The fixture's helpers wrap
 * these gestures with a wait for the popup to settle. Results are read from the story's variables,
 * the gems, the tickets and the episode in progress, sometimes after the episode is entered again.
 */
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "engine/net/http.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_field.h"
#include "story/player/narrative_dialog_group.h"
#include "story/popups/popup_narrative_reset.h"
#include "story/variables/narrative_vars.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

using Prompt = StoryReader::Prompt;

class StoryPopupsTest : public StoryTest {
 protected:
  std::string Variable(const std::string& name) { return Player().varsRAM->GetValueNoLog(name).AsString(); }

  void Submit(std::string_view name) {
    // The tap gives the input the focus, without which TextField::Focused would not return it.
    game.Tap("@PopupObjectName/Input");
    TextField::Focused()->SetText(name);
    game.Tap("@PopupObjectName/Done");
    game.Wait(1s);
  }

  // A negative distance moves the finger left, towards the next item.
  void Swipe(float distance) {
    game.Drag({360, 672}, {360 + distance, 672}, 0.3s, 0.1s);
    game.Wait(1s);
  }

  // Restarting takes two steps, the choice of how much and then a confirmation.
  void Restart(std::string_view choice) {
    PopupNarrativeReset::Show();
    game.Tap(fmt::format("@{}/Restart", choice));
    game.Tap("@PopupQuestion/Yes");
    game.Wait(1s);
  }
};

TEST_F(StoryPopupsTest, AnItemAndANameAreChargedOnceAndSurviveAResume) {
  App::Game()->SetGems(50);
  Open(
      "@itemShop Keepsakes\nPicked\n@objectName $s01002_pet\n@choice First\n- One\n- Two\n"
      "@if $s01003_token == \"compass\"\n    Pointed\n@choice Second\n- Three\n- Four\nAfter");
  game.Wait(2s);
  Swipe(-32);  // Too short to count.
  // Two full swipes pass two items and bring up the compass.
  Swipe(-120);
  Swipe(-120);
  game.Tap("@Buy");
  // The button may still be there after the first tap. A second tap must not buy again: 50 - 15
  // leaves 35.
  if (const auto again = FindTapPoint("@Buy")) game.TapAt(*again);
  game.Wait(2s);
  EXPECT_EQ(Variable("$s01003_token"), "compass");
  EXPECT_EQ(App::Game()->Gems(), 35);
  EXPECT_NEAR(Player().separatorUI->AnchoredPosition().x, 0, 0.1);

  EXPECT_EQ(reader.Read(), Prompt::Other);
  // The hyphen is refused before any check is requested, hence no log entry. The next name is
  // accepted, and its outer spaces are trimmed.
  Submit("Rex-1");
  EXPECT_FALSE(Logged("Check Profanity:"));
  Submit(" Rex 1 ");
  reader.Choose(0);
  reader.Read();
  reader.Choose(0);
  EXPECT_EQ(ShownLine(), "After");

  // "Pointed" was recorded between the two choices, so the replay can reach "After" only if the
  // token is restored before the condition is tested.
  Enter();
  EXPECT_EQ(Variable("$s01003_token"), "compass");
  EXPECT_EQ(Variable("$s01002_pet"), "Rex 1");
  // The shop is offered again on the resume. Confirming without a swipe takes the ribbon in place
  // of the compass, while the story stays at its line.
  game.Tap("@PopupInGameShop/Confirm");
  game.Wait(2s);
  EXPECT_EQ(Variable("$s01003_token"), "ribbon");
  EXPECT_EQ(ShownLine(), "After");
}

TEST_F(StoryPopupsTest, AMissingShopLetsTheStoryGoOn) {
  Open("@itemShop Missing\nOne\nTwo");
  game.Wait(2s);
  // The dialogue must be back in its place even though no shop opened to return it.
  EXPECT_NEAR(Player().separatorUI->AnchoredPosition().x, 0, 0.1);
  reader.Next();
  EXPECT_EQ(ShownLine(), "Two");
}

TEST_F(StoryPopupsTest, NamingOutlastsAFailedAndARefusedCheck) {
  std::vector<double> timeouts;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    // Requests other than the name check are not answered here and do not count as attempts.
    if (request.url.find("nameFilter") == std::string::npos) return std::nullopt;
    timeouts.push_back(request.timeout.count());
    HttpResponse response;
    // The first attempt fails with 500, the second returns the name masked and the third returns
    // it unchanged, which accepts it.
    response.status = timeouts.size() == 1 ? 500 : 200;
    response.body = timeouts.size() == 2 ? "R**" : "Rex";
    return response;
  });
  Open("@objectName $s01002_pet\nHello, {$s01002_pet}");
  Submit("Rex");
  game.Tap("@PopupInfo/Ok");
  Submit("Rex");
  EXPECT_TRUE(IsVisible("R*"));
  Submit("Rex");
  EXPECT_EQ(ShownLine(), "Hello, Rex");
  // Every attempt is given 10 more than the one before, after a refusal as well as after a
  // failure.
  EXPECT_EQ(timeouts, (std::vector<double>{5, 15, 25}));
  // The interceptor refers to this test's local list, so it must be gone before the test returns.
  Http::SetInterceptor(nullptr);
}

TEST_F(StoryPopupsTest, AnEvictedPlayerReplaysFromTheStartForNothing) {
  App::Game()->TicketEpisodesSet(kBook, 2);
  // Counted before the story opens, so that the comparison at the end covers the whole replay.
  const int tickets = App::Game()->Tickets();
  Open("Start\n@choice Pick\n- One\n- Two\n@set $S0102_EVICTED = true");
  reader.Read();
  reader.Choose(0);
  reader.Read();
  game.Wait(1s);
  const Ref<SceneObject> figure = Player().groupPlayer->avatarRoot;
  const Rect frame = ScreenRect(*figure->Parent()->Parent());
  EXPECT_LT(ScreenRect(*figure).min.y, std::midpoint(frame.min.y, frame.max.y)) << "the head must stay in the frame";
  game.Tap("@PopupEviction/Replay");
  game.Wait(1s);
  EXPECT_EQ(ShownLine(), "Start");
  EXPECT_EQ(App::Game()->PlayingEpisode(), 2);
  EXPECT_EQ(App::Game()->Tickets(), tickets);
}

TEST_F(StoryPopupsTest, RestartsAnEpisodeAVolumeAndASeasonAtTheirPrices) {
  const Ref<Game> state = App::Game();
  state->PlayerNameSet(kBook, "Sam");
  App::GetNarrativeVars()->SetEpisodeVar(1, 1, "$s01001_met", true);
  state->SetTickets(20);

  Open("@choice Pick\n- One\n- Two\nAfter", 3);
  reader.Choose(0);
  // A choice has been made in episode 3, so the first restart begins that episode again. With
  // nothing played in it since, the second goes back to episode 2.
  Restart("Episode");
  EXPECT_EQ(state->PlayingEpisode(), 3) << "the episode under way";
  Restart("Episode");
  EXPECT_EQ(state->PlayingEpisode(), 2) << "the episode finished last";

  // Moved forward again, so that the volume's restart has a way to go back to episode 1.
  state->SetPlayingEpisode(3);
  Restart("Volume");
  EXPECT_EQ(state->PlayingEpisode(), 1);
  EXPECT_EQ(state->PlayerNameGet(kBook), "Sam");

  Restart("Season");
  EXPECT_EQ(state->PlayerNameGet(kBook), "");
  EXPECT_EQ(App::GetNarrativeVars()->GetSeasonVar(1), nullptr);
  // Two episodes and one volume were paid for; the season's restart cost nothing.
  EXPECT_EQ(state->Tickets(), 20 - 2 * Config::RestartEpisodeCost() - Config::RestartVolumeCost());
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

}  // namespace
}  // namespace tidemates

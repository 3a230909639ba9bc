/*
 * Follows what happens when a player tries to enter an episode: whether its story can be opened,
 * whether a ticket is taken, and which popup appears. The tests call the episode service directly
 * or tap through its popups, then read the outcome from the ticket balance, the narrative's shared
 * parameters and the popups on screen. Damaged stories are mounted at the path where the service
 * looks for the real ones, before the step that needs them.
 */
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "home/catalogue/book_paths.h"
#include "home/episodes/episode_service_provider.h"
#include "home/episodes/popup_preview_episode.h"
#include "support/memory_resources.h"
#include "support/story_fixture.h"
#include "tools/story/compiler.h"

namespace tidemates {
namespace {

class EpisodeServiceTest : public StoryTest {
 protected:
  // The episode's own story cut short, as a damaged download leaves it.
  static std::string CutStory(int episode) {
    // Reads whatever is mounted at the time, so a test that plants stories itself has to take its
    // cut copy before it mounts anything over the same path.
    std::string bytes = Resources::Require(EpisodeProgramPath(kBook, 1, episode), ResourceKind::Bytes).Read();
    bytes.resize(bytes.size() / 2);
    return bytes;
  }
  static void PlantCutStory(int episode) {
    // The program path carries no extension, but a mounted file needs one.
    test::MountFiles({{EpisodeProgramPath(kBook, 1, episode) + ".bytes", CutStory(episode)}});
  }

  IEpisodeService& episodes = EpisodeServiceProvider::EpisodeService();
};

TEST_F(EpisodeServiceTest, ChargesOneTicketTheFirstTimeALaterEpisodeIsEntered) {
  App::Game()->SetTickets(0);
  // The first episode is free, so an empty balance does not stop it, while episode 2 is refused.
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 1));
  EXPECT_FALSE(episodes.TryEnterEpisode(kBook, 2));

  std::optional<bool> entered;
  episodes.TryEnterEpisode(kBook, 2, [&](bool outcome) { entered = outcome; });
  game.Tap("@PopupQuestion/No");
  EXPECT_EQ(entered, false);

  App::Game()->SetTickets(2);
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 2));
  // Entering again is free once the episode is paid for: two tickets and two entries leave one.
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 2));
  EXPECT_EQ(App::Game()->Tickets(), 1);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 2);
}

// A story that is missing, cut short or opens at another episode's node: the player is told, as of a download that
// failed, and keeps the ticket, with or without the store's offer.
TEST_F(EpisodeServiceTest, AnEpisodeThatCannotBePlayedCostsNothing) {
  App::SetBook(kBook);
  const std::string path = EpisodeProgramPath(kBook, 1, 2);
  const std::string cut = CutStory(2);
  // This story compiles and links without trouble. Its fault is that its one node belongs to
  // episode 1 while it sits at episode 2's path.
  const std::string misnamed =
      script::Link(std::vector{script::Compile("e2.story", "== S01_E001\nThe wrong start.")}).Serialize();
  // Notes whether the player was informed, then closes whatever popups are open, so that the next
  // check cannot find an old one.
  const auto told = [] {
    const bool shown = bool(Scenes::FindFirst<PopupInfo>());
    while (PopupManager::ShowingPopup()) PopupManager::Instance()->Done(PopupManager::Instance()->FrontPopup());
    return shown;
  };
  // Episode 4 has nothing planted and is the missing story. The other two cases share one path, so
  // the second planted file takes the place of the first.
  for (const auto& [episode, planted] : {std::pair<int, std::string>{4, ""}, {2, cut}, {2, misnamed}}) {
    if (!planted.empty()) test::MountFiles({{path + ".bytes", planted}});
    EXPECT_FALSE(episodes.CanOpenEpisode(kBook, episode)) << episode;
    App::Game()->SetTickets(1);
    EXPECT_FALSE(episodes.TryEnterEpisode(kBook, episode)) << episode;
    EXPECT_TRUE(told()) << episode;
    EXPECT_EQ(App::Game()->Tickets(), 1) << episode;

    // With no tickets left, the store's offer would normally come up. An unplayable story has to
    // be noticed before that point.
    App::Game()->SetTickets(0);
    std::optional<bool> entered;
    episodes.TryEnterEpisode(kBook, episode, [&](bool outcome) { entered = outcome; });
    EXPECT_EQ(entered, false) << episode;
    EXPECT_FALSE(Scenes::FindFirst<PopupQuestion>()) << "no tickets are offered for it";
    EXPECT_TRUE(told()) << episode;
    // The record of paid episodes must not move either, or a later entry would pass as already
    // paid.
    EXPECT_EQ(App::Game()->TicketEpisodesGet(kBook), 1) << episode;
  }
}

// A story that the scene itself cannot start, as after a relaunch into it, goes back to the book and says so.
TEST_F(EpisodeServiceTest, AStoryThatCannotBeReadTellsThePlayer) {
  PlantCutStory(2);
  Enter(2);
  // Leaves time for the scene to fail and for the library to load again.
  game.Wait(2s);
  EXPECT_TRUE(Scenes::FindFirst<PopupInfo>());
  EXPECT_EQ(Scenes::ActiveName(), Constants::SCENE_LIBRARY);
}

TEST_F(EpisodeServiceTest, TheNextEpisodeStaysWithinTheReleasedOnes) {
  // Progress 3 stays at 3 because that is the last released episode. A negative value, or
  // INT32_MAX, which has no successor in an int, starts over at episode 1.
  for (const auto& [progress, next] : {std::pair{1, 2}, {3, 3}, {-3, 1}, {INT32_MAX, 1}}) {
    App::Game()->PlayingEpisodeSet(kBook, progress);
    EXPECT_EQ(episodes.NextEpisode(kBook), next) << progress;
  }
}

TEST_F(EpisodeServiceTest, AnEpisodesEndOffersTheNextForATicket) {
  Open("The end");
  // Empties the balance by adding its own negative, whatever the fixture started with.
  App::Game()->TicketsAdd(-App::Game()->Tickets(), {});
  reader.Read();
  game.Tap("@PopupPreviewEpisode/Play");
  // Declining must leave the preview open beneath the question, since Play is tapped on it again
  // below.
  game.Tap("@PopupQuestion/No");

  App::Game()->SetTickets(2);
  game.Tap("@PopupPreviewEpisode/Play");
  game.Wait(1s);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 3);
  EXPECT_EQ(App::Game()->Tickets(), 1);
}

// "Up next" offers no store for a next episode that cannot be played: Play says so, and the ticket stays.
TEST_F(EpisodeServiceTest, AnEpisodesEndTellsOfANextEpisodeThatCannotBePlayed) {
  PlantCutStory(3);
  Open("The end");
  App::Game()->SetTickets(0);
  reader.Read();
  game.Tap("@PopupPreviewEpisode/Play");
  game.Wait(1s);
  EXPECT_FALSE(Scenes::FindFirst<PopupQuestion>());
  EXPECT_TRUE(Scenes::FindFirst<PopupInfo>());

  App::Game()->SetTickets(1);
  EXPECT_FALSE(episodes.TryEnterEpisode(kBook, 3));
  EXPECT_EQ(App::Game()->Tickets(), 1);
}

TEST_F(EpisodeServiceTest, DevelopersCanEmptyTheTicketsAndMoveOnAnEpisode) {
  // The debug actions belong to the concrete provider and not to the interface. A cast to a
  // reference throws if the service is of another type.
  auto& provider = dynamic_cast<EpisodeServiceProvider&>(episodes);
  App::SetBook(kBook);
  App::Game()->SetTickets(3);
  provider.DebugEmptyTickets();
  EXPECT_EQ(App::Game()->Tickets(), 0);
  // Emptying an empty balance must leave it at 0, not below.
  provider.DebugEmptyTickets();
  EXPECT_EQ(App::Game()->Tickets(), 0);

  App::Game()->PlayingEpisodeSet(kBook, 1);
  provider.DebugBumpEpisode();
  EXPECT_EQ(App::Game()->PlayingEpisodeGet(kBook), 2);

  App::Game()->SetTickets(1);
  // Progress stands at 2 after the bump, so this enters episode 3 and spends the one ticket.
  provider.DebugEnterNextEpisode();
  game.Wait(1s);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 3);
  EXPECT_EQ(App::Game()->Tickets(), 0);
}

TEST_F(EpisodeServiceTest, DevelopersCanFillTheEpisodeOfferWithTheNextEpisode) {
  App::SetBook(kBook);
  App::Game()->PlayingEpisodeSet(kBook, 1);
  // Opened for episode 3 on purpose: DebugInitialize has to replace that with the episode after
  // the saved progress, 1 + 1 = 2.
  PopupPreviewEpisode::Show(kBook, 3, {}, {});
  const auto popup = Scenes::FindFirst<PopupPreviewEpisode>();
  ASSERT_TRUE(popup);
  popup->DebugInitialize();
  EXPECT_TRUE(popup->Object()->FindDescendant("EPISODE 02"));

  App::Game()->PlayingEpisodeSet(kBook, 3);
  // Moves the book chosen by SetBook on from 3, the last released episode, so there is no next one
  // to show.
  App::Game()->PlayingEpisodeBookIncrease();
  EXPECT_THROW(popup->DebugInitialize(), std::logic_error) << "the released episodes are all played";
}

}  // namespace
}  // namespace tidemates

#include "home/episodes/episode_service_provider.h"
#include "home/episodes/popup_preview_episode.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class EpisodeServiceTest : public StoryTest {
 protected:
  IEpisodeService& episodes = EpisodeServiceProvider::EpisodeService();
};

TEST_F(EpisodeServiceTest, ChargesOneTicketTheFirstTimeALaterEpisodeIsEntered) {
  App::Game()->SetTickets(0);
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 1));
  EXPECT_FALSE(episodes.TryEnterEpisode(kBook, 2));

  std::optional<bool> entered;
  episodes.TryEnterEpisode(kBook, 2, [&](bool outcome) { entered = outcome; });
  game.Tap("@PopupQuestion/No");
  EXPECT_EQ(entered, false);

  App::Game()->SetTickets(2);
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 2));
  EXPECT_TRUE(episodes.TryEnterEpisode(kBook, 2));
  EXPECT_EQ(App::Game()->Tickets(), 1);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 2);
}

TEST_F(EpisodeServiceTest, TheNextEpisodeStaysWithinTheReleasedOnes) {
  for (const auto& [progress, next] : {std::pair{1, 2}, {3, 3}, {-3, 1}, {INT32_MAX, 1}}) {
    App::Game()->PlayingEpisodeSet(kBook, progress);
    EXPECT_EQ(episodes.NextEpisode(kBook), next) << progress;
  }
}

TEST_F(EpisodeServiceTest, AnEpisodesEndOffersTheNextForATicket) {
  Open("The end");
  App::Game()->TicketsAdd(-App::Game()->Tickets(), {});
  reader.Read();
  game.Tap("@PopupPreviewEpisode/Play");
  game.Tap("@PopupQuestion/No");

  App::Game()->SetTickets(2);
  game.Tap("@PopupPreviewEpisode/Play");
  game.Wait(1s);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 3);
  EXPECT_EQ(App::Game()->Tickets(), 1);
}

TEST_F(EpisodeServiceTest, DevelopersCanEmptyTheTicketsAndMoveOnAnEpisode) {
  auto& provider = dynamic_cast<EpisodeServiceProvider&>(episodes);
  App::SetBook(kBook);
  App::Game()->SetTickets(3);
  provider.DebugEmptyTickets();
  EXPECT_EQ(App::Game()->Tickets(), 0);
  provider.DebugEmptyTickets();
  EXPECT_EQ(App::Game()->Tickets(), 0);

  App::Game()->PlayingEpisodeSet(kBook, 1);
  provider.DebugBumpEpisode();
  EXPECT_EQ(App::Game()->PlayingEpisodeGet(kBook), 2);

  App::Game()->SetTickets(1);
  provider.DebugEnterNextEpisode();
  game.Wait(1s);
  EXPECT_EQ(NarrativeCanvas::sharedParams.episodeID, 3);
  EXPECT_EQ(App::Game()->Tickets(), 0);
}

TEST_F(EpisodeServiceTest, DevelopersCanFillTheEpisodeOfferWithTheNextEpisode) {
  App::SetBook(kBook);
  App::Game()->PlayingEpisodeSet(kBook, 1);
  PopupPreviewEpisode::Show(kBook, 3, {}, {});
  const auto popup = Scenes::FindFirst<PopupPreviewEpisode>();
  ASSERT_TRUE(popup);
  popup->DebugInitialize();
  EXPECT_TRUE(popup->Object()->FindDescendant("EPISODE 02"));

  App::Game()->PlayingEpisodeSet(kBook, 3);
  App::Game()->PlayingEpisodeBookIncrease();
  EXPECT_THROW(popup->DebugInitialize(), std::logic_error) << "the released episodes are all played";
}

}  // namespace
}  // namespace tidemates

/*
 * Drives the player's save store inside the running app. Each test writes through setters and
 * reads back through getters, through the raw savegame node, or through dictToUpload(), the queue
 * that maps paths to the text to be sent. Several accessors, such as the player config and the
 * affinity resets, take no book and act on the current one, so App::SetBook has to come before
 * them. Values in the queue are text whatever type was set.
 */
#include <gmock/gmock.h>

#include <functional>

#include "core/app/signals.h"
#include "story/player/narrative_canvas_params.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using testing::Pair;

class GameTest : public AppTest {
 protected:
  // Dereferenced while the fixture is built, after AppTest's constructor has run, so the game has
  // to exist by then.
  Game& store = *App::Game();
};

TEST_F(GameTest, WritesLowerCaseKeysAsTextAndQueuesTheLastValue) {
  // Key and path are both lowered, so the value lands in status.gems and under /status/gems. The
  // second write replaces the first there, which leaves 5 and not 4.
  store.SetInt("Gems", 4, store.status(), "/Status/Gems");
  store.SetInt("Gems", 5, store.status(), "/Status/Gems");
  EXPECT_EQ(store.Savegame()["status"]["gems"], "5");
  EXPECT_EQ(store.dictToUpload().at("/status/gems"), "5");

  // Neither an empty key nor a chapter-end claim may queue anything. Comparing whole queues also
  // catches a value changed under a path that was there before.
  const UploadQueue before = store.dictToUpload();
  store.SetInt("", 1, store.status(), "/status/");
  store.SetEndOfChapterClaimed("sunmere_4", 1);
  EXPECT_EQ(store.dictToUpload(), before);
}

TEST_F(GameTest, ReadsWhatTheCloudMayHold) {
  // These are shapes the readers have to cope with: a fraction, an integer beyond 32 bits held as
  // text, a word, a text in place of the status node, and a null ahead of a save slot.
  store.SetSavegame(ParseJson(R"({"n": 7.9, "big": "5000000000", "word": "abc", "status": "no node",
                                  "saveslots": [null, {"name": "first"}]})"));
  // Slots count from 0, so "1" is the second element, and the null before it does no harm.
  EXPECT_EQ(store.SaveNameGet("1"), "first");
  // The key is lowered on reading too, and 7.9 is cut to 7, not rounded to 8.
  EXPECT_EQ(store.GetInt("N"), 7);
  EXPECT_EQ(store.GetLong("n"), 7);
  EXPECT_FLOAT_EQ(store.GetFloat("n"), 7.9f);
  // The key exists but holds a number, so the result is an empty text and not the default passed
  // in.
  EXPECT_EQ(store.GetString("n", {}, "default"), "");
  EXPECT_EQ(store.GetLong("big"), 5'000'000'000);
  // This has to stand before the failing reads below, which do log. The reads so far, even that of
  // a number as text, are silent.
  EXPECT_FALSE(Logged("Error Casting Key:"));

  // 5000000000 is above the largest int, 2147483647, so the default comes back and an error is
  // logged, while GetLong above reads the same text.
  EXPECT_EQ(store.GetInt("big", {}, -1), -1);
  EXPECT_EQ(store.GetFloat("word"), 0);
  EXPECT_TRUE(Logged("Error Casting Key:big"));
  EXPECT_TRUE(Logged("Error Casting Key:word"));
  // With a text where the status node belongs, the gem count falls back to 20.
  EXPECT_EQ(store.Gems(), 20);
}

TEST_F(GameTest, KeepsEachBooksProgress) {
  int completed = 0;
  App::signals.On<EpisodeCompleteSignal>().Subscribe(
      ProcessOwner(), [&](const EpisodeCompleteSignal& signal) { completed = signal.playingEpisode; });
  App::SetBook("sunmere_4");
  // The signal arrives within this call, as no frame is stepped before the check, and it carries
  // the number after the increase: 1 becomes 2.
  store.PlayingEpisodeBookIncrease();
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(store.PlayingEpisodeGet("highward_1"), 1);

  // The count of ticket episodes does not go down: 3 is below the 5 already set, so 5 stays
  // queued.
  store.TicketEpisodesSet("sunmere_4", 5);
  store.TicketEpisodesSet("sunmere_4", 3);
  NarrativeCanvasParams episode;
  episode.bookKey = "sunmere_4";
  episode.volumeID = 2;
  episode.volumeEID = 3;
  // The path is made of book, volume, episode within the volume and the lowered option key, which
  // is why KISS_1 finds what Kiss_1 stored.
  store.SetOptionPurchased(episode, "Kiss_1");
  EXPECT_TRUE(store.HasPurchasedOption(episode, "KISS_1"));
  EXPECT_THAT(store.dictToUpload(),
              testing::IsSupersetOf({Pair("/status/lastbook", "sunmere_4"), Pair("/library/sunmere_4/episode", "2"),
                                     Pair("/library/sunmere_4/ticket_episodes", "5"),
                                     Pair("/library/sunmere_4/purchased_options/vol2/ep3/kiss_1", "1")}));
}

TEST_F(GameTest, EachAccessorKeepsItsKeyAndQueuesItsPath) {
  App::SetBook("sunmere_4");
  struct Case {
    std::function<void()> set;
    std::function<std::string()> get;
    std::string path;
    std::string text;
  };
  // The score is read back with fmt because std::to_string would turn 2.5 into "2.500000". The
  // setters run in the loop below while sunmere_4 is still the current book, which puts the player
  // config under that book's path.
  const std::vector<Case> cases = {
      {[&] { store.SetFTUE_Closet(3); }, [&] { return std::to_string(store.FTUE_Closet()); }, "/status/ftue_closet",
       "3"},
      {[&] { store.SetScore(2.5f); }, [&] { return fmt::format("{}", store.Score()); }, "/status/score", "2.5"},
      {[&] { store.SetCreationTS("1700000000"); }, [&] { return store.CreationTS(); }, "/status/creationts",
       "1700000000"},
      {[&] { store.SetIAPCurrency("EUR"); }, [&] { return store.IAPCurrency(); }, "/status/purchasecurrency", "EUR"},
      {[&] { store.SetPlayerConfig("hair=3"); }, [&] { return store.PlayerConfig(); }, "/library/sunmere_4/player",
       "hair=3"},
      {[&] { store.SetTVIsEnable("sunmere_4", 1, "Nia", "HAPPY", "DAYWEAR"); },
       [&] { return store.GetTVAvatarExpression("sunmere_4"); }, "/library/sunmere_4/tv_avatar_expression", "HAPPY"},
      {[&] { store.SetVersion("7"); }, [&] { return store.Version(); }, "/progress/version", "7"},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.get(), c.text) << c.path;
    EXPECT_THAT(store.dictToUpload(), testing::Contains(Pair(c.path, c.text))) << c.path;
  }
  EXPECT_EQ(store.PlayerConfigGet("highward_1"), "") << "another book's avatar";
}

TEST_F(GameTest, MeetsEachCharacterOnce) {
  // Names are compared whole and without regard to case. JUNE is stored, jun is new although JUNE
  // begins with it, and Jun and june repeat those two. The spelling that came first is kept.
  for (const char* name : {"JUNE", "jun", "Jun", "june"}) store.CharactersAdd("highward_1", name, false);
  EXPECT_EQ(store.Characters("highward_1"), "JUNE;jun");
}

TEST_F(GameTest, RestartsTakeBackTheirAffinity) {
  // Makes the book current, which the resets rely on, and gives it a total of 100. Episodes count
  // from 1, so points[i] belongs to episode i + 1.
  const auto prepare = [&](const std::string& book, std::vector<int> points) {
    App::SetBook(book);
    store.SetAudienceAffinity(book, 100);
    for (std::size_t i = 0; i < points.size(); ++i) store.SetEpisodeAudienceAffinity(book, i + 1, points[i]);
  };
  // Going back to episode 3 takes away the points of episodes 3 and 4: 100 - 4 - 2 = 94. This
  // book's total is kept in the status node, that of sunmere_4 under its own library path.
  prepare("highward_1", {1, 1, 4, 2});
  store.ResetEpisodeAffinityPoints(3);
  EXPECT_EQ(store.Savegame()["status"]["audienceaffinity"], "94");
  EXPECT_EQ(store.GetEpisodeAudienceAffinity("highward_1", 4), 0);

  // The -1 of episode 4 is neither subtracted, which would give 97, nor cleared: 100 - 4 = 96.
  prepare("sunmere_4", {1, 2, 4, -1});
  store.ResetEpisodeAffinityPoints(3);
  EXPECT_EQ(store.dictToUpload().at("/library/sunmere_4/audience_affinity/total"), "96");
  EXPECT_EQ(store.GetEpisodeAudienceAffinity("sunmere_4", 4), -1);
  // The drop from 96 to 94 is episode 2's 2 points. The 4 points of episode 3 went with the reset
  // above and are not taken twice.
  store.ResetVolumeAffinityPoints(3, 2);
  EXPECT_EQ(store.GetAudienceAffinity("sunmere_4"), 94);
  // The season reset clears the total outright: 94 becomes 0 although the episodes account for far
  // less. The other book keeps its 94.
  store.ResetSeasonAffinityPoints(3);
  EXPECT_EQ(store.GetAudienceAffinity("sunmere_4"), 0);
  EXPECT_EQ(store.GetEpisodeAudienceAffinity("sunmere_4", 1), 0);
  EXPECT_EQ(store.GetAudienceAffinity("highward_1"), 94);
}

}  // namespace
}  // namespace tidemates

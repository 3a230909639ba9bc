/*
 * Plays through the library scene as a visitor would: shelf, book preview, footer tabs, downloads,
 * offers and the cast pages. The fixture prepares a book, a catalogue and a player while offline;
 * a test then sets the progress, loads the scene through GoHome, taps, and waits for the
 * transitions before it looks at the screen. Progress, tickets and catalogue live in objects
 * reached through App, so they have to be right before the page that shows them is opened.
 * CastTest builds on this with cards and couples saved from a story.
 */
#include <gmock/gmock.h>

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/net/http.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "home/cast/met_gallery.h"
#include "home/cast/notes_custom.h"
#include "home/library/badge_manager.h"
#include "home/library/library_footer_ui.h"
#include "home/library/popup_promote_next_season.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

constexpr char kBook[] = "highward_1";

// Highward with 10 of 20 episodes released, on a shelf of strips beside a book that is kept off it.
std::string Catalogue() {
  const Json volume = {{"name", "Volume"}, {"episodes", std::vector(10, std::vector<std::string>{"Title", "Summary"})}};
  // "episodes" counts the released ones and "episodesTotal" all of them, so the volumes hold 2 x
  // 10 entries and rows 11 to 20 are unreleased.
  const Json book = {{"name", "Highward"}, {"episodes", 10}, {"episodesTotal", 20}, {"volumes", {volume, volume}}};
  // The negative order is what keeps the second book off the shelf.
  const Json books = {{kBook, book}, {"sandbox_99", {{"order", -1}}}};
  return DumpJson({{"info", {{"version", "1"}}}, {"groups", {{"all", {{"tileSize", 2}, {"books", books}}}}}});
}

class HomeTest : public AppTest {
 protected:
  HomeTest() {
    test::MountBook(kBook);
    App::Library()->Load(Catalogue());
    App::Game()->PlayerNameSet(kBook, "Robin");
    App::Game()->SetPlayerConfig("made");
    // Offline, no prize or offer comes between.
    Http::SetCondition(NetworkCondition::Off);
    // The switch to offline is noticed a little later, so the constructor waits for it before a
    // test loads the home.
    EXPECT_TRUE(game.WaitUntil([] { return !App::HasInternet(); }));
  }

  void GoHome(int next_episode) {
    // Set before the scene loads, since the home is built from the saved progress. The number is
    // that of the episode to play next, so 21 means that all 20 are done.
    App::Game()->PlayingEpisodeSet(kBook, next_episode);
    Scenes::LoadNow(Constants::SCENE_LIBRARY);
    game.Wait(1s);
  }
  void TapAndSettle(std::string_view target) {
    game.Tap(target);
    game.Wait(1s);
  }

  static Ref<RunnerLibrary> Home() { return RunnerLibrary::GetInstance(); }
  // The preview stays in the scene while another page shows, but inactive, and a plain search
  // would miss it.
  static Ref<BookPreviewCanvasUI> Preview() { return Scenes::FindFirst<BookPreviewCanvasUI>(Inactive::Include); }
  static Ref<SceneObject> Row(int episode) {
    return Preview()->Object()->FindDescendant(fmt::format("Episode{}", episode));
  }

  // A letter a row: completed, playable, locked or unreleased.
  static std::string RowStates() {
    std::string states;
    // Rows are numbered from 1, and the first missing one ends the loop. The parts are looked up
    // in every row without a null check, so the row template must hold all four.
    for (int episode = 1; Row(episode); ++episode) {
      for (const auto& [part, letter] :
           {std::pair{"Completed", 'c'}, {"Playable", 'P'}, {"Locked", 'l'}, {"TitleUnreleased", 'u'}}) {
        // A row in two states at once adds two letters and one in no state adds none, so either
        // mistake shows as a string of the wrong length.
        if (Row(episode)->FindDescendant(part)->ActiveSelf()) states += letter;
      }
    }
    return states;
  }
};

TEST_F(HomeTest, RowsFollowProgressAndAreKeptOnlyWhileItStands) {
  GoHome(5);
  TapAndSettle("@highward_1");
  // Progress 5 gives four completed rows, one playable, five locked up to the tenth and ten
  // unreleased.
  EXPECT_EQ(RowStates(), "ccccPllllluuuuuuuuuu");
  EXPECT_TRUE(IsVisible("@Episode5/Ticket"));
  EXPECT_TRUE(IsVisible("Continue"));
  // Opening the preview counts the released episodes as seen, which also clears the mark for new
  // ones on the tile.
  EXPECT_EQ(App::Game()->SeenEpisodesGet(kBook), 10);

  const Ref<SceneObject> first = Row(1);
  TapAndSettle("@HomeTab");
  TapAndSettle("@SeasonTab");
  // With unchanged progress, the very same row objects are reused. A change, as below, has to
  // bring the rows up to date.
  EXPECT_EQ(Row(1), first);

  TapAndSettle("@HomeTab");
  App::Game()->PlayingEpisodeSet(kBook, 11);
  TapAndSettle("@SeasonTab");
  // Progress 11 points at an unreleased episode, so no row is playable, and Continue explains this
  // instead of starting anything.
  EXPECT_EQ(RowStates(), "ccccccccccuuuuuuuuuu");
  TapAndSettle("Continue");
  EXPECT_TRUE(IsVisible("This episode is not out yet*"));
}

TEST_F(HomeTest, AFinishedBookWithMoreToComeSaysSoUntilThatChanges) {
  GoHome(21);
  TapAndSettle("@highward_1");
  EXPECT_TRUE(IsVisible("@MoreToCome"));
  EXPECT_FALSE(IsVisible("@Play"));
  TapAndSettle("@HomeTab");
  // The preview has already been drawn for a finished book, so this checks that the old notice and
  // buttons are taken away again.
  App::Game()->PlayingEpisodeSet(kBook, 1);
  TapAndSettle("@SeasonTab");
  EXPECT_FALSE(IsVisible("@MoreToCome"));
  EXPECT_FALSE(IsVisible("@Restart"));
}

TEST_F(HomeTest, WithoutTicketsAnUnpaidEpisodeAsksAndDoesNotStart) {
  App::Game()->TicketsAdd(-App::Game()->Tickets(), "");
  GoHome(2);
  TapAndSettle("@highward_1");
  TapAndSettle("@Episode2/Card");
  EXPECT_TRUE(IsVisible("Out of tickets"));
  TapAndSettle("@PopupQuestion/Yes");
  // Closes what "Yes" brought up without buying anything. The long wait would let an episode that
  // had started by mistake leave the library.
  PopupManager::Instance()->CloseFront();
  game.Wait(5s);
  EXPECT_EQ(Scenes::ActiveName(), Constants::SCENE_LIBRARY);
}

TEST_F(HomeTest, TilesShowWhatIsNewAndFillTheirShelf) {
  // Ten episodes are released and eight seen, so the tile announces new episodes. The book itself
  // is no longer new.
  App::Game()->SeenEpisodesSet(kBook, 8);
  GoHome(2);
  EXPECT_FALSE(IsVisible("@highward_1/New"));
  EXPECT_TRUE(IsVisible("@highward_1/NewEpisodes"));
  EXPECT_TRUE(IsVisible("@highward_1/Progress"));
  EXPECT_FALSE(IsVisible("@sandbox_99"));
  EXPECT_EQ(FindVisible("@highward_1").at(0).object->Size(), Vec2(1040, 260));
}

TEST_F(HomeTest, TabsAndTheBackKeyWaitForThePreviewToOpen) {
  GoHome(5);
  std::vector<std::string> tabs;
  App::signals.On<HomeTabChanged>().Subscribe(Home(), [&](const HomeTabChanged& tab) { tabs.push_back(tab.tabId); });
  const auto footer = Home()->FooterUI();
  // These four inputs arrive with no time between them. "home" is already selected and reports
  // nothing, "season" starts to open the preview, and "store" and the Back key are dropped while
  // it opens.
  footer->ButtonSectionSelected("home");
  footer->ButtonSectionSelected("season");
  footer->ButtonSectionSelected("store");
  game.PressKey(Key::Back);
  EXPECT_FALSE(PopupManager::ShowingPopup());
  game.Wait(1s);
  // Tab names are matched without regard to case and reported in lower case.
  footer->ButtonSectionSelected("STORE");
  EXPECT_THAT(tabs, ElementsAre("season", "store"));
  EXPECT_TRUE(Home()->IsStorePageOpen());
}

TEST_F(HomeTest, TheFooterAlwaysMarksThePageThatShows) {
  GoHome(5);
  const auto footer = Home()->FooterUI();
  footer->ButtonSectionSelected("store");
  footer->ButtonSectionSelected("home");
  // Falls inside the slide that "store" began, so the tap on "home" just before was ignored. Once
  // the slide is over, the same tap works.
  game.Wait(0.25s);
  EXPECT_EQ(footer->CurrentSelected(), "store") << "a tap while the mark slides is ignored";
  footer->ButtonSectionSelected("home");
  game.Wait(0.5s);
  EXPECT_FALSE(Home()->IsStorePageOpen());

  // This book is neither in the catalogue nor mounted, and there is no connection to fetch it. The
  // mark has to return to "home", because the preview never came up.
  App::SetBook("sunmere_4");
  TapAndSettle("@SeasonTab");
  EXPECT_TRUE(IsVisible("Internet Required"));
  EXPECT_EQ(footer->CurrentSelected(), "home");
}

TEST_F(HomeTest, ABookOutsideTheCatalogueDoesNotLeaveThePreviewOpening) {
  // With the bundle mounted, no download stands in the way, and the missing catalogue entry is
  // what stops the preview.
  test::MountBundle("game/sunmere_4");
  GoHome(5);
  Home()->OnClick({"clickBanner", "sunmere_4"});
  game.Wait(1s);
  EXPECT_TRUE(Logged("Unable to find CurrentBook Info!"));
  // Tabs are ignored while a preview is opening, so this tap works only if the failed attempt has
  // ended that state.
  TapAndSettle("@HomeTab");
  EXPECT_FALSE(Preview()->Object()->ActiveSelf());
}

TEST_F(HomeTest, ReturningFromAnUnfinishedBookReopensItsPreviewOnce) {
  App::Game()->PlayingEpisodeSet(kBook, 5);
  RunnerLibrary::Open(1);
  EXPECT_TRUE(game.WaitUntil([] { return IsVisible("@Episode5/Go"); }));
  // A second load shows the plain home: the request to reopen the preview was used up by the
  // first.
  GoHome(5);
  EXPECT_EQ(Home()->FooterUI()->CurrentSelected(), "home");
}

TEST_F(HomeTest, ADownloadFetchesOnlyThePendingBookAndReportsOneThatDidNotArrive) {
  GoHome(5);
  EXPECT_TRUE(Home()->IsPackageNeededNow("Game/Library_2"));
  // A book's package is fetched only while that book is the pending one. The library's own package
  // is needed with nothing pending.
  EXPECT_FALSE(Home()->IsPackageNeededNow("game/sunmere_4"));
  Home()->SetPendingDownloadNextEvent(PendingDownloadInfo{"openPreview", "sunmere_4", {}});
  EXPECT_TRUE(Home()->IsPackageNeededNow("game/sunmere_4"));
  EXPECT_FALSE(Home()->IsPackageNeededNow("game/highward_1"));
  // Puts the preview by hand into the state it has while its book is on the way.
  Preview()->SetOpening(true);
  Preview()->AnimateAndUpdateUI();
  // The download reports no error, yet the pending book's files are not there. That still counts
  // as a failure, and the preview must stop opening or the tabs would stay blocked.
  Home()->OnFinishDownload(DownloadManager::Error::None);
  EXPECT_TRUE(Logged("Can't load files: None"));
  EXPECT_TRUE(PopupManager::ShowingPopup());
  EXPECT_FALSE(Preview()->Opening());
  EXPECT_EQ(Home()->FooterUI()->CurrentSelected(), "home");
}

TEST_F(HomeTest, ADownloadedCatalogueFillsTheEmptyHome) {
  // Unloaded before the scene loads, so the home starts without a single book. The tile must then
  // appear in that same scene, with no reload.
  App::Library()->Unload();
  GoHome(1);
  PopupManager::Instance()->CloseFront();
  Home()->OnFinishDownload(DownloadManager::Error::None);
  EXPECT_TRUE(game.WaitUntil([] { return IsVisible("@highward_1"); }));
}

TEST_F(HomeTest, OffersANewerVersionAndDoesNotAskAgainAfterNo) {
  GoHome(1);
  int queries = 0;
  Http::SetCondition(NetworkCondition::On);
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    // Counts and answers only the version check. For other requests it supplies no response.
    if (request.url.find("checkGameVersion") == std::string::npos) return std::nullopt;
    ++queries;
    return HttpResponse{.status = 200, .body = R"({"Android": "https://example.com/update"})"};
  });
  ASSERT_TRUE(game.WaitUntil(&App::HasInternet));
  Home()->CheckNewVersion();
  TapAndSettle("Not now");
  // An hour later the refusal still holds, and no second query goes out.
  game.GetClock().Advance(3600s);
  Home()->CheckNewVersion();
  game.Wait(1s);
  EXPECT_EQ(queries, 1);
  // The interceptor refers to the local counter, so it has to be gone before this function
  // returns.
  Http::SetInterceptor(nullptr);
}

TEST_F(HomeTest, TheNextSeasonOfferRunsOneCallback) {
  std::string outcome;
  PopupPromoteNextSeason::Show(
      *App::Library()->GetBook(kBook), [&] { outcome += "hide"; }, [&] { outcome += "start"; });
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("Highward is ready*"));
  TapAndSettle("@Start");
  EXPECT_EQ(outcome, "start");
}

TEST_F(HomeTest, ABadgeShowsOnlyAPositiveCount) {
  Show(R"(<Object><Use template="home/Badge" name="Badge" counts="news"/></Object>)");
  EXPECT_FALSE(IsVisible("@Dot"));
  Get<badgeManager>("Badge")->Refresh(true, 3, 2);
  // Lets the badge's animation finish, after which its scale must be back at exactly 1.
  game.Wait(2s);
  EXPECT_TRUE(IsVisible("3"));
  EXPECT_EQ(Get<badgeManager>("Badge")->Object()->Scale(), Vec2(1));
  Get<badgeManager>("Badge")->Refresh(true, -1, 3);
  EXPECT_FALSE(IsVisible("@Dot"));
}

// The same home after an episode that handed out three cards and made two couples.
class CastTest : public HomeTest {
 protected:
  CastTest() {
    // The result is dropped: the call is there to read the book's information into the library's
    // cache.
    App::Library()->GetBookInfo(kBook);
    const auto vars = NarrativeVarsRAM::NewFromStoredVars(Stage(), kBook, 1);
    for (const char* card : {"theo;Single;Firefighter;Cries", "jun;Busy;Designer;Exact", "amy;Hungry;Baker;Early"}) {
      vars->AddCharacterCard(card);
    }
    vars->SetStringTrait("couple", "theo", "jun");
    // A couple with the player is stored like any other, under the name "player". The bio shows it
    // differently, as "With you".
    vars->SetStringTrait("couple", "player", "amy");
    // The cards and traits must be saved before the home loads, since the preview is built after
    // this point.
    vars->SaveLevelVars();
    GoHome(2);
  }

  static std::vector<std::string> CardNames() {
    std::vector<std::string> names;
    for (const auto& label : Preview()->Object()->FindDescendant("Cards")->GetComponentsInChildren<Label>()) {
      names.push_back(label->Text());
    }
    return names;
  }
};

TEST_F(CastTest, KnownMembersComeFirstAndOpenTheirBio) {
  TapAndSettle("@highward_1");
  TapAndSettle("@CastButton");
  // The cards were handed out as theo, jun, amy but are listed by name. Members not yet met follow
  // as question marks.
  EXPECT_THAT(CardNames(), ElementsAre("Amy", "Jun", "Theo", "?", "?", "?"));
  TapAndSettle("@Cards/theo");
  EXPECT_TRUE(IsVisible("Firefighter"));
  EXPECT_TRUE(IsVisible("Jun"));
  EXPECT_FALSE(IsVisible("With you"));
  TapAndSettle("@Portraits/amy");
  EXPECT_TRUE(IsVisible("With you"));
  EXPECT_FALSE(IsVisible("@Couple"));

  TapAndSettle("@CloseCast");
  // The remote limit takes effect when the page is opened again. It cuts the list after sorting,
  // so Amy and Jun remain and Theo drops out.
  Config::UpdateConfigRemote(R"({"CharacterCards": {"highward_1": 2}})");
  TapAndSettle("@CastButton");
  EXPECT_THAT(CardNames(), ElementsAre("Amy", "Jun"));
}

TEST_F(CastTest, TheCastButtonWorksOnlyForTheFootersBookWithCards) {
  const auto button = SceneObject::Create("CastShortcut")->AddComponent<Button>();
  const auto footer = Home()->FooterUI();
  footer->DisableCharactersIsEmpty(button);
  EXPECT_FALSE(button->Interactable()) << "the footer starts with no book";
  TapAndSettle("@highward_1");
  TapAndSettle("@CastButton");
  footer->Initialize(kBook);
  footer->DisableCharactersIsEmpty(button);
  EXPECT_TRUE(button->Interactable());
  // No cards were saved for this book, so the button goes dead again although the first book still
  // has its three.
  footer->Initialize("sunmere_4");
  footer->DisableCharactersIsEmpty(button);
  EXPECT_FALSE(button->Interactable());
}

TEST_F(CastTest, ABooksOwnNotesAreFilledByName) {
  Show(R"(<NotesCustom><Label name="NameTx"/><Label name="Line1TX"/><Label name="OtherTx" text="Kept"/></NotesCustom>)")
      ->GetComponent<NotesCustom>()
      ->Init(BookCharacterCard::CreateFromCSV("amy;Hungry;Baker"));
  EXPECT_EQ(Get<Label>("NameTx")->Text(), "Amy");
  EXPECT_EQ(Get<Label>("Line1TX")->Text(), "Baker");
  EXPECT_EQ(Get<Label>("OtherTx")->Text(), "Kept");
}

TEST_F(CastTest, TheGalleryShowsOnlyThoseMet) {
  // The gallery follows the game's list of characters and not the cards, so jun stays hidden
  // despite the card from the constructor. "AMY" has to match the lower-case keys in the layout.
  App::Game()->CharactersAdd(kBook, "AMY", false);
  Show(R"(<Object>
    <TidematesManager photos="Photos" bio="Bio" tidematesBio="Bio" photoList="AmyPhoto, JunPhoto"/>
    <Object name="Photos">
      <Image name="AmyPhoto"><TidematePhoto tidemateKey="amy"/></Image>
      <Image name="JunPhoto"><TidematePhoto tidemateKey="jun"/></Image>
    </Object>
    <TidematesBio name="Bio" tidematesBioInfo="amy, jun" tidemateName="Text" age="Age" job="Text" interests="Text"
                  avatarParent="Spot" selection="Spot" panelRoot=".">
      <couple coupleRoot="Pair" coupleRootMe="Me" coupleImage="Pair" coupleName="Text"/>
      <Use template="home/CastPortrait" name="amy"/><Use template="home/CastPortrait" name="jun"/>
      <Label name="Text"/><Label name="Age"/><Object name="Spot"/><Image name="Pair"/><Image name="Me"/>
    </TidematesBio>
  </Object>)");
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("@AmyPhoto"));
  EXPECT_FALSE(IsVisible("@JunPhoto"));
  Stage()->GetComponentInChildren<TidematesManager>()->Select("AMY");
  game.Wait(1s);
  EXPECT_EQ(Get<Label>("Age")->Text(), "28");
  // The constructor paired amy with the player, so the bio shows the player's own picture as her
  // partner.
  EXPECT_TRUE(IsVisible("@Me"));
  EXPECT_FALSE(IsVisible("@Bio/jun"));
}

}  // namespace
}  // namespace tidemates

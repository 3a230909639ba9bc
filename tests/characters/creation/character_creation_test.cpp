/*
 * Covers the making of the player's character: the creation screen with its cart, and the popup
 * that asks for a name. An interceptor answers the name filter from the reply member and records
 * each such request, so a test decides what the filter says and can also prove that it was never
 * asked. AskName must come before Submit, since it finds the text field that Submit fills. Names
 * that the popup lets through end up in accepted.
 */
#include "characters/avatars/avatar_player.h"
#include "characters/creation/character_creation_manager.h"
#include "characters/creation/popup_player_name.h"
#include "characters/wardrobe/closet_config.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/ui/text_field.h"
#include "support/analytics_events.h"
#include "support/books.h"
#include "support/memory_resources.h"
#include "support/online_fixture.h"
#include "support/taps.h"

namespace tidemates {
namespace {

class CreationTest : public OnlineTest {
 protected:
  CreationTest() {
    Launch();
    test::MountBook("sunmere_4");
    Http::SetInterceptor([this](const HttpRequest& request) -> std::optional<HttpResponse> {
      // Other traffic is neither answered nor recorded here, so requests holds name checks only.
      if (!Contains(request.url, "nameFilter")) return std::nullopt;
      requests.push_back(request);
      return reply;
    });
  }

  void Tap(std::initializer_list<const char*> targets) { test::TapInTurn(game, targets); }
  void AskName() {
    PopupPlayerName::Show([this](const std::string& name) { accepted.push_back(name); }, "");
    game.Wait(1s);
    // The popup takes the focus when it opens, which is how its field is found. Without that the
    // reference would be null and Submit would fail on it.
    field = TextField::Focused();
  }
  void Submit(std::string_view name, int status = 200, std::string body = {}) {
    // The reply has to be in place before the tap, because the tap sends the request.
    reply.status = status;
    reply.body = std::move(body);
    field->SetText(name);
    Tap({"@PopupPlayerName/Ok"});
  }

  Ref<TextField> field;
  HttpResponse reply;
  std::vector<HttpRequest> requests;
  std::vector<std::string> accepted;
};

TEST_F(CreationTest, SettlesTheCartThenNamesAndConfirms) {
  App::Game()->SetGems(20);
  Ref<SceneObject> returned;
  int returns = 0;
  CharacterCreationManager::Show(
      App::Book(), {}, [&](Ref<SceneObject> screen) { returned = screen, ++returns; }, false);
  game.Wait(1s);
  Tap({"@PopupFTUE/Ok", "@Body1", "@skin_deep", "@Section_hair", "@hair_3", "@hair_4", "@Confirm", "@No"});
  // The refusal takes off only the unpaid hair 4, and hair 3 comes back.
  EXPECT_EQ(Worn(ClosetSection::hair), "3");

  Tap({"@hair_4", "@Confirm", "@Yes", "@PopupPlayerName/Ok", "Not yet"});
  // Hair 4 costs 15 of the 20 gems. "Not yet" undoes neither this payment nor the name, it only
  // keeps the screen open.
  EXPECT_EQ(App::Game()->Gems(), 5);
  EXPECT_EQ(App::Game()->PlayerNameGet(App::Book()), "Luna");
  EXPECT_EQ(returns, 0);

  // The cart is settled by now, so Confirm leads straight to the name.
  Tap({"@Confirm", "@PopupPlayerName/Ok", "That's me!"});
  EXPECT_EQ(returns, 1);
  // The callback here does not destroy the screen, yet the reference is empty afterwards.
  EXPECT_FALSE(returned);
  EXPECT_EQ(Worn(ClosetSection::skin), "deep");
  EXPECT_TRUE(Contains(DumpJson(AnalyticsEvents("player_setup").at(0)), "curvy"));
  // Luna was offered by the popup and not typed, so it is accepted without a request to the
  // filter.
  EXPECT_TRUE(requests.empty());
}

TEST_F(CreationTest, ListsPricedItemsOfOtherSectionsOnlyWhereTheTemplateAsks) {
  // Both items get the same price, so the template's pricedSections alone decides which of them is
  // listed.
  ClosetConfig::LoadJson(R"({"sunmere_4": {"closetPrices": {"eyes.2": 5, "tint.black": 5}}})");
  test::MountFiles(
      {{"Books/BooksData/sunmere_4/Prefabs/CharacterCreation.xml",
        R"(<Use template="Prefabs/CharacterCreation"><CharacterCreationManager pricedSections="tint"/></Use>)"}});
  CharacterCreationManager::Show(App::Book(), {}, {}, true);
  game.Wait(1s);
  Tap({"@PopupFTUE/Ok", "@Section_tint"});
  EXPECT_TRUE(IsVisible("@tint_black/Cost"));
  Tap({"@Section_eyes"});
  EXPECT_TRUE(IsVisible("@eyes_3"));
  // Eyes is not among the priced sections, so its priced item is left out while the free eyes_3
  // remains.
  EXPECT_FALSE(IsVisible("@eyes_2"));
}

TEST_F(CreationTest, RefusesOtherCharactersWithoutAsking) {
  AskName();
  EXPECT_FALSE(IsVisible("@Notice"));
  // A hyphen, an apostrophe, an accented letter outside the accepted set, and blanks only. The ñ
  // of the next test does pass.
  for (const char* name : {"Ana-B", "O'Neil", "Zoë", "   "}) {
    Submit(name);
    EXPECT_TRUE(IsVisible("@Notice")) << name;
  }
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(accepted.empty());
}

TEST_F(CreationTest, TakesTheNameAsTheFilterGivesItBack) {
  AskName();
  // A reply with asterisks goes back into the field for the player to change and is not accepted.
  Submit("Rude Ann", 200, "**** Ann");
  EXPECT_EQ(field->Text(), "**** Ann");

  // Even when the filter fails, the field keeps the trimmed name and the loading state ends.
  Submit(" Toña 2 ", 503);
  EXPECT_FALSE(App::IsLoading());
  Tap({"@PopupInfo/Ok"});
  EXPECT_EQ(field->Text(), "Toña 2");
  // The blanks at both ends are gone, ñ is sent as its two UTF-8 bytes C3 B1, and the inner space
  // as %20.
  EXPECT_TRUE(requests.back().url.ends_with("?text=To%C3%B1a%202"));
  EXPECT_TRUE(accepted.empty());

  Submit("luna", 200, "Lune");
  EXPECT_EQ(requests.back().timeout, 25s);
  // What counts is the filter's answer, "Lune", and not the "luna" that was typed. The two earlier
  // attempts added nothing.
  EXPECT_EQ(accepted, std::vector<std::string>{"Lune"});
}

TEST_F(CreationTest, TakesNoNameOffline) {
  AskName();
  Http::SetCondition(NetworkCondition::Off);
  // The app notices the lost connection with a delay, so submitting at once could still count as
  // online.
  ASSERT_TRUE(game.WaitUntil([] { return !App::HasInternet(); }));
  Submit("Luna");
  EXPECT_TRUE(IsVisible("No connection"));
  EXPECT_TRUE(accepted.empty());
}

}  // namespace
}  // namespace tidemates

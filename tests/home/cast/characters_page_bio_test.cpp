/*
 * Checks that a character's profile shows a skeletal avatar in the dress its card calls for. The
 * fixture prepares a book with a saved card from episode 1 and opens the library scene. The test
 * then taps its way to the profile and compares what that avatar draws with fresh avatars dressed
 * on purpose. Both sides go through Drawn, so they are measured alike.
 */
#include <gtest/gtest.h>

#include "characters/avatars/avatar_tidemate.h"
#include "core/app/app.h"
#include "core/app/constants.h"
#include "core/state/game.h"
#include "engine/net/http.h"
#include "engine/scene/scenes.h"
#include "engine/skeleton/skeleton_view.h"
#include "home/catalogue/library_data.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/app_fixture.h"
#include "support/books.h"

namespace tidemates {
namespace {

constexpr char kBook[] = "sunmere_4";

// Sunmere's cast are skeletal, and are made in swimwear: a dress given after that is only recorded.
class SkeletalBioTest : public AppTest {
 protected:
  SkeletalBioTest() {
    test::MountBook(kBook);
    const Json volume = {{"name", "Volume"},
                         {"episodes", std::vector(3, std::vector<std::string>{"Title", "Summary"})}};
    const Json book = {{"name", "Sunmere"}, {"episodes", 3}, {"episodesTotal", 3}, {"volumes", {volume}}};
    App::Library()->Load(
        DumpJson({{"info", {{"version", "1"}}}, {"groups", {{"all", {{"tileSize", 2}, {"books", {{kBook, book}}}}}}}}));
    App::Game()->PlayerNameSet(kBook, "Robin");
    App::Game()->SetPlayerConfig("made");
    // The app notices the lost connection some frames later, so the wait keeps the rest of the
    // setup from running while it still counts as online.
    Http::SetCondition(NetworkCondition::Off);
    EXPECT_TRUE(game.WaitUntil([] { return !App::HasInternet(); }));
    const auto vars = NarrativeVarsRAM::NewFromStoredVars(Stage(), kBook, 1);
    vars->AddCharacterCard("isla;Chasing the next set;Surf coach;Races everything");
    vars->SaveLevelVars();
    // The card was saved with episode 1, so the player is moved on to episode 2 before the library
    // loads.
    App::Game()->PlayingEpisodeSet(kBook, 2);
    Scenes::LoadNow(Constants::SCENE_LIBRARY);
    game.Wait(1s);
  }

  void TapAndSettle(std::string_view target) {
    game.Tap(target);
    game.Wait(1s);
  }

  // What the avatar draws: its pages, and where in them each corner of its mesh lies.
  std::pair<std::vector<std::string>, std::vector<Vec2>> Drawn(const AvatarTidemate& avatar) {
    // Frames must pass before the mesh reflects the dress. Texture corners are compared instead of
    // positions, because posing a skeleton moves its vertices but not their place in the texture.
    game.Step(2);
    std::pair<std::vector<std::string>, std::vector<Vec2>> drawn;
    for (const MaterialPtr& material : avatar.spine->Materials()) drawn.first.push_back(material->Name());
    for (const Vertex& vertex : avatar.spine->GetMesh().Vertices()) drawn.second.push_back(vertex.uv);
    return drawn;
  }
  std::pair<std::vector<std::string>, std::vector<Vec2>> DrawnIn(AvatarDress dress) {
    const auto avatar = AvatarTidemate::InstanceTemplate(kBook, "isla", Stage(), false);
    avatar->InitWithDress(kBook, "isla", dress);
    auto drawn = Drawn(*avatar);
    // The result is already copied out, and the avatar goes at once so that it does not stay on
    // the stage beside the next.
    DestroyImmediate(avatar->Object());
    return drawn;
  }
};

TEST_F(SkeletalBioTest, TheProfileWearsTheDaywearOfTheCard) {
  TapAndSettle("@sunmere_4");
  TapAndSettle("@CastButton");
  TapAndSettle("@Cards/isla");
  ASSERT_TRUE(IsVisible("Surf coach"));
  Ref<AvatarTidemate> shown;
  for (const auto& avatar : Scenes::FindAll<AvatarTidemate>()) {
    if (avatar->key == "isla") shown = avatar;
  }
  ASSERT_TRUE(shown);
  const auto profile = Drawn(*shown);
  // If both dresses drew the same, the last check would pass whatever the profile wore.
  ASSERT_NE(DrawnIn(AvatarDress::DAYWEAR), DrawnIn(AvatarDress::SWIMWEAR));
  EXPECT_EQ(profile, DrawnIn(AvatarDress::DAYWEAR));
}

}  // namespace
}  // namespace tidemates

/*
 * Checks how a book's cast is looked up, dressed, introduced and photographed. Names and groups go
 * through Tidemates, while the looks that the story gives sit in SceneSkinManager, whose functions
 * share one state that cutscenes and snapshots must respect or restore. The cutscene tests hand
 * over callbacks that write into one list, so both the number and the order of the calls are
 * compared. The capture test waits for the screen to vanish and then reads the files it wrote.
 */
#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/capture_avatar_screen.h"
#include "characters/cast/character_show_cts.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/cast/tidemate_cts.h"
#include "characters/cast/tidemates.h"
#include "core/screens/transition_fx.h"
#include "engine/ui/image.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using Names = std::vector<std::string>;

TEST_F(AppTest, TheCastKeepsFirstDefinitionsAndExpandsGroups) {
  Tidemates& cast = *App::GetTidemates();
  const auto add = [&](const char* json) {
    cast.AddAvatarList(FromJson<std::vector<TidemateDefinition>>(ParseJson(json)));
  };
  // Bo's trait has a lower-case key and a string as its value, and it does not place him among the
  // girls. Al has no traits at all and also counts as a boy.
  add(R"([{"name": "zoe", "age": 30, "traits": {"Female": true}}, {"name": "Bo", "traits": {"female": "true"}}])");
  // ZOE differs from zoe only in case, so this entry is a duplicate and the age stays 30.
  add(R"([{"name": "ZOE", "age": 50}, {"name": "al"}])");

  EXPECT_EQ(cast.GetByName("Zoe")->age, 30);
  EXPECT_EQ(cast.GetGroupList("Girls"), Names{"zoe"});
  EXPECT_EQ(cast.GetGroupList("boy"), (Names{"bo", "al"}));
  // A name that is no group comes back as a list of itself, in the spelling it was asked with.
  EXPECT_EQ(cast.GetGroupList("Zoe"), Names{"Zoe"});
  EXPECT_TRUE(cast.IsInGroup("zoe", "girl"));
  // Group lists accept "Girls" with a capital and a plural, but this check is strict about the
  // case of the group.
  EXPECT_FALSE(cast.IsInGroup("zoe", "Girl"));
  // Leading asterisks are dropped before the name is shown. With nothing left, or with a name
  // outside the cast, the result is a question mark, and none of these lookups may log a missing
  // member.
  for (const auto& [name, shown] : std::map<std::string, std::string>{
           {"ZOE", "Zoe"}, {"**host", "Host"}, {"**", "?"}, {"PLAYER", "Player"}, {"zoe_unknown", "?"}}) {
    EXPECT_EQ(cast.GetInGameName(name), shown);
  }
  EXPECT_FALSE(Logged("NOT FOUND TIDEMATE"));
}

TEST_F(AppTest, SceneLooksSurviveASnapshot) {
  using namespace SceneSkinManager;
  SetSkin("Ava", "PartyWear");
  SetSkin("bo", "toga");
  SetOverlay("ava", "overlay", "overlay/wet");
  SetOverlay("ava", "other", "overlay/shades");
  SetVariant("ava", "Freckled");
  SetVariant("bo", "short");
  // "None" removes the variant set just before instead of storing a variant of that name.
  SetVariant("bo", "None");
  // The copy becomes JSON before the overlays are cleared, so the later changes cannot reach it.
  const Json stored = ToJson(GetCopy());
  // "None" under one key empties the whole set, including the shades stored under "other". The set
  // itself remains, so the pointer can still be followed.
  SetOverlay("ava", "overlay", "None");
  EXPECT_TRUE(GetOverlays("ava")->empty());
  // Without this, the looks read below could be left over from the calls above rather than loaded
  // from the snapshot.
  Reset();

  LoadFrom(FromJson<SceneLooks>(stored));
  EXPECT_EQ(GetSkin("AVA"), "partywear");
  EXPECT_EQ(GetOverlays("ava")->size(), 2u);
  // Bo has a look, but "toga" names no dress, so the answer is SWIMWEAR and not the fallback
  // passed in. Cy has no look at all and does get that fallback.
  EXPECT_EQ(GetSkinAsAvatarDress("bo", AvatarDress::SLEEP), AvatarDress::SWIMWEAR);
  EXPECT_EQ(GetSkinAsAvatarDress("cy", AvatarDress::SLEEP), AvatarDress::SLEEP);
  EXPECT_EQ(GetVariant("Ava"), "freckled");
  EXPECT_EQ(GetVariant("bo"), std::nullopt);
  EXPECT_TRUE(Logged("OVERRIDE VARIANT BO = NONE"));
}

TEST_F(AppTest, ATryOnNamesTheSkinThatTheSkeletonHolds) {
  using enum AvatarDress;
  // The skin path and the item path differ: FINALE with 3 gives dressfinale/finale3 for the
  // skeleton but finale.3 for the data. An id that carries its own section, such as swimwear.3,
  // overrides the DAYWEAR passed with it.
  for (const auto& [dress, id, skin, item] : {std::tuple{PARTYWEAR, "12", "partywear/partywear12", "partywear.12"},
                                              {FINALE, "3", "dressfinale/finale3", "finale.3"},
                                              {DAYWEAR, "swimwear.3", "swimwear/swimwear3", "swimwear.3"}}) {
    SceneSkinManager::SetTryPremiumOutfit(dress, id);
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitSkinPath(), skin);
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitDataPath(), item);
  }
}

class CutsceneTest : public AppTest {
 protected:
  CutsceneTest() { test::MountBook("highward_1"); }

  Action Note(const char* call) {
    // The closure keeps the pointer, not the text, so call must outlive the cutscene. String
    // literals do.
    return [this, call] { calls.emplace_back(call); };
  }
  Ref<TidemateCTS> Introduce(std::string_view key) {
    return TidemateCTS::Instance("highward_1", key, Note("show"), Note("hide"), Note("complete"));
  }

  Names calls;
};

// The member wears the dress that their template names, that of the scene where the book meets them.
TEST_F(CutsceneTest, AnIntroductionPlaysThroughInItsOwnDress) {
  SceneSkinManager::SetSkin("dorian", "sleep");
  const auto cutscene = Introduce("dorian");
  // The meeting is recorded as soon as the cutscene is created, before any time has passed.
  EXPECT_TRUE(App::Game()->HasMetCharacter("highward_1", "dorian"));
  game.Wait(3s);
  const auto avatar = cutscene->GetComponentInChildren<AvatarTidemate>();
  EXPECT_EQ(avatar->playingDress, AvatarDress::DAYWEAR) << "not the look that the story gave him";
  EXPECT_EQ(avatar->playingAnim, AvatarExpresion::CTS_FLIRTY);

  game.Wait(4s);
  // Hide is reported twice when the introduction plays to its end, but once when it is skipped.
  EXPECT_EQ(calls, (Names{"show", "hide", "hide", "complete"}));
  EXPECT_FALSE(TransitionFX::Find());
}

TEST_F(CutsceneTest, SkippingTwiceCompletesOnceEvenForAStranger) {
  const auto cutscene = Introduce("nobody");
  game.Wait(1.5s);
  EXPECT_TRUE(Logged("USING DEFAULT TIDEMATE INTRO FOR nobody"));
  EXPECT_FALSE(IsVisible("@Name"));
  game.Tap("Skip");
  // The tap has already begun the ending, so this second skip must not add another hide or
  // complete.
  cutscene->Skip();
  game.Wait(1s);
  EXPECT_EQ(calls, (Names{"show", "hide", "complete"}));
}

TEST_F(CutsceneTest, TheStoryResumesWhenNothingCanBePlayed) {
  // The template now holds a bare object without the cutscene component. Introduce returns null,
  // yet complete must still be called or the story would wait forever.
  test::MountFiles({{"Cutscenes/TidemateCTS.xml", "<Object/>"}});
  EXPECT_FALSE(Introduce("nobody"));
  game.Wait(1s);
  EXPECT_EQ(calls, Names{"complete"});
}

TEST_F(CutsceneTest, ACharacterShowNeedsItsTemplateAndMeetsNobody) {
  const auto show = [&] { return CharacterShowCTS::Instance("highward_1", "Amy;Baker", {}, {}, Note("complete")); };
  // Introductions have a default for strangers, but a character show has none, so without the
  // book's own template the result is null.
  EXPECT_FALSE(show());
  test::MountFiles({{"Books/BooksData/highward_1/Cutscenes/CharacterShow_CTS.xml",
                     R"(<CharacterShowCTS active="false" canvasRoot="Root" characterSpineRoot="Root">
                          <Canvas name="Root"/></CharacterShowCTS>)"}});
  const auto cutscene = show();
  game.Wait(1s);
  EXPECT_EQ(cutscene->GetComponentInChildren<AvatarTidemate>()->playingDress, AvatarDress::PARTYWEAR);
  cutscene->Skip();
  game.Wait(1s);
  // The list is not cleared between the two shows, so this single entry is the total for the
  // failed one and the skipped one.
  EXPECT_EQ(calls, Names{"complete"});
  EXPECT_FALSE(App::Game()->HasMetCharacter("highward_1", "amy"));
}

TEST_F(CutsceneTest, ACharacterShowWithoutARootShowsAPicture) {
  // The picture is looked up by the first of the two names, in lower case: amy.png for
  // "Amy;Baker".
  const std::string folder = "Books/BooksData/highward_1/Cutscenes/";
  test::MountFiles({{folder + "Sprites/amy.png", Pixels(PixelSize{8, 8}).EncodePng()},
                    {folder + "CharacterShow_CTS.xml",
                     R"(<CharacterShowCTS active="false" canvasRoot="Root" characterImage="Still" nameGraphic="Name">
                          <Canvas name="Root"><Image name="Still"/><Image name="Name"/></Canvas>
                          <CharacterShowCTS_Anim characterShowCTS="."/></CharacterShowCTS>)"}});
  const auto cutscene = CharacterShowCTS::Instance("highward_1", "Amy;Baker", {}, {}, {});
  game.Wait(1s);
  const auto images = cutscene->GetComponentsInChildren<Image>();
  // The template has two images, but no graphic exists for the name, so only the still remains
  // active.
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->GetSprite().Size(), Vec2(8));
  EXPECT_TRUE(Logged("Not found CharacterShowCTS name"));
  // The animation's last event ends the show. All three callbacks are empty here, and the cutscene
  // must still destroy itself.
  cutscene->GetComponent<CharacterShowCTS_Anim>()->PlayAnimCTS_Finish();
  EXPECT_TRUE(game.WaitUntil([&] { return !cutscene; }));
}

TEST_F(AppTest, ACaptureWritesAPhotoAndAnIconOfEachMemberItFinds) {
  test::MountBook("sunmere_4");
  const auto capture = InstantiateTemplate("avatars/CaptureAvatarScreen")->GetComponent<CaptureAvatarScreen>();
  // The unknown member is passed over without stopping the run, and the callback comes once for
  // the whole list.
  capture->SetAvatarNames({"nobody", "nia"});
  int completed = 0;
  capture->Init([&] { ++completed; });
  ASSERT_TRUE(game.WaitUntil([&] { return !capture; }));
  EXPECT_EQ(completed, 1);

  for (const std::string kind : {"PIC", "Nav"}) {
    const Path file = App::PlayerScreenshotsPath("sunmere_4") / ("nia_" + kind + ".png");
    const Pixels picture = Pixels::Decode(ReadFile(file).value());
    EXPECT_EQ(picture.Size(), (PixelSize{512, 512}));
    EXPECT_EQ(picture.At(256, 256).a, 255);
    EXPECT_EQ(picture.At(0, 0).a, 0);
    // Halfway up the left edge the icon is opaque and the photo is clear. That fits a disc of
    // radius 256 behind the icon: this point lies 246 from the centre, the corner about 362.
    EXPECT_EQ(picture.At(10, 256).a, kind == "Nav" ? 255 : 0);
  }
}

}  // namespace
}  // namespace tidemates

/*
 * Checks avatars drawn from a skeleton, which offer no list of pictures to compare. The tests look
 * instead at the animation on each track, at the textures behind the materials, and at the number
 * of vertices in the mesh, which grows with the parts that are drawn. Materials and mesh follow a
 * change only after the game has stepped, so the helpers step before they read.
 */
#include "characters/skeletal/spine_texture_optimizer.h"
#include "support/avatar_fixture.h"

namespace tidemates {
namespace {

class SkeletalAvatarTest : public AvatarTest {
 protected:
  SkeletalAvatarTest() : AvatarTest("sunmere_4") {}

  static std::string Playing(const AvatarTidemate& avatar, int track) {
    const TrackEntry* entry = avatar.spine->State()->GetCurrent(track);
    // A track without an entry gives an empty string, so tests can compare it like any animation
    // name.
    return entry != nullptr ? entry->animation->name : "";
  }

  // The textures that it draws with, by their material's name.
  std::map<std::string, std::weak_ptr<Texture>> DrawnPages(const AvatarTidemate& avatar) {
    game.Step(2);
    // Weak pointers keep no page alive, so expired() shows whether the avatar has really let go of
    // it.
    std::map<std::string, std::weak_ptr<Texture>> pages;
    for (const MaterialPtr& material : avatar.spine->Materials()) pages[material->Name()] = material->MainTexture();
    return pages;
  }

  std::size_t Corners(const AvatarTidemate& avatar) {
    game.Step(2);
    // Two equal counts are taken to mean that the same parts are drawn, so a hidden item adds
    // nothing here.
    return avatar.spine->GetMesh().Vertices().size();
  }
};

TEST_F(SkeletalAvatarTest, APageIsLoadedOnlyWhileItIsDrawn) {
  const auto player = Player(AvatarDress::DAYWEAR);
  const auto by_day = DrawnPages(*player);
  player->InitWithDress("sunmere_4", "player", AvatarDress::FINALE);
  const auto at_the_finale = DrawnPages(*player);

  int dropped = 0;
  for (const auto& [name, texture] : by_day) {
    // A page must be gone exactly when the finale does not draw it. Pages that both dresses use
    // have to stay loaded.
    EXPECT_EQ(texture.expired(), !at_the_finale.contains(name)) << name;
    dropped += texture.expired();
  }
  // Guards against a pass without meaning, which two dresses with the same pages would give.
  EXPECT_GT(dropped, 0);

  player->InitWithDress("sunmere_4", "player", AvatarDress::DAYWEAR);
  const auto again = DrawnPages(*player);
  // The lock needs a living texture, and the width shows that the page was loaded again at a real
  // size.
  for (const auto& [name, texture] : again) EXPECT_GT(texture.lock()->Width(), 16) << name;
  Destroy(player->Object());
  game.Step(2);
  for (const auto& [name, texture] : again) EXPECT_TRUE(texture.expired()) << name;
}

TEST_F(SkeletalAvatarTest, APageIsNamedAfterItsMaterialAndAMissingOneIsBlack) {
  EXPECT_EQ(TextureCached("Avatar_Material", "SP", "Avatar_").textureName, "SP/Avatar");
  const TextureCached second("Avatar_Avatar2 (Instance)", "SP", "Avatar_");
  // Both the prefix Avatar_ and the ending " (Instance)" are dropped, which leaves Avatar2 inside
  // the folder SP.
  EXPECT_EQ(second.textureName, "SP/Avatar2");
  EXPECT_EQ(second.textureData, Texture::Black());
}

TEST_F(SkeletalAvatarTest, AGraphicTakesItsPagesFromItsCallback) {
  const auto graphic = Show(R"(
    <SkeletonGraphic skeleton="Books/BooksData/sunmere_4/Avatars/Spine/isla/isla" skin="normal" textureCallback=".">
      <SpineTextureOptimizerMG spineMG="." texturePath="Elsewhere"/>
    </SkeletonGraphic>)")
                           ->GetComponent<SkeletonGraphic>();
  game.Step();
  // The folder has no such page. The message names Elsewhere and not the folder of the skeleton,
  // which proves that the callback was asked, and a black texture fills the gap.
  EXPECT_TRUE(Logged("Texture [Elsewhere/face]"));
  EXPECT_EQ(graphic->Materials().at(0)->MainTexture(), Texture::Black());
}

TEST_F(SkeletalAvatarTest, GlassesSurviveALoadAndADressHidesItsParts) {
  const std::size_t plain = Corners(*Player());
  Wear(ClosetSection::glasses, "2");
  EXPECT_GT(Corners(*Player()), plain);

  Wear(ClosetSection::daywear, "5");
  // The glasses are still on, so this second baseline includes them. The necklace then adds no
  // vertices, because the dress hides it.
  const std::size_t high_collar = Corners(*Player());
  Wear(ClosetSection::necklace, "1");
  EXPECT_EQ(Corners(*Player()), high_collar);
}

TEST_F(SkeletalAvatarTest, ABodyAnimationEndsTheExpressionButNotItsRecord) {
  const auto isla = Avatar("isla");
  isla->SetExpression(AvatarExpresion::CTS_FLIRTY);
  EXPECT_EQ(Playing(*isla, 2), "Expresiones/CTS_flirty");
  EXPECT_TRUE(isla->PlayAnimNoMix("CTS_LevelIn", 1, false));
  // The expression is still on record as the current one, so asking for it again succeeds without
  // starting it, and track 2 stays empty.
  EXPECT_TRUE(isla->SetExpression(AvatarExpresion::CTS_FLIRTY));
  EXPECT_EQ(Playing(*isla, 2), "");
  EXPECT_FALSE(isla->PlayAnim("cartwheel", 1, false));

  // A snapshot sets its own pose on track 0 and finds the expression by name, so "SAD" ends up on
  // track 2.
  isla->PrepareSnapshot(AvatarDress::SLEEP, "SAD");
  EXPECT_EQ(Playing(*isla, 0), "snapshot");
  EXPECT_EQ(Playing(*isla, 2), "Expresiones/sad_EX");
}

TEST_F(SkeletalAvatarTest, TheSteamRoomTakesJewelleryOffAndFallsBackToSwimwear) {
  // Measured in swimwear before the earrings are worn. Equal counts below therefore prove two
  // things at once: the earrings are off and the missing skin was replaced by swimwear.
  const std::size_t plain = Corners(*Player(AvatarDress::SWIMWEAR));
  Wear(ClosetSection::earrings, "2");
  for (const AvatarDress dress : {AvatarDress::STEAM, AvatarDress::NUDE}) {
    const auto player = Player(dress);
    EXPECT_EQ(Corners(*player), plain);
    EXPECT_TRUE(Logged("NOT FOUND SKIN: " + EnumName(dress)));
    EXPECT_EQ(Playing(*player, 2), "steam");
    // A cast member plays this animation on track 1, the player on track 2.
    EXPECT_EQ(Playing(*Avatar("isla", dress), 1), "steam");
  }
}

TEST_F(SkeletalAvatarTest, AHatCoversTheTallestHair) {
  Wear(ClosetSection::hair, "8");
  const auto player = Player();
  const auto height_in = [&](const char* overlay) {
    Overlay(*player, overlay);
    game.Step(2);
    float top = 0;
    // Height is the largest y in the mesh. The search starts at 0, so vertices below the origin
    // have no say.
    for (const auto& vertex : player->spine->GetMesh().Vertices()) top = std::max(top, vertex.position.y);
    return top;
  };
  // Taken before the hat goes on, since the same player is changed by each call.
  const float with_a_bun = height_in("none");
  EXPECT_LT(height_in("sunhat"), with_a_bun - 10);
}

TEST_F(SkeletalAvatarTest, AFixedSkeletonTakesTheGamesShader) {
  const auto view =
      Show(R"(<Use template="avatars/Skeletal" skeleton="Books/BooksData/sunmere_4/Avatars/Spine/isla/isla">
                              <AvatarTidemate key="isla" multipleTextureSet="false"/></Use>)");
  const auto isla = view->GetComponent<AvatarTidemate>();
  // The refresh comes before the materials are read, so that the skeleton has its skin and page by
  // then.
  isla->RefreshSkin(true);
  game.Step(2);
  const MaterialPtr page = isla->spine->Materials().at(0);
  const ShaderPtr own = page->GetShader();
  // Puts a foreign shader on the page, so that the component added next has something to correct.
  page->SetShader(Shader::Find("Tint"));
  view->AddComponent<SpineFixShader>();
  game.Step(2);
  EXPECT_EQ(page->GetShader(), own);
}

TEST_F(SkeletalAvatarTest, AMemberWithoutASkeletonIsDestroyed) {
  const auto broken = Show(R"(<Use template="avatars/Skeletal" skeleton="missing"><AvatarTidemate/></Use>)");
  broken->GetComponent<AvatarTidemate>()->RefreshSkin(true);
  game.Step();
  // The refresh cannot find the skeleton and destroys the whole object, after which the reference
  // tests as empty.
  EXPECT_FALSE(broken);
}

}  // namespace
}  // namespace tidemates

// What holds for the avatars of both books, whatever their technique.
#include "engine/ui/image.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/library_data.h"
#include "support/avatar_fixture.h"

namespace tidemates {
namespace {

// The outfit test picks from this array with change % 6, so that divisor must follow any change in
// the number of dresses.
constexpr AvatarDress kDresses[] = {AvatarDress::SWIMWEAR, AvatarDress::DAYWEAR,     AvatarDress::PARTYWEAR,
                                    AvatarDress::SLEEP,    AvatarDress::EVENINGWEAR, AvatarDress::FINALE};

class BookAvatarTest : public testing::WithParamInterface<std::string>, public AvatarTest {
 protected:
  BookAvatarTest() : AvatarTest(GetParam()) {}

  // Call this after each single change. It steps a frame first so that the change can take effect,
  // and it clears the log at the end so that a later complaint belongs to the change that
  // followed.
  void ExpectWhole(const AvatarTidemate& avatar) {
    game.Step();
    for (const Ref<Image>& image : avatar.GetComponentsInChildren<Image>()) {
      EXPECT_GT(image->Object()->Size().x, 0) << image->Object()->FullPath();
    }
    for (const char* complaint : {"Not found", "NOT FOUND", "not found", "Unable to load"}) {
      EXPECT_FALSE(Logged(complaint)) << avatar.key << ": " << complaint;
    }
    ClearLog();
  }

  // As a member it is initialised after the AvatarTest base, so the book is looked up once that
  // constructor has run.
  std::shared_ptr<const BookInfo> info = App::Library()->GetBookInfo(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Books, BookAvatarTest, testing::Values("highward_1", "sunmere_4"));

TEST_P(BookAvatarTest, EveryMemberHasEveryDressExpressionAndOverlay) {
  ClearLog();
  for (const TidemateDefinition& member : info->avatarsInfo) {
    const auto avatar = Avatar(member.name);
    for (const AvatarDress dress : kDresses) {
      // The same avatar is dressed again and again, so whatever one dress leaves behind is checked
      // under the next.
      avatar->InitWithDress(GetParam(), member.name, dress);
      ExpectWhole(*avatar);
    }
    for (const AvatarExpresion expression : EnumValues<AvatarExpresion>()) {
      // NONE is left out of the claim that SetExpression succeeds, but the avatar must still be
      // whole after its turn.
      if (expression != AvatarExpresion::NONE) EXPECT_TRUE(avatar->SetExpression(expression));
      ExpectWhole(*avatar);
    }
    for (const char* overlay : {"wet", "masquerade", "shades", "blindfold", "sunhat", "towel", "none"}) {
      Overlay(*avatar, overlay);
      ExpectWhole(*avatar);
    }
  }
}

TEST_P(BookAvatarTest, ThePlayerHasEveryOptionOfTheCloset) {
  ClearLog();
  for (const char* body : {"0", "1", "2"}) {
    Wear(ClosetSection::body, body);
    const auto player = Player();
    // Body 0 goes through the options of the fair tone, bodies 1 and 2 through those of the deep
    // one.
    const SkinConfig& tone = info->myAvatar.GetSkin(body == std::string("0") ? "fair" : "deep");
    Wear(ClosetSection::skin, tone.skin);
    for (const ClosetSection section : EnumValues<ClosetSection>()) {
      const ClosetOptions* options = tone.Get(section);
      // A tone without options for a section gives a null pointer. The empty list then makes the
      // loop run zero times.
      for (const std::string& id : options != nullptr ? *options : ClosetOptions()) {
        SCOPED_TRACE(EnumName(section) + "." + id);
        // Nothing is taken off between rounds, so the last item of each section stays on while
        // later sections are tried.
        Wear(section, id);
        player->LoadFromConfig(ToAvatarDress(section));
        ExpectWhole(*player);
      }
    }
  }
}

TEST_P(BookAvatarTest, AThousandChangesOfOutfitLeaveNothingBehind) {
  const auto player = Player();
  const PlayerSetup setup = player->LoadFromConfig(AvatarDress::DAYWEAR);
  const auto count_after = [&](int changes) {
    // Counting down makes every run end on change 1: DAYWEAR with item 2, lipstick 2 and no
    // overlay. Only because the final outfit is the same can the counts of two runs be compared.
    for (int change = changes; change > 0; --change) {
      const ClosetSection section = ToClosetSection(kDresses[change % 6]);
      Wear(section, std::to_string(change % 5 + 1));
      Wear(ClosetSection::lipstick, std::to_string(change % 5 + 1));
      player->SyncCloset(*setup.skinConfig, section);
      Overlay(*player, change % 2 == 0 ? "sunhat" : "none");
      game.Step();
    }
    // Hidden components count too, so parts that were switched off instead of removed would show
    // up as growth.
    return std::pair(Texture::LiveCount(), player->GetComponentsInChildren<Component>(Inactive::Include).size());
  };
  // Thirty is the smallest number that 6, 5 and 2 all divide, so this run meets each combination
  // of the cycle once before the baseline is taken.
  const auto settled = count_after(30);
  EXPECT_EQ(count_after(1000), settled);
}

TEST_P(BookAvatarTest, APhotoSlidesIntoPlaceEachTimeItShows) {
  const auto photo = Show(fmt::format(R"(<Image><SnapshopLoader _image="." _avatarName="{}"/>
      <CharacterDisplacement _startPosition="-300 0" _targetPosition="40 0" _duration="1"/></Image>)",
                                      info->avatarsInfo[0].name));
  for (int showing = 0; showing < 2; ++showing) {
    // The slide covers 340 units in one second. Just after showing, the photo must still be near
    // -300, and the second round proves that reactivating it starts the slide again.
    EXPECT_LT(photo->AnchoredPosition().x, -100);
    game.Wait(1.5s);
    EXPECT_EQ(photo->AnchoredPosition(), Vec2(40, 0));
    photo->SetActive(false);
    photo->SetActive(true);
  }
  EXPECT_EQ(photo->GetComponent<Image>()->GetSprite().Size(), Vec2(512));
}

TEST_P(BookAvatarTest, AFaceLastsThreeSpokenLines) {
  const auto avatar = Avatar(info->avatarsInfo[0].name);
  avatar->SetExpression("Frown");
  // Two of these five updates are spoken lines and three are the narrator's, which do not count.
  // The next spoken line is the third and brings IDLE back.
  for (const bool narrator : {false, true, true, true, false}) avatar->OnLineUpdate(false, narrator);
  EXPECT_EQ(avatar->playingAnim, AvatarExpresion::ANGRY);
  avatar->OnLineUpdate(false, false);
  EXPECT_EQ(avatar->playingAnim, AvatarExpresion::IDLE);
}

TEST_P(BookAvatarTest, TheBodyChoosesThePlayersTemplate) {
  const auto name_of = [&](const char* key) {
    return AvatarTidemate::InstanceTemplate(GetParam(), key, Stage(), false)->Object()->Name();
  };
  Wear(ClosetSection::body, "1");
  // With body 1 worn, the key with a space still finds the body's own template, while the capital
  // in "Player" leads to the general one.
  EXPECT_EQ(name_of("pla yer"), "Avatar_Player_Body1(Clone)");
  EXPECT_EQ(name_of("Player"), "Avatar_Player(Clone)");
  // There is no template for body 7, so the general one is used. An unknown key gives null
  // instead.
  Wear(ClosetSection::body, "7");
  EXPECT_EQ(name_of("player"), "Avatar_Player(Clone)");
  EXPECT_FALSE(AvatarTidemate::InstanceTemplate(GetParam(), "nobody", Stage()));
}

}  // namespace
}  // namespace tidemates

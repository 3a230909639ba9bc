/*
 * Checks avatars that are built from stacked images, mostly by comparing the names of the pictures
 * that show, in drawing order. Some tests use members of the book, others write a small JSON model
 * to memory and show a figure from it, so that each rule for choosing a picture can be seen alone.
 * What the player wears and the looks of SceneSkinManager are shared state: a figure reads them
 * when it is built or refreshed, so tests set them first.
 */
#include <algorithm>

#include "characters/layered/character.h"
#include "characters/layered/layered_figure.h"
#include "engine/base/strings.h"
#include "engine/ui/masks.h"
#include "support/avatar_fixture.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using Names = std::vector<std::string>;

class LayeredAvatarTest : public AvatarTest {
 protected:
  LayeredAvatarTest() : AvatarTest("highward_1") {}

  // From back to front.
  static Names Shown(const Component& root, std::string_view part = "") {
    Names names;
    for (const Ref<Image>& image : root.GetComponentsInChildren<Image>()) {
      const std::string& name = image->Object()->Name();
      // An image with a mask only cuts the shape of others and is no picture of its own. The empty
      // default for part matches every name.
      if (Contains(name, part) && !image->GetComponent<Mask>()) names.push_back(name);
    }
    return names;
  }

  // Each item is "section.index", with the name of its one picture, from back to front.
  Ref<Character> Figure(const std::vector<std::pair<std::string, std::string>>& items, const char* config) {
    Json model = {{"_config", ParseJson(config)}};
    for (const auto& [item, picture] : items) {
      // For {"sleep.4", "robe"} as the second item this gives the name robe, section sleep, index
      // 4 and image 1, since one outfit is already in the list.
      const Json record = {{"Name", picture},
                           {"ClosetSection", Split(item, '.')[0]},
                           {"ClosetSectionIndex", Split(item, '.')[1]},
                           {"Image", model["_outfits"].size()}};
      const Json layer = {{"_name", item}, {"_spriteDatas", Json::array({record})}};
      model["_outfits"].push_back({{"_name", item}, {"_layers", Json::array({layer})}});
    }
    return Figure(DumpJson(model));
  }

  Ref<Character> Figure(const std::string& model) {
    // The model is referred to by its file name without the extension. A second figure in the same
    // test replaces the file of the first.
    test::MountFiles({{"model.json", model}});
    return Show(R"(<Character model="model"/>)")->GetComponent<Character>();
  }
};

TEST_F(LayeredAvatarTest, ATowelHidesTheHairAndAHatMasksItUntilNone) {
  for (const char* key : {"amy", "player"}) {
    const auto avatar = Avatar(key);
    const Names plain = Shown(*avatar);
    Overlay(*avatar, "sunhat");
    // Each hair picture gets exactly one mask under the hat and still shows.
    EXPECT_EQ(avatar->GetComponentsInChildren<Mask>().size(), Shown(*avatar, "hair").size());
    EXPECT_FALSE(Shown(*avatar, "hair").empty());
    Overlay(*avatar, "towel");
    // Adding the wet look does not bring back the hair that the towel hides.
    Overlay(*avatar, "wet");
    EXPECT_EQ(Shown(*avatar, "hair"), Names());
    Overlay(*avatar, "none");
    // The whole list is compared, so "none" must restore the order as well as the pictures, and it
    // must take the masks away too.
    EXPECT_EQ(Shown(*avatar), plain);
    EXPECT_FALSE(avatar->GetComponentInChildren<Mask>());
  }
}

TEST_F(LayeredAvatarTest, TheSorterOfAHandMadeAvatarIsRemoved) {
  const auto avatar = Show("<Object><PhotoshopAvatarTidemate/><AvatarHierarchySorter/></Object>");
  // PhotoshopAvatarTidemate and the sorter sit on one object here, and the sorter must be gone
  // once the object is shown.
  EXPECT_FALSE(avatar->GetComponent<AvatarHierarchySorter>());
}

TEST_F(LayeredAvatarTest, TheCastLooksTheSameWhateverThePlayerWears) {
  const Names plain = Shown(*Avatar("priya"));
  using enum ClosetSection;
  // The baseline was taken before this, so a picture of priya that followed the player's closet
  // would change the list.
  for (const ClosetSection section : {hair, eyes, eyebrow, nose, mouth, iris, lipstick, daywear}) Wear(section, "3");
  Wear(body, "1");
  EXPECT_EQ(Shown(*Avatar("priya")), plain);
}

TEST_F(LayeredAvatarTest, EachPlayerTintsItsOwnMouth) {
  const auto lip_color = [](const AvatarPlayer& player) {
    for (const Ref<Image>& image : player.GetComponentsInChildren<Image>()) {
      // The lips are found as the first image that has a material. White is the answer for a
      // player without one, so two untinted players would count as equal and fail the test.
      if (image->GetMaterial()) return image->GetMaterial()->GetColor("_OverlayColor");
    }
    return Color::White();
  };
  const auto first = Player();
  Wear(ClosetSection::lipstick, "3");
  // The first player must keep the colour it was built with, although the worn lipstick has
  // changed since.
  EXPECT_NE(lip_color(*Player()), lip_color(*first));
}

TEST_F(LayeredAvatarTest, ATryOnShowsUntilTheNextRefreshAndHidesItsParts) {
  Wear(ClosetSection::necklace, "1");
  // Clears looks from earlier use, so that the try-on set next is the only one in force.
  SceneSkinManager::Reset();
  SceneSkinManager::SetTryPremiumOutfit(AvatarDress::PARTYWEAR, "4");
  const auto player = Player();
  EXPECT_EQ(player->playingAnim, AvatarExpresion::HAPPY);
  EXPECT_FALSE(Shown(*player, "partywear.4").empty());
  EXPECT_TRUE(Shown(*player, "necklace").empty());
  // The refresh ends the try-on: the dress stays partywear but falls back to the worn number 1,
  // and the necklace that item 4 had hidden returns.
  player->RefreshSkin(false);
  EXPECT_FALSE(Shown(*player, "partywear.1").empty());
  EXPECT_FALSE(Shown(*player, "necklace").empty());
}

TEST_F(LayeredAvatarTest, ARefreshDrawsWhatANewPlayerDoesWhateverShowedBefore) {
  // Every picture that shows, with what it draws.
  const auto drawn = [](const Component& root) {
    Names pictures;
    for (const Ref<Image>& image : root.GetComponentsInChildren<Image>(Inactive::Include)) {
      const SceneObject& object = image->ObjectRef();
      // Looks at the object's own switch and not at its parents', so a picture inside a hidden
      // group is still compared.
      if (!object.ActiveSelf()) continue;
      const MaterialPtr& material = image->GetMaterial();
      // A tinted picture draws from its material, so the width of that texture is noted beside the
      // sprite. Without a material texture it is 0.
      const int tinted = material && material->MainTexture() ? material->MainTexture()->Width() : 0;
      pictures.push_back(fmt::format("{} {} {}x{} {}", object.Name(), image->GetSprite().Name(), object.SizeDelta().x,
                                     object.SizeDelta().y, tinted));
    }
    return pictures;
  };
  const auto player = Player();
  using enum ClosetSection;
  using enum AvatarExpresion;
  // The changes pile up on one player. Hair goes to 3 and later back to 1, so pictures that should
  // disappear are covered as well as those that should come.
  for (const auto& [section, id, expression] : {std::tuple{mouth, "3", HAPPY},
                                                {lipstick, "2", IDLE},
                                                {hair, "3", SAD},
                                                {eyes, "2", IDLE},
                                                {daywear, "3", ANGRY},
                                                {hair, "1", IDLE}}) {
    Wear(section, id);
    player->SetExpression(expression);
    player->RefreshSkin(false);
    const auto fresh = Player();
    EXPECT_EQ(drawn(*player), drawn(*fresh)) << EnumName(section) << " " << id << " " << EnumName(expression);
    // Removes the fresh player within the round, so only the refreshed one carries its history
    // into the next.
    DestroyImmediate(fresh->Object());
  }
}

TEST_F(LayeredAvatarTest, ACloneTakesOverlaysUnderItsOwnKey) {
  // Both overlays are set, and the twin uses the player's own model, so only the key can decide
  // which one it wears.
  SceneSkinManager::SetOverlay("player", "overlay", "overlay/wet");
  SceneSkinManager::SetOverlay("twin", "overlay", "overlay/shades");
  const auto twin = Show(R"(<Use template="avatars/Layered" model="Books/BooksData/highward_1/Avatars/Models/player">
                              <PhotoshopAvatarPlayerClone key="twin"/></Use>)")
                        ->GetComponent<AvatarPlayer>();
  twin->Init("highward_1", "twin");
  EXPECT_FALSE(Shown(*twin, "shades").empty());
  EXPECT_TRUE(Shown(*twin, "wet").empty());
}

TEST_F(LayeredAvatarTest, AnOutfitsMaterialCarriesItsPictureAndTheOverlayBesideIt) {
  const std::string folder = "Books/BooksData/highward_1/Avatars/Photoshop/tops/";
  // The two pictures differ in size so that the widths 4 and 2 tell below which texture ended up
  // in which slot.
  test::MountFiles({{folder + "top.3.png", Pixels(PixelSize{4, 6}).EncodePng()},
                    {folder + "top.3s.png", Pixels(PixelSize{2, 2}).EncodePng()}});
  const auto figure = Figure(R"({"_outfits": [{"_material": "tint", "_layers": [
      {"_name": "top.3", "_spriteDatas": [
        {"Name": "top.3", "Path": "tops/top.3", "ClosetSection": "daywear", "ClosetSectionIndex": 3}]},
      {"_name": "top.3s", "_spriteDatas": [
        {"Name": "top.3s", "ClosetSection": "daywear", "ClosetSectionIndex": 3, "BodyType": 9}]}]}]})");
  figure->SetIndividualClosetSection(ClosetSection::daywear, "3", "0");
  // The overlay entry top.3s is for body type 9 and the figure asks for 0, so it is never a
  // picture of its own.
  ASSERT_EQ(Shown(*figure), Names{"top.3"});
  const auto top = figure->GetComponentsInChildren<Image>().at(0);
  // The material draws the picture, so the sprite stays empty, but the object still takes its size
  // from the 4 by 6 file.
  EXPECT_FALSE(top->GetSprite());
  EXPECT_EQ(top->Object()->Size(), Vec2(4, 6));
  EXPECT_EQ(top->GetMaterial()->MainTexture()->Width(), 4);
  EXPECT_EQ(top->GetMaterial()->GetTexture("_OverlayTex")->Width(), 2);
}

TEST_F(LayeredAvatarTest, ADrawnLipstickFollowsTheWornMouth) {
  const auto figure = Figure(R"({"_expressions": [{"_name": "idle", "_layers": [
      {"_spriteDatas": [{"Name": "red-mouth1", "ClosetSection": "lipstick", "ClosetSectionIndex": 1},
                        {"Name": "red-mouth2", "ClosetSection": "lipstick", "ClosetSectionIndex": 1}]},
      {"_spriteDatas": [{"Name": "pink-mouth2", "ClosetSection": "lipstick", "ClosetSectionIndex": 2},
                        {"Name": "pink-mouth21", "ClosetSection": "lipstick", "ClosetSectionIndex": 2}]}]}]})");
  Wear(ClosetSection::mouth, "2");
  // With mouth 2 worn, lipstick 2 must give pink-mouth2 and not pink-mouth21, so the number is
  // matched whole. Lipstick 9 does not exist and falls back to the first picture of the first
  // layer, whatever the mouth.
  for (const auto& [lipstick, picture] : {std::pair{"1", "red-mouth2"}, {"2", "pink-mouth2"}, {"9", "red-mouth1"}}) {
    Wear(ClosetSection::lipstick, lipstick);
    figure->SetExpression("", AvatarExpresion::IDLE);
    EXPECT_EQ(Shown(*figure), Names{picture});
  }
}

TEST_F(LayeredAvatarTest, ADressPutsPropsBehindItAndAMissingOneFallsBack) {
  const auto figure =
      Figure({{"earrings.1", "unused"},
              {"sleep.4", "robe"},
              {"partywear.2", "gown"},
              {"necklace.1", "chain"},
              {"bracelet.1", "cuff-hide"}},
             R"({"HideLayers": [{"Dress": "partywear.2", "HideProps": ["necklace.1", "bracelet.1", "nonsense"]}],
          "CharacterStructure": {"OutfitData": {"Dress": [
            {"ClosetSection": "daywear"}, {"ClosetSection": "sleep"}, {"ClosetSection": "partywear"}]}}})");
  figure->SetIndividualClosetSection(ClosetSection::necklace, "1", "0");
  figure->SetIndividualClosetSection(ClosetSection::bracelet, "1", "0");
  // The id names its own section, which wins over the daywear passed beside it.
  figure->SetDress(ClosetSection::daywear, "partywear.2", "0");
  // Both props are listed under HideProps, with different results: the chain moves behind the
  // gown, while the cuff, whose picture name ends in -hide, disappears. The entry that names no
  // item is ignored.
  EXPECT_EQ(Shown(*figure), (Names{"chain", "gown"}));

  // The model has no daywear, so the robe of sleep.4 is worn: sleep comes before partywear both in
  // the Dress list and in the model. The props also return to their places in front.
  figure->SetDress(ClosetSection::daywear, "9", "0");
  // The underscore stands for wearing nothing in that section, so the earrings stay out of the
  // list.
  figure->SetIndividualClosetSection(ClosetSection::earrings, "_", "0");
  EXPECT_EQ(Shown(*figure), (Names{"robe", "chain", "cuff-hide"}));
}

}  // namespace
}  // namespace tidemates

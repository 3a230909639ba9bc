/*
 * Feeds layer names and paths to the importer and checks where each picture ends up. MakeCharacter
 * supplies one small configuration for the tests of sections, filing and removal. Pictures are
 * added one by one, and only after UpdateCharacter and OrderLayers are their final places and
 * numbers read.
 */
#include "tools/avatars/layered_import.h"

#include <gtest/gtest.h>

namespace tidemates::art {
namespace {

Character MakeCharacter() {
  Character character;
  auto& [outfits, faces, bodies] = character._config.CharacterStructure;
  outfits = {.Props = {{"jewels", "earrings"}, {"overlay", "overlay"}}, .Dress = {{"party", "partywear"}}};
  faces = {.Label = "face/",
           .ExpressionProps = {{"eyes", "eyes"}},
           .ExpressionPropsWithoutSkintone = {{"brow", "eyebrow"}},
           .Expressions = {{"happy", "HAPPY"}}};
  // "1x" is deliberately no whole number: a path with the tag "odd" gives body type 0, while one
  // that matches no tag gives -1.
  bodies = {.Props = {{"torso", "skin"}}, .Skin = {{"Pale", "fair"}}, .BodyType = {{"curvy", "1"}, {"odd", "1x"}}};
  character._config.LayerConfigs = {{"torso", 1}, {"Top", 5}, {"eyes", 3}};
  return character;
}

TEST(LayeredImport, ReadsTheIndexFromTheLayerName) {
  // The number after the last dot counts, read up to its first other character: "top.2s" gives 2
  // and "a.7.0" gives 0. Without a digit there, the index is 1.
  const std::pair<const char*, int> cases[] = {{"earrings", 1},   {"earrings.3", 3}, {"earrings.", 1},
                                               {"earrings.x", 1}, {"top.2s", 2},     {"a.7.0", 0}};
  for (const auto& [name, index] : cases) EXPECT_EQ(Layer::GetClosetSectionIndex(name, "earrings"), index) << name;
  // In the overlay section the number in the name is ignored.
  EXPECT_EQ(Layer::GetClosetSectionIndex("hat.4", "overlay"), 1);
}

TEST(LayeredImport, LaterTagListsWinAndSectionNamesAreTheLastResort) {
  const auto config = MakeCharacter()._config;
  // Tags match in any case here, unlike body types, where "Curvy" finds nothing. "jewels/party"
  // matches both Props and Dress, and the later list decides. Only a path without a configured tag
  // falls back to a section name found inside it, as "heartrate" in "heartrate2".
  const std::pair<const char*, const char*> cases[] = {{"Jewels/a", "earrings"},      {"jewels/party", "partywear"},
                                                       {"eyes/brow", "eyebrow"},      {"x/necklace", "necklace"},
                                                       {"x/heartrate2", "heartrate"}, {"x/y", "unknown"}};
  for (const auto& [path, section] : cases) EXPECT_EQ(Layer::GetClosetSection(path, config), section) << path;
  EXPECT_EQ(Layer::GetBodyType("a/curvy/b", config), 1);
  EXPECT_EQ(Layer::GetBodyType("a/odd/b", config), 0);
  EXPECT_EQ(Layer::GetBodyType("a/Curvy/b", config), -1);
}

TEST(LayeredImport, FilesPicturesByPathAndOrdersThemByRank) {
  Character character = MakeCharacter();
  // The same picture is added twice at different positions. For an outfit the second replaces the
  // first, so x becomes 5; for the body below, the first stays, so x remains 1.
  character.AddImage("gown", "Top.2", "T2op", "a/party/T2op", {1, 1});
  character.AddImage("gown", "Top.2", "T2op", "a/party/T2op", {5, 6});
  character.AddImage("", "eyes.1", "eyes.1", "a/pale/face/happy/eyes.1", {});
  character.AddImage("", "brow.1", "brow.1", "a/pale/face/happy/brow.1", {});
  character.AddImage("", "arm2arm", "torso", "a/pale/torso", {1, 1});
  character.AddImage("", "arm2arm", "torso", "a/pale/torso", {5, 6});
  character.AddImage("hat", "hat", "hat", "a/overlay/hat", {});
  character.UpdateCharacter();
  character.OrderLayers();

  const Skin& skin = character._skins.at(0);
  EXPECT_EQ(skin._name, "fair");
  EXPECT_EQ(skin._body.at(0)._name, "arm2");
  EXPECT_EQ(character._expressions.at(0)._name, "happy");
  ASSERT_EQ(character._outfits.at(0)._layers.at(0)._spriteDatas.size(), 1u);
  const SpriteData& gown = character._outfits[0]._layers[0]._spriteDatas[0];
  const SpriteData& torso = skin._body[0]._spriteDatas.at(0);
  const SpriteData& eyes = skin._expressions.at(0)._layers.at(0)._spriteDatas.at(0);
  EXPECT_EQ(gown.Path, "a/party/t2op");
  EXPECT_EQ(gown.Position.x, 5);
  EXPECT_EQ(torso.Position.x, 1);
  // The configured ranks 1, 3 and 5 put torso before eyes before gown. Five pictures are filed in
  // all, and the two without a rank, brow and hat, leave these three the numbers 2 to 4.
  EXPECT_EQ((std::array{torso.Image, eyes.Image, gown.Image}), (std::array{2, 3, 4}));
  EXPECT_EQ(character._outfits.at(1)._layers.at(0)._spriteDatas.at(0).BodyType, -2);
}

TEST(LayeredImport, RemovingASectionDropsWhatItEmptiesButAViewChangesNothing) {
  Character character = MakeCharacter();
  character.AddImage("studs", "studs.1", "studs", "jewels/studs", {});
  character.AddImage("hoops", "hoops.2", "hoops", "jewels/hoops", {});
  character.AddImage("gown", "top.1", "top", "party/top", {});

  const std::vector<Outfit> view = character.GetOutfit("partywear");
  // The view keeps all three outfits in their places and only empties the layers of other
  // sections, so the gown is still at index 2.
  EXPECT_TRUE(view.at(0)._layers.at(0)._spriteDatas.empty());
  EXPECT_EQ(view.at(2)._layers.at(0)._spriteDatas.size(), 1u);
  EXPECT_TRUE(character._outfits[0]._layers[0].ContainsImage("studs"));

  character.RemoveClosetSection("earrings");
  ASSERT_EQ(character._outfits.size(), 1u);
  EXPECT_EQ(character._outfits[0]._name, "gown");
}

}  // namespace
}  // namespace tidemates::art

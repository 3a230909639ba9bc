/*
 * Checks where layout groups put their children and when they move them again. Tests show a group
 * from XML, let frames pass with game.Step or force a rebuild, and compare the results as text
 * from Places. Several also change the scene afterwards, to see that a settled layout writes
 * nothing and that a child is put back only when its computed place changes.
 */
#include "engine/ui/layout.h"

#include "engine/ui/label.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

class LayoutTest : public ScreenTest {
 protected:
  // "x y width height" of each active child, from its parent's top left corner.
  static std::string Places(const Ref<SceneObject>& parent) {
    std::string places;
    for (const Ref<SceneObject>& child : parent->Children()) {
      if (!child->ActiveSelf()) continue;
      const Rect rect = child->WorldRect();
      // World y grows upwards, so the distance from the top is the parent's upper edge less the
      // child's.
      places += fmt::format("[{:g} {:g} {:g} {:g}]", rect.min.x - parent->WorldRect().min.x,
                            parent->WorldRect().max.y - rect.max.y, rect.Width(), rect.Height());
    }
    return places;
  }
};

TEST_F(LayoutTest, PlacesChildren) {
  const std::string plain = R"(<Object name="A" size="40 20"/><Object name="Hidden" active="false"/>
                               <Object name="B" size="60 30"/>)";
  const std::string asking = R"(<LayoutElement name="A" minWidth="20" preferredWidth="100" flexibleWidth="1"/>
                                <LayoutElement name="B" minWidth="40" preferredWidth="60" flexibleWidth="3"/>)";
  // Places stand in child order, even when reversed. Expanding width splits the spare 100 into
  // slots of 90 and 110, with the children centred in them at 25 and 115. Controlled widths start
  // from the preferred 100 and 60 and share the spare 40 by flexibility, 1 to 3, giving 110 and
  // 90. With spacing 90, 110 is left, halfway between the minimum 60 and the preferred 160, so
  // both land halfway, at 60 and 50. Stretched cells do not shrink: two of 150 overhang by 50 on
  // either side.
  const struct {
    std::string group, attributes, children, places;
  } kCases[] = {
      {"VerticalLayout", R"(padding="5 0 0 10" spacing="-4")", plain, "[10 5 40 20][10 21 60 30]"},
      {"VerticalLayout", R"(align="BottomRight")", plain, "[160 50 40 20][140 70 60 30]"},
      {"HorizontalLayout", R"(align="Center" reverse="true")", plain, "[110 40 40 20][50 35 60 30]"},
      {"HorizontalLayout", R"(align="Top" expandWidth="true")", plain, "[25 0 40 20][115 0 60 30]"},
      {"HorizontalLayout", R"(controlWidth="true")", asking, "[0 0 110 100][110 0 90 100]"},
      {"HorizontalLayout", R"(controlWidth="true" spacing="90")", asking, "[0 0 60 100][150 0 50 100]"},
      {"GridLayout", R"(cellSize="90 30" spacing="20 5")", plain + plain,
       "[0 0 90 30][110 0 90 30][0 35 90 30][110 35 90 30]"},
      {"GridLayout", R"(cellSize="50 30" columns="1" align="Center")", plain, "[75 20 50 30][75 50 50 30]"},
      {"GridLayout", R"(cellSize="50 30" spacing="20 0" columns="2" stretchCells="true")", plain,
       "[0 0 90 30][110 0 90 30]"},
      {"GridLayout", R"(cellSize="150 30" columns="2" stretchCells="true" align="Center")", plain,
       "[-50 35 150 30][100 35 150 30]"},
  };
  for (const auto& test : kCases) {
    const std::string xml =
        fmt::format(R"(<{0} size="200 100" {1}>{2}</{0}>)", test.group, test.attributes, test.children);
    EXPECT_EQ(Places(Show(xml)), test.places) << xml;
  }
}

TEST_F(LayoutTest, NestedGroupsGrowWithWrappedTextAndThenRest) {
  const auto list = Show(R"(
    <VerticalLayout width="300" controlWidth="true" controlHeight="true" expandWidth="true">
      <ContentSizeFitter vertical="Preferred"/>
      <VerticalLayout name="Card" padding="10" controlWidth="true" controlHeight="true">
        <Label name="Text" text="Short"/>
      </VerticalLayout>
      <LayoutElement name="Badge" ignoreLayout="true"/>
    </VerticalLayout>)");
  // Card's padding adds 10 above and 10 below the text, so the rest is one line. The same padding
  // leaves the text 300 - 20 = 280 of width below.
  const float line = list->Size().y - 20;
  ASSERT_GT(line, 0);

  Get<Label>("Text")->SetText("A sentence that is far too long to fit on a single line of this card");
  ForceRebuildLayout(list);
  EXPECT_GT(list->Size().y, 20 + 2.5f * line);
  EXPECT_FLOAT_EQ(list->Size().y, 20 + Get<Label>("Text")->PreferredHeight(280));

  game.Step();
  // An unchanged revision shows that the layout has come to rest and does not write the same sizes
  // again in later frames.
  const auto revision = SceneRevision();
  game.Step(3);
  EXPECT_EQ(SceneRevision(), revision);
}

TEST_F(LayoutTest, AMovedChildStaysMovedUntilItsPlaceChanges) {
  const auto list =
      Show(R"(<VerticalLayout><Object name="A" size="40"/><Object name="B" size="40"/></VerticalLayout>)");
  const auto second = list->Find("B");
  // B was placed 40 from the top, and 7 further down makes 47. The group leaves it there until
  // hiding A changes its place from 40 to 0.
  second->SetAnchoredPosition(second->AnchoredPosition() + Vec2(0, -7));
  game.Step();
  EXPECT_EQ(Places(list), "[0 0 40 40][0 47 40 40]");

  list->Find("A")->SetActive(false);
  game.Step();
  EXPECT_EQ(Places(list), "[0 0 40 40]");
}

TEST_F(LayoutTest, TheLastChildMovesBackWhenAnEarlierOneReturns) {
  const auto list =
      Show(R"(<VerticalLayout><Object name="A" size="40"/><Object name="B" size="40"/></VerticalLayout>)");
  for (const bool shown : {false, true}) {
    list->Find("A")->SetActive(shown);
    game.Step();
  }
  EXPECT_EQ(Places(list), "[0 0 40 40][0 40 40 40]");
}

TEST_F(LayoutTest, SafeAreaAndAspectFollowTheScreen) {
  const auto area = Show(R"(<SafeArea anchor="stretch">
                              <AspectFitter name="Inside" mode="FitInParent" ratio="2"/>
                              <AspectFitter name="Around" mode="EnvelopeParent" ratio="2"/>
                            </SafeArea>)");
  game.GetPlatform().SetSafeInsets({.bottom = 160, .top = 320});
  game.Step();
  // Insets leave 1280 - 160 - 320 = 800 of height. At ratio 2 the fitted child is 720 by 360, 220
  // from the top, and the enveloping one is 1600 by 800, starting at (720 - 1600) / 2 = -440.
  EXPECT_EQ(area->WorldRect(), (Rect{{0, 160}, {720, 960}}));
  EXPECT_EQ(Places(area), "[0 220 720 360][-440 0 1600 800]");
}

}  // namespace
}  // namespace tidemates

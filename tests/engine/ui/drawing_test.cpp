/*
 * Checks what the renderer puts on a headless 200 by 200 screen and what hit testing finds there.
 * A test builds a scene from XML through Show or Create, then reads pixels with At and asks HitAt
 * for the object under a point. These helpers share root_, the tree now on screen, so one of the
 * two must run before Find. The tests about redrawing and decoding call Renderer::DrawScreen
 * themselves, as its result tells whether a frame was drawn.
 */
#include <gtest/gtest.h>

#include "engine/async/routines.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/scene/frame.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mesh_renderer.h"
#include "engine/ui/renderer.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr int kSide = 200;

// A square screen of one pixel a unit. Points count from its centre, y up.
class Drawing : public testing::Test {
 protected:
  Drawing() {
    Platform::Install(std::make_unique<HeadlessPlatform>(PlatformSettings{.size = {kSide, kSide}}));
    // Red above and transparent green below.
    Pixels half({16, 16}, {0, 255, 0, 0});
    // Rows run from the top, so the first 16 * 8 pixels are the upper half. The green below has
    // alpha 0 and would show up only through wrong blending.
    std::ranges::fill(half.Data().first(16 * 8), kRed);
    test::MountFiles({{"half.png", half.EncodePng()}});
  }

  // The old tree goes at once, so that it is neither drawn nor hit beside the new one, and a frame
  // runs before the caller looks at sizes or pixels.
  void Create(const std::string& xml) {
    if (root_) DestroyImmediate(root_);
    test::MountFiles({{"screen.xml", xml}});
    root_ = InstantiateTemplate("screen");
    RunFrame(0.02s);
  }
  void Show(const std::string& xml) { Create("<Canvas referenceSize='200'>" + xml + "</Canvas>"); }

  template <class T>
  Ref<T> Find(std::string_view name) {
    return root_->FindDescendant(name)->GetComponent<T>();
  }
  // Pixel rows count down from the top, so y is flipped: At(0, 0) reads column 100, row 99, the
  // pixel just above and right of the centre.
  static Rgba At(int x, int y) { return Renderer::CaptureScreen().At(kSide / 2 + x, kSide / 2 - 1 - y); }
  static std::string HitAt(float x, float y) {
    const Ref<SceneObject> hit = HitTest(Vec2(x, y) + kSide / 2.0f);
    return hit ? hit->Name() : "";
  }

  Ref<SceneObject> root_;
};

TEST_F(Drawing, CanvasKeepsItsReferenceSizeInViewAndGrowsAlongTheOtherAxis) {
  // Fitting 400 by 800 into the screen takes the smaller scale, 200 / 800 = 0.25. The canvas is
  // then 200 / 0.25 = 800 units on both axes, and 40 units come to 10 pixels.
  Create("<Canvas referenceSize='400 800'><Canvas name='Nested' size='40'/></Canvas>");
  EXPECT_EQ(root_->Size(), Vec2(800, 800));
  EXPECT_EQ(root_->WorldRect(), (Rect{{0, 0}, {kSide, kSide}}));
  EXPECT_EQ(ScreenRect(*root_->Find("Nested")).Size(), Vec2(10, 10));
}

TEST_F(Drawing, ShapesCoverWhatTheyShould) {
  struct Case {
    const char* xml;
    glm::ivec2 painted, bare;
  };
  // A shape without a size is 100 wide and ends at 50. The horizontal fill of 0.3 ends at -50 + 30
  // = -20, or starts at 20 when reversed. The radial fill runs clockwise from the top to 0.625 *
  // 360 = 225 degrees, between its two points at about 198 and 252. The slice keeps the lowest 12
  // sprite rows, 8 clear and 4 red, from stretching, so red reaches far below the middle.
  const Case cases[] = {
      {"<Image name='A' color='#f00' radius='50'/>", {0, 47}, {45, 45}},
      {"<Image name='A' color='clear' border='8' borderColor='#f00'/>", {45, 0}, {38, 0}},
      {"<Image name='A' sprite='half'/>", {0, 40}, {0, -40}},
      {"<Image name='A' sprite='half' size='180 40' preserveAspect='true'/>", {15, 15}, {30, 15}},
      {"<Image name='A' sprite='half' slice='0 0 12 0'/>", {0, -30}, {0, -47}},
      {"<Image name='A' color='#f00' fillMethod='horizontal' fillAmount='0.3'/>", {-22, 0}, {-18, 0}},
      {"<Image name='A' sprite='half' fillMethod='horizontal' fillAmount='0.3' fillReversed='true'/>",
       {22, 30},
       {18, 30}},
      {"<Image name='A' color='#f00' fillMethod='radial' fillAmount='0.625'/>", {-10, -30}, {-30, -10}},
      {"<Image name='A'><Shadow color='#f00' offset='20 0' blur='0'/></Image>", {65, 0}, {-55, 0}},
      {"<RectMask name='M' position='0 50'><Image name='A' color='#f00' size='200'/></RectMask>", {0, 0}, {0, -1}},
      {"<Mask name='M' radius='50'><Image name='A' color='#f00' size='200'/></Mask>", {0, 47}, {45, 45}},
      {"<Mask name='M' inverted='true'><Image name='A' color='#f00' size='200'/></Mask>", {60, 0}, {0, 0}},
      {"<Mask name='M' showGraphic='false'><Image sprite='half'/><Image name='A' color='#f00'/></Mask>",
       {0, 30},
       {0, -30}},
  };
  for (const Case& test : cases) {
    Show(test.xml);
    EXPECT_EQ(At(test.painted.x, test.painted.y), kRed) << test.xml;
    EXPECT_EQ(At(test.bare.x, test.bare.y), kBlack) << test.xml;
  }
}

TEST_F(Drawing, TransparentPixelsLeaveNoFringe) {
  Show("<Image name='A' sprite='half'/>");
  // Sixteen rows stretched to 100 make a row 6.25 high, so this pixel's centre lies 0.08 of a row
  // above the border. Linear filtering gives red a weight of 0.58, and 0.58 * 255 is about 148.
  // Green stays 0 when colours are weighted by alpha before they are mixed.
  EXPECT_NEAR(At(0, 0).r, 148, 20);
  EXPECT_EQ(At(0, 0).g, 0);
}

TEST_F(Drawing, EyeAndFingerAgreeOnSortingMasksAndGroups) {
  // Lifted sorts itself, which takes it out of both Window's mask and the tree's order: it shows
  // at x 25, past the mask's edge at 10, and above Cover.
  Show(R"(<RectMask name="Window" size="20">
            <Image name="Lifted" color="#f00" size="60"><Canvas overrideSorting="true" sortingLayer="Modal"/></Image>
          </RectMask>
          <Image name="Cover" color="#00f" size="120"><CanvasGroup/></Image>
          <Mask name="Round" radius="90" size="180"><Image name="Glass" color="clear" size="200"/></Mask>)");
  EXPECT_EQ(At(25, 0), kRed);
  EXPECT_EQ(HitAt(25, 0), "Lifted");
  EXPECT_EQ(At(50, 0), kBlue);
  EXPECT_EQ(HitAt(50, 0), "Glass");
  // This point is inside Glass but about 120 from the centre, beyond the mask's radius of 90.
  EXPECT_EQ(HitAt(85, 85), "");

  Find<Image>("Glass")->SetRaycastTarget(false);
  // A negative alpha hides the group as zero would, yet the group still catches the pointer until
  // it stops blocking raycasts.
  Find<CanvasGroup>("Cover")->SetAlpha(-1);
  EXPECT_EQ(At(50, 0), kBlack);
  EXPECT_EQ(HitAt(50, 0), "Cover");
  Find<CanvasGroup>("Cover")->SetBlocksRaycasts(false);
  root_->FindDescendant("Lifted")->SetScale(0);
  EXPECT_EQ(HitAt(0, 0), "");
}

TEST_F(Drawing, AMeshIsTintedAndLeavesTheTreesOrderWhenItSortsItself) {
  Show("<MeshRenderer name='Mesh' color='#f00' sortingOrder='1'/><Image name='Cover' color='#00f' size='40'/>");
  const auto mesh = Find<MeshRenderer>("Mesh");
  // White corners take on the renderer's red. Its sorting order of 1 counts for nothing until
  // SetOverrideSorting, so Cover is on top at first.
  mesh->EditMesh().AddRect({{-50, -50}, {50, 50}}, kWhite);
  EXPECT_EQ(At(40, 40), kRed);
  EXPECT_EQ(At(0, 0), kBlue);
  mesh->SetOverrideSorting(true);
  EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(Drawing, CamerasShowTheirLayersSortedAmongTheCanvases) {
  // The orthographic size is half the view's height, so 100 units fill 200 pixels. Actor, 10 units
  // wide and 10 right of the camera, spans x 10 to 30 on screen. Beyond it Ui's panel reaches 50,
  // and then the camera's blue shows. Unseen would paint that white, but the camera does not show
  // its layer.
  Create(R"(<Object>
              <Camera name="Eye" orthographicSize="50" position="1000 0" layers="Cast" backgroundColor="#00f"/>
              <Canvas name="World" mode="World" layer="Cast" position="1010 0" sortingOrder="1">
                <Image name="Actor" color="#f00" size="10"/>
                <Image name="Unseen" layer="Photo"/>
              </Canvas>
              <Canvas name="Ui" referenceSize="200"><Image name="Panel"/></Canvas>
            </Object>)");
  EXPECT_EQ(At(28, 0), kRed);
  EXPECT_EQ(HitAt(28, 0), "Actor");
  EXPECT_EQ(At(32, 0), kWhite);
  EXPECT_EQ(At(70, 0), kBlue);
  EXPECT_EQ(ScreenToLocal(*root_->FindDescendant("Actor"), {130, 100}), Vec2(5, 0));
}

TEST_F(Drawing, ACameraRendersIntoATextureThatReadsBackUpright) {
  Show(R"(<Image name="Backdrop" size="200"/>
          <Image name="Model" sprite="half" alpha="0.5"/>
          <Camera name="Eye" active="false" subject="Model" orthographicSize="50" targetTexture="32x32"
                  backgroundColor="clear"/>)");
  // The camera takes in its subject alone: the white Backdrop would have made these pixels opaque.
  // Red reads back as 255 beside alpha 128, so it is not left multiplied by alpha.
  Find<Camera>("Eye")->Render();
  const Pixels photo = Find<Camera>("Eye")->TargetTexture()->Read();
  EXPECT_EQ(photo.At(16, 4), (Rgba{255, 0, 0, 128}));
  EXPECT_EQ(photo.At(16, 28).a, 0);
}

TEST_F(Drawing, AMaterialFillsItsShadersSlots) {
  Shader::Register("Test/Dye", R"(
      uniform sampler2D _MaskTex;
      uniform vec4 _Dye;
      vec4 Shade(vec4 texel, vec2 uv) { return mix(texel, _Dye, texture(_MaskTex, uv).a); })");
  Show("<Image name='A' material='test/dye; _MaskTex=half; _Dye=#00f'/>");
  Find<Image>("A")->GetMaterial()->SetMainTexture(Texture::FromPixels(Pixels({1, 1}, kRed)));
  EXPECT_EQ(At(0, 30), kBlue);
  EXPECT_EQ(At(0, -30), kRed);

  Shader::Register("Test/Broken", "nonsense");
  Show("<Image name='A' material='Test/Broken'/>");
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(Drawing, HidingCharactersLeavesTheOthersInPlace) {
  Show("<Label name='A' text='I&lt;b&gt;I' fontSize='150' size='200'/>");
  const Ref<Label> label = Find<Label>("A");
  const auto middle_of = [&](int index) {
    return static_cast<int>(label->CaretX(index) + label->CaretX(index + 1)) / 2;
  };
  EXPECT_EQ(At(middle_of(1), 0), kWhite);
  label->SetMaxVisibleCharacters(1);
  EXPECT_EQ(At(middle_of(0), 0), kWhite);
  EXPECT_EQ(At(middle_of(1), 0), kBlack);
}

TEST_F(Drawing, APictureThatLeftTheDeviceToMakeRoomComesBack) {
  Show("<Image name='Page' size='200'/>");
  std::vector<std::pair<Sprite, Rgba>> pages;
  for (const Rgba color : {kRed, kBlue, kWhite, kBlue}) {
    pages.emplace_back(Texture::FromPixels(Pixels({1600, 1600}, color)), color);
  }
  // Turns 4 to 7 come back to pages after three other large ones were shown, when a page may have
  // to be uploaded again.
  for (int turn = 0; turn < 8; ++turn) {
    const auto& [sprite, color] = pages[turn % pages.size()];
    Find<Image>("Page")->SetSprite(sprite);
    RunFrame(0.02s);
    EXPECT_EQ(At(0, 0), color) << turn;
  }
}

TEST_F(Drawing, AnUnchangedFrameIsNotDrawnAgain) {
  Show("<Label name='A' text='Tide'/>");
  EXPECT_TRUE(Renderer::DrawScreen());
  Find<Label>("A")->SetText("Tide");
  RunFrame(0.02s);
  EXPECT_FALSE(Renderer::DrawScreen());
  Find<Label>("A")->SetText("Mates");
  EXPECT_TRUE(Renderer::DrawScreen());
}

TEST_F(Drawing, ALargePictureIsShownOnceDecodedAndACaptureHasItAtOnce) {
  test::MountFiles({{"large.png", Pixels({2000, 1000}, kBlue).EncodePng()},
                    {"first.png", Pixels({2000, 1000}, kWhite).EncodePng()},
                    {"captured.png", Pixels({2000, 1000}, kRed).EncodePng()}});
  // The first frame of a run shows all its pictures at once.
  Show("<Image name='Page' sprite='first' size='200'/>");
  EXPECT_TRUE(Renderer::DrawScreen());
  EXPECT_EQ(WaitingPictureCount(), 0);

  Find<Image>("Page")->SetSprite(Sprite::Load("large"));
  RunFrame(0.02s);
  EXPECT_TRUE(Renderer::DrawScreen());
  EXPECT_EQ(WaitingPictureCount(), 1);
  int frames = 0;
  // The screen is left as it was even in the pass that brings the count to zero, and the picture
  // is drawn in the frame after. The cap ends the loop if decoding stalls.
  for (; WaitingPictureCount() > 0 && frames < 1000; ++frames) {
    RunFrame(0.02s);
    EXPECT_FALSE(Renderer::DrawScreen());
  }
  EXPECT_GT(frames, 1);
  RunFrame(0.02s);
  EXPECT_TRUE(Renderer::DrawScreen());
  RunFrame(0.02s);
  EXPECT_FALSE(Renderer::DrawScreen());

  Find<Image>("Page")->SetSprite(Sprite::Load("captured"));
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(WaitingPictureCount(), 0);
}

TEST_F(Drawing, ACoverLiftsOnceThePicturesItHidAreDecoded) {
  test::MountFiles({{"large.png", Pixels({1024, 80}, kBlue).EncodePng()}});
  Show("<Image name='Page' size='200'/>");
  const auto lift = [this](bool& lifted) {
    StartRoutine(root_, tidemates::Run([&lifted]() -> Routine {
                   co_await Renderer::UntilPicturesDecoded();
                   lifted = true;
                 }));
  };
  // Nothing draws a headless run's screen, so nothing is waited for.
  bool at_once = false;
  lift(at_once);
  EXPECT_TRUE(at_once);

  // Once the screen has been drawn, waiting is real: the next lift takes several frames instead of
  // finishing at once.
  EXPECT_TRUE(Renderer::DrawScreen());
  // The picture comes in the frame that lifts the cover, before the screen has asked for it.
  Find<Image>("Page")->SetSprite(Sprite::Load("large"));
  bool lifted = false;
  lift(lifted);
  int frames = 0;
  for (; !lifted && frames < 40; ++frames) {
    Renderer::DrawScreen();
    RunFrame(0.02s);
  }
  EXPECT_TRUE(lifted);
  EXPECT_GT(frames, 2);
  EXPECT_EQ(WaitingPictureCount(), 0);
}

TEST_F(Drawing, BoxesPicturesAndTextShareOneDrawCall) {
  std::string rows;
  for (int row = 0; row < 50; ++row) {
    rows += R"(<Image name="Card" size="40" radius="8"><Shadow blur="4"/><RectMask padding="-40"/>
                 <Image name="Icon" sprite="half" size="10"/><Label name="Count" text="12" fontSize="10"/></Image>)";
  }
  // Shadows, rounded boxes, sprites and glyphs alternate through fifty cards, so a change of state
  // between two of them would split the batch.
  Show(rows);
  const DrawOrder order = DrawOrder::OfScreen(Vec2(kSide));
  DrawList list;
  Renderer::BuildDrawList(order, {kSide, kSide}, list);
  EXPECT_EQ(list.Batches().size(), 1u);
}

}  // namespace
}  // namespace tidemates

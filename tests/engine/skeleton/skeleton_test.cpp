/*
 * Checks skins, animation tracks and mixing on a skeleton with two bones and one slot, described
 * in JSON. Time is advanced on the animation state, which is then applied to the skeleton, and the
 * pose or mesh is read from there. The angle of the root bone tells most of the results. Higher
 * tracks are applied over lower ones, and a track can hold a queue of animations that blend into
 * each other.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/animation_state.h"

namespace tidemates {
namespace {

constexpr char kAtlas[] = R"({
  "pages": [{"material": "a", "width": 100, "height": 100}, {"material": "b", "width": 100, "height": 100}],
  "regions": {"small": {"page": 0, "width": 10, "height": 10}, "big": {"page": 1, "width": 20, "height": 20}}})";

constexpr char kSkeleton[] = R"({
  "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 100}],
  "slots": [{"name": "eyes", "bone": "head", "attachment": "open"}],
  "skins": {"base": {"eyes": {"open": {"region": "small"}, "shut": {"region": "small"}}},
            "eyes/eye 1": {"eyes": {"open": {"region": "big"}}}},
  "animations": {
    "turn": {"duration": 2, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}}},
    "lean": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": -40}]}}},
    "blink": {"duration": 1, "slots": {"eyes": [{"time": 0.5, "name": "shut"}]}}}})";

class SkeletonTest : public testing::Test {
 protected:
  // Passing 0 applies the present state without moving time, which shows a change of tracks at
  // once.
  float AngleAfter(float seconds) {
    state.Update(seconds);
    state.Apply(skeleton);
    return skeleton.Pose().bones[0].rotation;
  }

  // Declared first because the skeleton and the state below are built from it, and members are
  // initialised in the order of declaration.
  SkeletonDataPtr data = std::make_shared<SkeletonData>(ParseJson(kSkeleton), ParseJson(kAtlas));
  Skeleton skeleton{data};
  AnimationState state{data, 0};
};

TEST_F(SkeletonTest, DrawsTheLaterSkinOnItsBoneWithItsPage) {
  EXPECT_EQ(data->FindSkin("EYES/EYE 1"), nullptr);
  SkeletonSkin skin;
  skin.AddSkin(*data->FindSkin("base"));
  // Both skins have an "open" picture for the eyes, and the one added later wins. It comes from
  // the second page and is 20 wide, not 10.
  skin.AddSkin(*data->FindSkin("EYES/EYE 1", Case::Ignore));
  skeleton.SetSkin(skin);
  state.SetAnimation(0, "turn", false);
  // The animation lasts 2 seconds and does not loop, so after 5 it holds its last angle, 90. That
  // carries the head from (0, 100) to (-100, 0), and the corners lie 10 to either side of x =
  // -100.
  AngleAfter(5);

  const std::vector pages{Material::Create("UI/Default", "a"), Material::Create("UI/Default", "b")};
  Mesh mesh;
  skeleton.BuildMesh(mesh, pages);
  EXPECT_EQ(mesh.Parts().back().material, pages[1]);
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  for (const Vertex& corner : mesh.Vertices()) EXPECT_NEAR(std::abs(corner.position.x + 100), 10, 1e-3);
}

TEST_F(SkeletonTest, TracksLoopScaleAndOverrideOneAnother) {
  state.SetAnimation(0, "turn", true)->timeScale = 0.5f;
  state.SetAnimation(2, "blink", false);
  // An unknown name gives null and leaves the animation already on the track running.
  EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
  // Six seconds at half speed are 3 seconds of animation, which is 1 second into the second loop,
  // halfway to 90.
  EXPECT_FLOAT_EQ(AngleAfter(6), 45);
  EXPECT_EQ(skeleton.Pose().slots[0], "shut");

  state.SetAnimation(1, "lean", true);
  state.ClearTrack(2);
  EXPECT_FLOAT_EQ(AngleAfter(0), -40);
  // With its track cleared, the slot goes back to the attachment it has in the skeleton's own
  // description.
  EXPECT_EQ(skeleton.Pose().slots[0], "open");
}

TEST_F(SkeletonTest, QueuesMixesAndFadesOut) {
  state.SetAnimation(0, "turn", false);
  state.AddAnimation(0, "lean", true)->mixDuration = 1;
  // The queued animation starts when the first one ends, at 2 seconds, where its share is still
  // zero. Half a second later the two count equally: (90 - 40) / 2 is 25.
  EXPECT_FLOAT_EQ(AngleAfter(2), 90);
  EXPECT_FLOAT_EQ(AngleAfter(0.5f), 25);
  EXPECT_FLOAT_EQ(AngleAfter(0.5f), -40);
  state.SetEmptyAnimation(0, 1);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  // Fading to nothing blends towards the resting angle 0, so halfway from -40 is -20. The track
  // has no current animation meanwhile.
  EXPECT_FLOAT_EQ(AngleAfter(0.5f), -20);
}

TEST_F(SkeletonTest, RefusesNamesThatLeadNowhere) {
  // The faults are a bone that is its own parent, a slot on an unknown bone, and a skin that uses
  // a region the atlas does not have.
  for (const char* faulty : {R"({"bones": [{"name": "a", "parent": "a"}]})", R"({"slots": [{"bone": "x"}]})",
                             R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                                 "skins": {"k": {"s": {"n": {"region": "x"}}}}})"}) {
    EXPECT_THROW(SkeletonData(ParseJson(faulty), ParseJson(kAtlas)), DataError) << faulty;
  }
}

}  // namespace
}  // namespace tidemates

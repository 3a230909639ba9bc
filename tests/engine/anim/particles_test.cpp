/*
 * Steps two particle effects through frames of a quarter second and compares counts, positions and
 * arrivals with values worked out from their XML settings.
 */
#include <gtest/gtest.h>

#include "engine/anim/particle_attractor.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/frame.h"
#include "engine/scene/templates.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

TEST(Particles, AStoppedSystemTakesItsObjectWithItsLastParticle) {
  test::MountFiles(
      {{"Sparks.xml", R"(<ParticleSystem burst="3" rate="8" loop="true" lifetime="1" stopAction="Destroy"/>)"}});
  const auto sparks = InstantiateTemplate("Sparks")->GetComponent<ParticleSystem>();
  RunFrame(0.25s);
  // The burst of 3 and 8 per second for 0.25 s make 5.
  EXPECT_EQ(sparks->ParticleCount(), 5);
  sparks->Stop();
  for (int frame = 0; frame < 3; ++frame) RunFrame(0.25s);
  // One second in, the burst has reached its lifetime; the 2 emitted during the first frame live
  // on for one more frame.
  EXPECT_EQ(sparks->ParticleCount(), 2);
  RunFrame(0.25s);
  EXPECT_FALSE(sparks);
}

TEST(Particles, EachFliesThroughThePathAndReportsItsArrival) {
  test::MountFiles({{"Tokens.xml", R"(<ParticleAttractor pathPoints="0 0, 50 80, 1 1" destination="Jar" spawnCount="3"
                                        interval="0.25" duration="0.5"><Object name="Jar" position="100 0"/></ParticleAttractor>)"}});
  const auto tokens = InstantiateTemplate("Tokens")->GetComponent<ParticleAttractor>();
  int arrivals = 0;
  tokens->onArrival.Subscribe(tokens, [&] { ++arrivals; });
  tokens->AlignSourceAndDestination();
  // The last path point, written as 1 1, gives way to the position of Jar.
  EXPECT_EQ(tokens->pathPoints.back(), Vec2(100, 0));
  tokens->Spawn();
  RunFrame(0.25s);
  Mesh mesh;
  tokens->BuildMesh(mesh);
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  // Halfway through its 0.5 s the first particle is at the middle point, 50 80. Opposite corners
  // of its quad average to the center, so their heights add up to 160.
  EXPECT_NEAR(mesh.Vertices()[0].position.y + mesh.Vertices()[2].position.y, 160, 0.01f);
  // Launches are 0.25 s apart and a flight takes 0.5 s, so arrivals fall at 0.5, 0.75 and 1 s.
  for (int frame = 1; frame <= 3; ++frame) {
    RunFrame(0.25s);
    EXPECT_EQ(arrivals, frame);
  }
  EXPECT_FALSE(tokens->IsPlaying());
}

}  // namespace
}  // namespace tidemates

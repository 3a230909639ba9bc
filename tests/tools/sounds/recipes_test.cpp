#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "tools/sounds/recipes.h"

namespace tidemates::sounds {
namespace {

struct Frame {
  int left;
  int right;
};

std::vector<Frame> Frames(const std::string& wav) {
  constexpr std::size_t kHeaderBytes = 44;
  std::vector<Frame> frames((wav.size() - kHeaderBytes) / 4);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::int16_t pair[2];
    std::memcpy(pair, wav.data() + kHeaderBytes + 4 * i, sizeof pair);
    frames[i] = {pair[0], pair[1]};
  }
  return frames;
}

int Loudest(std::span<const Frame> frames) {
  int loudest = 0;
  for (const Frame& frame : frames) loudest = std::max({loudest, std::abs(frame.left), std::abs(frame.right)});
  return loudest;
}

constexpr int kQuiet = 32767 / 100;  // a jump this small is heard as no click

// An effect is played once, so it starts and ends in silence; music loops, so its end runs into its start.
TEST(Sounds, NoneClicksWhereItStartsOrEndsAndEachReachesItsPeak) {
  for (const auto& [recipes, loops] : {std::pair{Effects(), false}, {Ambiences(), false}, {Music(), true}}) {
    for (const Recipe& recipe : recipes) {
      SCOPED_TRACE(recipe.name);
      const std::vector<Frame> frames = Frames(recipe.make().ToWav(recipe.peak));
      ASSERT_FALSE(frames.empty());
      EXPECT_NEAR(Loudest(frames), recipe.peak * 32767, 2);
      if (loops) {
        EXPECT_LT(std::abs(frames.back().left - frames.front().left), kQuiet);
        EXPECT_LT(std::abs(frames.back().right - frames.front().right), kQuiet);
      } else {
        EXPECT_LT(Loudest(std::span(frames).first(1)), kQuiet);
        EXPECT_LT(Loudest(std::span(frames).last(1)), kQuiet);
      }
    }
  }
}

}  // namespace
}  // namespace tidemates::sounds

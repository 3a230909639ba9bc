/*
 * Compares the commands and functions that the game handles with those that the script compiler
 * accepts, in both directions. A name on one side alone would let a story compile that the game
 * cannot run, or hide a command from writers.
 */
#include "story/player/story_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/story/vocabulary.h"

namespace tidemates {
namespace {

TEST(StoryCommands, TheGameAndTheCompilerKnowTheSameNames) {
  std::set<std::string_view> names;
  for (const StoryCommand& command : StoryCommands::All()) {
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    EXPECT_EQ(std::ranges::count(script::GameCommands(), std::string_view(command.name)), 1) << command.name;
  }
  for (const StoryFunction& function : StoryFunctions::All()) {
    // Functions go into the same set as commands, so a name shared between the two fails as well.
    EXPECT_TRUE(names.insert(function.name).second) << function.name;
    const auto known = std::ranges::find(script::GameFunctions(), function.name, &script::GameFunction::name);
    // Stops the test before the iterator is read when the name was not found.
    ASSERT_NE(known, script::GameFunctions().end()) << function.name;
    EXPECT_EQ(known->parameters, function.parameterCount) << function.name;
  }
  names.insert("wait");  // The runner's own.
  for (const std::string_view name : script::GameCommands()) EXPECT_TRUE(names.contains(name)) << name;
  for (const auto& function : script::GameFunctions()) EXPECT_TRUE(names.contains(function.name)) << function.name;
}

}  // namespace
}  // namespace tidemates

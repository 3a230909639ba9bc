/*
 * Feeds NodeFault whole, damaged and oversized nodes. It answers an empty string for a node it
 * accepts and otherwise a phrase naming the part at fault, so the tests start from one good node,
 * change something in it and look for that phrase.
 */
#include "online/backend/node_check.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace tidemates {
namespace {

// Amounts appear here both as strings and as numbers, and both forms have to pass.
constexpr std::string_view kWhole = R"({
  "status": {"gems": "1250", "tickets": 2, "gamesplayed": "12", "lastbook": "highward_1"},
  "progress": {"version": "1", "timestamp": "1772712000"},
  "library": {"highward_1": {"episode": "3", "ticket_episodes": "3", "name": "Robin"}},
  "prefs": {}, "saveslots": [{"a": 1}], "vars": {"01": {}}, "debug": "anything of support's"})";

// Parses a fresh copy on each call, so one case's damage cannot carry over into the next. The path
// is a JSON pointer, in which ~1 stands for a slash: "/library/..~1..~1etc" adds the key
// "../../etc" to library instead of descending further.
Json WithPart(std::string_view path, std::string_view value) {
  Json node = ParseJson(kWhole);
  node[Json::json_pointer(std::string(path))] = ParseJson(value);
  return node;
}

TEST(NodeCheck, TakesAWholeNodeAndNamesThePartOfOneThatIsNot) {
  EXPECT_EQ(NodeFault(ParseJson(kWhole)), "");
  // Missing parts are no fault: this node has neither a status nor a library, and its progress has
  // no timestamp.
  EXPECT_EQ(NodeFault(ParseJson(R"({"progress": {"version": "1"}})")), "");

  const struct {
    std::string_view path, value, named;
  } cases[] = {
      {"/library", R"("a string")", "its library is not a JSON object"},
      {"/status", R"([1, 2])", "its status is not a JSON object"},
      {"/progress", "7", "its progress is not a JSON object"},
      {"/status/gems", R"("NaN")", "its status/gems is \"NaN\""},
      {"/status/gems", "1000000000000000000", "its status/gems is 1000000000000000000"},
      {"/status/gems", R"("-5000")", "its status/gems is \"-5000\""},
      {"/status/gems", "12.5", "status/gems"},
      {"/status/tickets", "-5", "its status/tickets is -5"},
      {"/status/gamesplayed", R"("NaN")", "status/gamesplayed"},
      {"/status/lastbook", R"("../../../etc/passwd")", "names no book"},
      {"/library/..~1..~1etc", "{}", "its library holds \"../../etc\", which names no book"},
      {"/library/highward_1", R"("3")", "its library/highward_1 is not a JSON object"},
      {"/library/highward_1/ticket_episodes", "9999999", "library/highward_1/ticket_episodes"},
  };
  for (const auto& [path, value, named] : cases) {
    SCOPED_TRACE(fmt::format("{} = {}", path, value));
    EXPECT_NE(NodeFault(WithPart(path, value)).find(named), std::string::npos) << NodeFault(WithPart(path, value));
  }
  EXPECT_EQ(NodeFault(ParseJson("[1]")), "it is not a JSON object");
}

// Each upload writes the node whole, with what the game adds to it as it is played; one past half of what a write may
// hold would be taken and then never go up again.
TEST(NodeCheck, RefusesANodeThatCouldNotBeUploadedAgain) {
  // 42 objects of 600 values make 25200, just past 25000. Without o41 there are 24600 and the few
  // of kWhole, which fit again.
  Json many = ParseJson(kWhole);
  for (int object = 0; object < 42; ++object) {
    for (int key = 0; key < 600; ++key) many["support"][fmt::format("o{}", object)][fmt::format("k{}", key)] = key;
  }
  EXPECT_EQ(NodeFault(many), "it holds more than 25000 values, too many to upload again (a write holds at most 50000)");
  many["support"].erase("o41");
  EXPECT_EQ(NodeFault(many), "");

  Json large = ParseJson(kWhole);
  // 3 << 20 is 3145728 bytes: less than the 4194304 that one write takes, but more than half of
  // it.
  large["status"]["note"] = std::string(3 << 20, 'a');
  EXPECT_NE(NodeFault(large).find("too many to upload again (a write takes at most 4194304)"), std::string::npos);
}

}  // namespace
}  // namespace tidemates

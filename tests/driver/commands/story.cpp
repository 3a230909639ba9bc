// Commands that play the open episode.

#include <random>

#include "core/app/app.h"
#include "core/state/game.h"
#include "driver/driver.h"
#include "engine/base/strings.h"
#include "engine/ui/text_field.h"
#include "home/episodes/episode_service_provider.h"
#include "story/player/narrative_option.h"
#include "support/story_reader.h"
#include "support/trial_story.h"

namespace tidemates::driver {
namespace {

using Prompt = StoryReader::Prompt;

int ReadNumber(std::string_view text) {
  const std::optional<int> number = ParseInt(text);
  if (!number) throw ScriptError(fmt::format("Expected a number, not '{}'", text));
  return *number;
}

void Read(Driver& driver, std::string_view target) {
  const std::string_view wanted = Unquote(target);
  const auto found = [&] {
    driver.CheckForErrors();
    return !wanted.empty() && IsVisible(wanted);
  };
  StoryReader(driver.Game()).Read(found);
  if (!wanted.empty() && !found()) throw ScriptError("The lines ended before it appeared");
}

// A paid option that the player cannot afford is never picked.
int Pick(std::string_view policy, std::mt19937_64& random) {
  const auto options = StoryReader::Options();
  std::vector<int> open;
  for (int i = 0; i < std::ssize(options); ++i) {
    if (options[i]->Price <= (policy == "free" ? 0 : App::Game()->Gems())) open.push_back(i);
  }
  if (open.empty()) throw ScriptError("No option can be afforded");
  if (policy == "free" || policy == "first") return open.front();
  if (policy == "last") return open.back();
  if (policy == "random") return open[random() % open.size()];
  if (policy == "paid") return std::ranges::max(open, {}, [&](int i) { return options[i]->Price; });
  const int wanted = ReadNumber(policy) - 1;
  return std::ranges::count(open, wanted) > 0 ? wanted : open.back();
}

// What the episode's own screens need to let the story go on, in order of preference.
bool TapOnwards(Driver& driver) {
  if (TextField::Focused() && FindTapPoint("@PopupObjectName/Done")) {
    driver.Game().Type("Rex");
    driver.Game().Tap("@PopupObjectName/Done");
    return true;
  }
  for (const char* target : {"@Confirm", "@Ok", "@Continue", "@Yes", "@Close"}) {
    if (!FindTapPoint(target)) continue;
    driver.Game().Tap(target);
    return true;
  }
  return false;
}

void PlayOn(Driver& driver, std::string_view policy) {
  constexpr int kMaxTapsWithoutALine = 20;
  StoryReader reader(driver.Game());
  std::mt19937_64 random(driver.Seed());
  int idle_taps = 0;
  const auto note_line = [&] {
    driver.CheckForErrors();
    idle_taps = 0;
    return false;
  };
  for (Prompt prompt; (prompt = reader.Read(note_line)) != Prompt::End;) {
    if (++idle_taps > kMaxTapsWithoutALine) throw ScriptError("The story does not go on");
    if (prompt == Prompt::Choice) reader.Choose(Pick(policy.empty() ? "free" : policy, random));
    driver.Game().Wait(1s);
    if (prompt == Prompt::Choice && StoryReader::Options().empty()) continue;
    TapOnwards(driver);
  }
}

void Enter(Driver&, std::string_view arguments) {
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() != 2) throw ScriptError("Expected a book and an episode");
  if (!EpisodeServiceProvider::EpisodeService().TryEnterEpisode(words[0], ReadNumber(words[1]))) {
    throw ScriptError("The episode was refused");
  }
}

void Trial(Driver& driver, std::string_view arguments) {
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() < 2) throw ScriptError("Expected a book and an episode");
  const int episode = ReadNumber(words[1]);
  test::UseBook(words[0]);
  if (words.size() > 2) {
    const auto script = ReadFile(driver.BesideScript(words[2]));
    if (!script) throw ScriptError("Cannot read " + words[2]);
    test::ReplaceEpisode(episode, *script);
  }
  test::OpenEpisode(episode);
  driver.Game().Step();
}

const Command kTrial("trial", "BOOK EPISODE [FILE]", "opens an episode for free; FILE is a script to play in its place",
                     &Trial);
const Command kRead("read", "[TARGET]", "taps through lines, up to a choice or popup or until TARGET shows", &Read);
const Command kChoose("choose", "N", "reads on to the next choice and taps its option N, from 1",
                      [](Driver& driver, std::string_view number) {
                        Read(driver, {});
                        StoryReader(driver.Game()).Choose(ReadNumber(number) - 1);
                      });
const Command kPlay("play", "[free|first|last|paid|random|N]", "plays to the episode's end, choosing so", &PlayOn);
const Command kEnter("enter", "BOOK EPISODE", "opens an episode of a book that is on the device", &Enter);

}  // namespace
}  // namespace tidemates::driver

// Commands that play the open episode.

#include <random>

#include <re2/re2.h>

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "driver/driver.h"
#include "engine/assets/resources.h"
#include "engine/base/enums.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "home/episodes/episode_service_provider.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/narrative_option.h"
#include "story/popups/restart_steps.h"
#include "story/runtime/program.h"
#include "story/stage/narrative_scene.h"
#include "support/memory_resources.h"
#include "support/story_reader.h"
#include "support/trial_story.h"
#include "tools/story/compiler.h"

namespace tidemates::driver {
namespace {

using Prompt = StoryReader::Prompt;

int ReadNumber(std::string_view text) {
  const std::optional<int> number = ParseInt(text);
  if (!number) throw ScriptError(fmt::format("Expected a number, not '{}'", text));
  return *number;
}

// Set by "staging on": the narrator's lines that named someone whom the screen did not show, and the lines in which
// a cast member spoke of themselves by name, each once.
std::optional<std::set<std::string>> misstaged;

// Who can be seen: on stage (or coming on), off-screen in a slot of their own, or in the row of those off stage.
std::set<std::string> CastInSight(const NarrativeCanvas& canvas) {
  std::set<std::string> seen;
  for (const SpeakerSlot& slot : canvas.CharacterSlots()) {
    const bool shown = slot && slot->avatarInstance && slot->avatarInstance->Object()->ActiveInHierarchy();
    if (shown && !slot->IsEmpty()) seen.insert(ToLower(slot->GetTidemate()));
  }
  for (const auto& card : canvas.groupSnapshot) {
    if (card && !card->IsEmpty() && card->Object()->ActiveInHierarchy()) seen.insert(ToLower(card->GetTidemate()));
  }
  return seen;
}

void NoteMisstaged(const std::string& fault) {
  if (misstaged->insert(fault).second) fmt::print("{}\n", fault);
}

// A speaker whose name plate reads "?", as when a variable names nobody; "Rafi's playing our waltz", in Rafi's own
// mouth: a line written for whichever member a variable names; or "Priya and I must go", with Priya nowhere in sight.
void CheckSpeaker(const NarrativeCanvas& canvas, const NarrativeDialogGroup& speaker) {
  const std::string key = ToLower(speaker.GetTidemate());
  if (!key.empty() && App::GetTidemates()->GetInGameName(key) == "?") {
    NoteMisstaged(fmt::format("{}: a line is spoken by \"{}\", who is nobody", App::Book(), speaker.GetTidemate()));
  }
  if (!speaker.text) return;
  const std::string line = speaker.text->PlainText();
  const std::set<std::string> seen = CastInSight(canvas);
  for (const TidemateDefinition& other : App::GetTidemates()->Definition().list) {
    if (seen.contains(ToLower(other.name)) ||
        !RE2::PartialMatch(line, "\\b" + RE2::QuoteMeta(other.GetInGameName()) + " and (I|me)\\b")) {
      continue;
    }
    NoteMisstaged(fmt::format("{}: \"{}\" has {} beside the speaker, who is not in sight", App::Book(), line,
                              other.GetInGameName()));
  }
  const TidemateDefinition* member = App::GetTidemates()->GetByNameNoLog(key);
  if (member == nullptr) return;
  if (RE2::PartialMatch(line, "\\b" + RE2::QuoteMeta(member->GetInGameName()) + "('s| says| is| was| has)\\b")) {
    NoteMisstaged(
        fmt::format("{}: {} speaks of themselves by name: \"{}\"", App::Book(), member->GetInGameName(), line));
  }
}

// A narrator's line may name only the cast whom the player can see, and no one names themselves as another would.
void CheckStaging() {
  const auto canvas = NarrativeCanvas::GetInstance();
  if (!misstaged || !canvas || !canvas->currentGroup) return;
  if (canvas->currentGroup != canvas->groupNarrator) return CheckSpeaker(*canvas, *canvas->currentGroup);
  if (!canvas->groupNarrator->text) return;
  const std::string line = canvas->groupNarrator->text->PlainText();
  const std::set<std::string> seen = CastInSight(*canvas);
  for (const TidemateDefinition& member : App::GetTidemates()->Definition().list) {
    const bool named = RE2::PartialMatch(line, "\\b" + RE2::QuoteMeta(member.GetInGameName()) + "\\b");
    if (seen.contains(ToLower(member.name)) || !named) continue;
    const std::string fault = fmt::format("{}: \"{}\" names {}, who is not in sight (in sight: {})", App::Book(), line,
                                          member.GetInGameName(),
                                          seen.empty() ? "nobody" : Join(std::vector(seen.begin(), seen.end()), ", "));
    NoteMisstaged(fault);
  }
}

void Read(Driver& driver, std::string_view target) {
  const std::string_view wanted = Unquote(target);
  const auto found = [&] {
    driver.CheckForErrors();
    CheckStaging();
    return !wanted.empty() && IsVisible(wanted);
  };
  StoryReader(driver.Game()).Read(found);
  if (!wanted.empty() && !found()) throw ScriptError("The lines ended before it appeared");
}

// What this process has done with each option that it was offered, by line id.
struct OptionRecord {
  int taken = 0;
  // The options of the choices that have come straight after it.
  std::set<std::string> leads_to;
};
std::map<std::string, OptionRecord> option_records;
std::string last_taken;

const std::string& IdOf(const Ref<NarrativeOption>& option) { return option->cb_optionString.Line.ID; }

bool IsUntaken(const std::string& id) { return option_records[id].taken == 0; }

// Lowest for an option never taken, then for one that leads to such an option.
std::pair<bool, int> Staleness(const std::string& id) {
  const OptionRecord& record = option_records[id];
  return {record.taken > 0 && std::ranges::none_of(record.leads_to, IsUntaken), record.taken};
}

void Take(StoryReader& reader, int index) {
  const auto options = StoryReader::Options();
  for (const auto& option : options) option_records[last_taken].leads_to.insert(IdOf(option));
  last_taken = IdOf(options.at(index));
  reader.Choose(index);
  ++option_records[last_taken].taken;
}

// Set by "film".
std::string film_folder;

// One screenshot for each `subject`.
void Film(Driver& driver, const std::string& subject) {
  static std::set<std::string> filmed;
  const std::string name = fmt::format("{}_{}", App::Book(), subject);
  if (film_folder.empty() || !filmed.insert(name).second) return;
  driver.Game().Wait(1s);
  driver.Game().Screenshot(Path(film_folder) / (name + ".png"));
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
  if (policy == "new") return std::ranges::min(open, {}, [&](int i) { return Staleness(IdOf(options[i])); });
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
  for (const char* target : {"@Confirm", "@Ok", "@Continue", "@Yes", "@Close", "Skip ad"}) {
    if (!FindTapPoint(target)) continue;
    driver.Game().Tap(target);
    return true;
  }
  return false;
}

// "POLICY GROUP=N... until TARGET": option N, from 1, of the choices so named, and the policy at every other; the
// play stops where a line shows TARGET, and fails if none does.
struct Policy {
  std::string general = "free";
  std::map<std::string, int> chosen;
  std::string until;

  explicit Policy(std::string_view words) {
    if (const auto at = words.find("until "); at != std::string_view::npos) {
      const std::string target = Trim(words.substr(at + 6));
      until = Unquote(target);
      words = words.substr(0, at);
    }
    for (const std::string& word : Split(words, ' ', EmptyParts::Drop)) {
      const auto equals = word.find('=');
      if (equals == std::string::npos) {
        general = word;
      } else {
        chosen[word.substr(0, equals)] = ReadNumber(std::string_view(word).substr(equals + 1));
      }
    }
  }

  int Decide(std::mt19937_64& random) {
    const auto named = chosen.find(NarrativeCanvas::GetInstance()->currentOptionGroup);
    if (named == chosen.end()) return Pick(general, random);
    met.insert(named->first);
    if (named->second < 1 || named->second > std::ssize(StoryReader::Options())) {
      throw ScriptError(fmt::format("{} has no option {}", named->first, named->second));
    }
    return named->second - 1;
  }

  // A choice named for an option that the play never came to: a misspelt name, or a branch that no longer leads there.
  void ExpectAllMet() const {
    std::vector<std::string> missed;
    for (const auto& [group, option] : chosen) {
      if (!met.contains(group)) missed.push_back(group);
    }
    if (!missed.empty()) throw ScriptError("No choice came of " + Join(missed, ", "));
  }

 private:
  std::set<std::string> met;
};

void PlayOn(Driver& driver, std::string_view words) {
  constexpr int kMaxTapsWithoutALine = 20;
  Policy policy(words);
  StoryReader reader(driver.Game());
  std::mt19937_64 random(driver.Seed());
  int idle_taps = 0;
  bool reached = false;
  const auto note_line = [&] {
    driver.CheckForErrors();
    CheckStaging();
    idle_taps = 0;
    const auto& speaker = NarrativeCanvas::GetInstance()->currentGroup;
    if (speaker) Film(driver, fmt::format("{}_{}", NarrativeScene::currentSceneName, speaker->Object()->Name()));
    reached = !policy.until.empty() && IsVisible(policy.until);
    return reached;
  };
  for (Prompt prompt; (prompt = reader.Read(note_line)) != Prompt::End;) {
    if (reached) return policy.ExpectAllMet();
    if (++idle_taps > kMaxTapsWithoutALine) throw ScriptError("The story does not go on");
    if (prompt == Prompt::Choice) {
      Film(driver, "choice_" + NarrativeCanvas::GetInstance()->currentOptionGroup);
      Take(reader, policy.Decide(random));
    }
    driver.Game().Wait(1s);
    if (prompt == Prompt::Choice && StoryReader::Options().empty()) continue;
    TapOnwards(driver);
  }
  if (!policy.until.empty()) throw ScriptError("The episode ended before it appeared");
  policy.ExpectAllMet();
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
  const bool variant = words.size() > 2 && words[2].starts_with('_');
  if (words.size() > 2 && !variant) {
    const auto script = ReadFile(driver.BesideScript(words[2]));
    if (!script) throw ScriptError("Cannot read " + words[2]);
    test::ReplaceEpisode(episode, *script);
  }
  test::OpenEpisode(episode, variant ? words[2] : "");
  driver.Game().Step();
}

// "wearing WHO DRESS": the avatar of the player, or of a cast member in a slot of the stage, wears that dress.
void ExpectWearing(Driver&, std::string_view arguments) {
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() != 2) throw ScriptError("Expected someone and a dress");
  const auto canvas = NarrativeCanvas::GetInstance();
  if (!canvas) throw ScriptError("No story is open");
  for (const SpeakerSlot& slot : canvas->CharacterSlots()) {
    if (!EqualsIgnoreCase(slot->GetTidemate(), words[0]) || !slot->avatarInstance) continue;
    const std::string worn = EnumName(slot->avatarInstance->GetDress());
    if (!EqualsIgnoreCase(worn, words[1])) throw ScriptError(fmt::format("{} wears {}", words[0], worn));
    return;
  }
  throw ScriptError(fmt::format("{} is not on stage", words[0]));
}

// Puts a story in place of an episode's, as a mistaken or damaged download would bring it: FILE compiled as it
// stands, with the nodes that it names, or "cut", the book's own program cut short.
void Plant(Driver& driver, std::string_view arguments) {
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() != 3) throw ScriptError("Expected a book, an episode and a file or 'cut'");
  const LibraryData::Book* book = App::Library()->GetBook(words[0]);
  if (book == nullptr) throw ScriptError("The catalogue has no book " + words[0]);
  const std::string path = EpisodeProgramPath(book->key, book->GetID(), ReadNumber(words[1]));
  std::string bytes;
  if (words[2] == "cut") {
    const std::optional<Resource> own = Resources::Find(path, ResourceKind::Bytes);
    if (!own) throw ScriptError("There is no story " + path);
    bytes = own->Read();
    bytes.resize(bytes.size() / 2);
  } else {
    const auto script = ReadFile(driver.BesideScript(words[2]));
    if (!script) throw ScriptError("Cannot read " + words[2]);
    bytes = script::Link(std::vector{script::Compile(words[2], *script)}).Serialize();
  }
  test::MountFiles({{path + ".bytes", std::move(bytes)}});
}

// "plant-data NAME FILE": FILE, beside the script, in place of the data file NAME (such as "Data/Quests/quests.json"),
// as a mistaken download would bring it, at this launch and the later ones. What reads it at launch reads it after the
// next restart.
void PlantData(Driver& driver, std::string_view arguments) {
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() != 2) throw ScriptError("Expected a data file's name and a file");
  auto text = ReadFile(driver.BesideScript(words[1]));
  if (!text) throw ScriptError("Cannot read " + words[1]);
  test::MountFiles({{words[0], std::move(*text)}});
  driver.KeepAcrossRestarts("plant-data " + words[0], fmt::format("plant-data {}", arguments));
}

// Plays the episode again and again, each time with gems enough for anything.
void Exhaust(Driver& driver, std::string_view arguments) {
  constexpr int kMaxRuns = 24;
  constexpr int kAmpleGems = 1000;
  const std::vector<std::string> words = Split(arguments, ' ', EmptyParts::Drop);
  if (words.size() < 2) throw ScriptError("Expected a book and an episode");
  test::UseBook(words[0]);
  for (int run = 0; run < kMaxRuns; ++run) {
    RestartSteps::DeleteAutosaves();
    RestartSteps::ClearEpisodeCounts();
    App::Game()->SetGems(kAmpleGems);
    test::OpenEpisode(ReadNumber(words[1]), words.size() > 2 ? words[2] : "");
    driver.Game().Step();
    last_taken.clear();
    PlayOn(driver, "new");
    driver.Game().Wait(2s);
    const auto all_taken = [](const auto& entry) { return std::ranges::none_of(entry.second.leads_to, IsUntaken); };
    if (std::ranges::all_of(std::map(option_records), all_taken)) return;
  }
  throw ScriptError(fmt::format("Options are left after {} runs", kMaxRuns));
}

// Against the compiled stories, so that a choice which no run came to counts too.
void ExpectAllTaken(Driver&, std::string_view book) {
  std::vector<std::string> left;
  int total = 0;
  for (const Resource& story :
       Resources::List(fmt::format("Books/BooksData/{}/Narrative", book), ResourceKind::Bytes)) {
    const Tessel::Program program = TesselProgram::Parse(story.Read()).GetProgram();
    for (const auto& [name, node] : program.Nodes) {
      for (const Tessel::Instruction& instruction : node.Instructions) {
        if (instruction.Opcode != Tessel::OpCode::AddOption) continue;
        ++total;
        if (const std::string& id = instruction.Operands.at(0).StringValue(); IsUntaken(id)) left.push_back(id);
      }
    }
  }
  if (total == 0) throw ScriptError("The book has no options");
  if (!left.empty()) throw ScriptError("Never taken: " + Join(left, " "));
  fmt::print("All {} options of {} were taken\n", total, book);
}

const Command kExhaust("exhaust", "BOOK EPISODE [VARIANT]", "replays an episode until every option met has been taken",
                       &Exhaust);
const Command kAllTaken("all-taken", "BOOK", "'play' and 'exhaust' have taken every option since the last restart",
                        &ExpectAllTaken);
const Command kFilm("film", "FOLDER",
                    "from now on, playing takes a screenshot of each choice and each scene's speakers",
                    [](Driver&, std::string_view folder) {
                      film_folder = Unquote(folder);
                      std::filesystem::create_directories(film_folder);
                    });
const Command kStaging("staging", "on|off",
                       "between on and off, a narrator's line that names a cast member who is neither on stage nor in "
                       "the off-stage row, a line spoken under a \"?\" plate, one in which a cast member names "
                       "themselves and one that has someone out of sight beside the speaker (\"Priya and I\") fail "
                       "at the off, which lists them all",
                       [](Driver&, std::string_view word) {
                         if (word == "on") {
                           misstaged.emplace();
                           return;
                         }
                         if (word != "off") throw ScriptError("Expected on or off");
                         const std::set<std::string> faults = misstaged.value_or(std::set<std::string>());
                         misstaged.reset();
                         if (!faults.empty()) {
                           throw ScriptError(fmt::format("{} lines are misstaged:\n{}", faults.size(),
                                                         Join(std::vector(faults.begin(), faults.end()), "\n")));
                         }
                       });
const Command kTrial("trial", "BOOK EPISODE [FILE|_VARIANT]",
                     "opens an episode, or its variant, for free; FILE is a script to play in its place", &Trial);
const Command kPlant("plant", "BOOK EPISODE FILE|cut",
                     "puts a story in place of an episode's, as a download would bring it: FILE compiled as it stands, "
                     "or the book's own cut short",
                     &Plant);
const Command kPlantData(
    "plant-data", "NAME FILE",
    "puts FILE in place of a data file of the game, as a download would bring it, until the script ends", &PlantData);
const Command kRead("read", "[TARGET]", "taps through lines, up to a choice or popup or until TARGET shows", &Read);
const Command kChoose("choose", "N", "reads on to the next choice and taps its option N, from 1",
                      [](Driver& driver, std::string_view number) {
                        Read(driver, {});
                        StoryReader(driver.Game()).Choose(ReadNumber(number) - 1);
                      });
const Command kPlay("play", "[free|first|last|paid|random|new|N] [GROUP=N...] [until TARGET]",
                    "plays to the episode's end or to a line that shows TARGET, choosing so, and option N at each "
                    "choice named GROUP",
                    &PlayOn);
const Command kWearing("wearing", "WHO DRESS", "the player (\"player\") or a cast member on stage wears the dress",
                       &ExpectWearing);
const Command kEnter("enter", "BOOK EPISODE", "opens an episode of a book that is on the device", &Enter);

}  // namespace
}  // namespace tidemates::driver

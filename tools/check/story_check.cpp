/*
 * Checks one book by taking its compiled scripts apart and looking up what they name in the book's
 * mounted folder. The constructor of BookCheck does the whole run: it notes which texts the
 * variables can hold, checks the cast and modules, goes through the cues, and then compares the
 * variables read with those set. A word of a cue passes through its readings to the member
 * function for that kind of name, which reports at the place kept in `where_`. The order matters,
 * since later steps use what earlier ones collected.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <re2/re2.h>

#include <algorithm>
#include <map>
#include <set>

#include "characters/wardrobe/wardrobe_keys.h"
#include "economy/quests/quest_keys.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/strings.h"
#include "engine/scene/templates.h"
#include "home/catalogue/book_info.h"
#include "story/popups/in_game_shop.h"
#include "story/variables/narrative_vars_ram.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

using Cue = script::Unit::Cue;
using Words = std::vector<std::string>;

// The line of the record `"name": "<name>"` in a book's information, or 1.
int LineOf(const std::string& information, const std::string& name) {
  for (std::size_t at = information.find('"' + name + '"'); at != std::string::npos;
       at = information.find('"' + name + '"', at + 1)) {
    // The name may also stand elsewhere, as in a list, so the nearest "name" before it must be its
    // own key. In {"name": "amy"} the key is at 1, the search from 7 skips the colon and the
    // space, and stops at 9, where the value opens.
    const std::size_t key = information.rfind("\"name\"", at);
    if (key != std::string::npos && information.find_first_not_of(" \t:", key + 6) == at) {
      return LineAt(information, at);
    }
  }
  return 1;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::ranges::any_of(words, [&](std::string_view other) { return EqualsIgnoreCase(word, other); });
}

// An object serves one book and one pass: constructing it runs the checks, and Found() gives the
// result.
class BookCheck {
 public:
  BookCheck(const std::string& book, std::span<const script::Unit> scripts, const std::string& information_file,
            const std::set<std::string>& named)
      : book_(book),
        folder_("Books/BooksData/" + book + "/"),
        info_(*LoadDataAsset<BookInfo>(folder_ + book)),
        prefix_(fmt::format("s{:02}", ParseInt(Split(book, '_').back()).value_or(0))) {
    // All scripts are noted before any cue is checked, since a cue may use a variable that another
    // file sets.
    for (const script::Unit& script : scripts) NoteAssignments(script.program);
    // Faults of the cast and modules point at the information file; the loop over the cues then
    // moves `where_` to each cue's line.
    where_ = information_file.empty() ? book + ".json" : information_file;
    const std::string information = Resources::LoadText(folder_ + book).value_or("");
    for (const TidemateDefinition& member : info_.avatarsInfo) {
      if (Has("SnapshotsHD/" + member.name + "_PIC", ResourceKind::Picture)) continue;
      // The insertion stands first so that a member in `named` still enters `undrawn_`. Tested the
      // other way round, such a member would be missing there, and Dress would ask for portraits
      // that cannot exist.
      if (!undrawn_.insert(ToLower(member.name)).second || named.contains(ToLower(member.name))) continue;
      faults_.push_back(fmt::format(
          "{}:{}: the cast member '{}' is not drawn: there is no '{}SnapshotsHD/{}_PIC' (avatars/looks.svg draws "
          "those named in the cast of the book's <Book>)",
          where_, LineOf(information, member.name), member.name, folder_, member.name));
    }
    for (const std::string& module : info_.modules) {
      Expect(Has("Narrative/Modules/" + module, ResourceKind::Bytes), "module", module);
    }
    for (const script::Unit& script : scripts) {
      for (const Cue& cue : script.cues) {
        where_ = fmt::format("{}:{}", script.file, cue.line);
        Check(cue);
      }
    }
    // This waits until the cues are done, because Shop adds the variables that the shops set.
    CheckReads(scripts);
    CheckWrites(scripts);
    for (const script::Unit& script : scripts) CheckEpisodeFile(script);
  }

  const Faults& Found() const { return faults_; }

 private:
  using WordCheck = void (BookCheck::*)(const std::string&);

  // What a command's words name, by position; null for a word that names nothing.
  struct Signature {
    // Words past the end of `first` go to `rest`. For groupSceneOverlay the first word is skipped,
    // the second is an overlay, and those from the third on are people.
    std::vector<WordCheck> first;
    WordCheck rest = nullptr;
  };

  static const std::map<std::string, Signature>& Signatures() {
    using B = BookCheck;
    // Built on the first call and shared by all books. A command is found only by its exact
    // spelling, case included.
    static const std::map<std::string, Signature> kSignatures{
        {"scene", {{&B::Dress, &B::Background}}},
        {"sceneFlash", {{&B::Dress, &B::Background}}},
        {"sceneDress", {{&B::Dress}}},
        {"cutscene", {{&B::CutScene}}},
        {"showtop", {{}, &B::Person}},
        {"goout", {{}, &B::People}},
        {"setExpression", {{&B::Person, &B::Expression}}},
        {"topExp", {{&B::Person, &B::Expression}}},
        {"playerExp", {{&B::Expression}}},
        {"actorDress", {{nullptr, &B::Dress}}},
        {"actorSceneSkin", {{&B::Person, &B::Dress}}},
        {"playerDress", {{&B::Dress}}},
        {"groupSceneOverlay", {{nullptr, &B::Overlay}, &B::People}},
        {"groupSceneWear", {{nullptr, &B::DressOrNone}, &B::People}},
        {"couple", {{&B::Person, &B::Person}}},
        {"coupleNoView", {{&B::Person, &B::Person}}},
        {"uncouple", {{&B::Person}}},
        {"leave", {{&B::Person}}},
        {"affinity", {{&B::Person}}},
        {"resetAffinity", {{&B::Person}}},
        {"exploji", {{&B::Person}}},
        {"eyeploji", {{&B::Person}}},
        {"playSound", {{&B::Sound}}},
        {"playMusic", {{&B::Sound}}},
        {"closet", {{&B::Dress}}},
        {"graphicButtons", {{&B::PictureChoice}}},
        {"itemShop", {{&B::Shop}}},
        {"quest", {{&B::QuestEvent}}},
    };
    return kSignatures;
  }

  // Collects the literal texts that each variable is set to, from a string pushed directly before
  // a store. A computed value leaves no such pair and is not noted.
  void NoteAssignments(const Tessel::Program& program) {
    for (const auto& [name, node] : program.Nodes) {
      const auto& code = node.Instructions;
      // Starts at 1 because each step looks back at the instruction before it.
      for (std::size_t i = 1; i < code.size(); ++i) {
        if (code[i].Opcode != Tessel::OpCode::StoreVariable || code[i - 1].Opcode != Tessel::OpCode::PushString)
          continue;
        const std::string& text = code[i - 1].Operands.at(0).StringValue();
        if (!text.empty()) texts_of_[code[i].Operands.at(0).StringValue()].insert(text);
      }
    }
  }

  // What `word` may read as when it is played; nothing when only playing can tell.
  Words Readings(const std::string& word) {
    // Replaces the first variable by each of its texts and calls itself for the rest. With $who
    // set to amy or jun and $mood to happy, "{$who}_{$mood}" gives "amy_happy" and "jun_happy". A
    // variable without noted texts gives no reading, so the word goes unchecked. The lookup may
    // add an entry to the map while an outer call walks another one, which std::map allows without
    // moving anything.
    const std::size_t open = word.find('{');
    if (open == std::string::npos) return {word};
    const std::size_t close = word.find('}', open);
    if (close == std::string::npos) return {};
    Words readings;
    for (const std::string& text : texts_of_[word.substr(open + 1, close - open - 1)]) {
      std::ranges::move(Readings(word.substr(0, open) + text + word.substr(close + 1)), std::back_inserter(readings));
    }
    return readings;
  }

  void CheckWord(WordCheck check, const std::string& word) {
    // Null marks a word that names nothing, such as the first one of actorDress.
    if (check == nullptr) return;
    for (const std::string& reading : Readings(word)) (this->*check)(reading);
  }

  void Check(const Cue& cue) {
    // A map serves one choice.
    if (map_ == Map::Showing && cue.kind != Cue::Kind::Option) map_ = Map::None;
    // Only spoken lines and options go further; a command has no markup or speaker to read.
    if (cue.kind == Cue::Kind::Command) return CheckCommand(Split(cue.source, ' ', EmptyParts::Drop));

    // Each half stands by itself, so a tag opened before "$$" must also be closed before it.
    for (const std::string& half : Split(cue.source, "$$")) {
      if (const auto fault = MarkupFault(half)) faults_.push_back(fmt::format("{}: {}", where_, *fault));
    }
    const std::string text = Trim(WithoutPrefix(cue.source, "*TRYOUTFIT*"), "*& ");
    const std::size_t colon = text.find(':');
    if (cue.kind == Cue::Kind::Option && map_ != Map::None) {
      // The first option after openVilla turns the announced map into a showing one. Lines or
      // commands between the two leave it announced.
      map_ = Map::Showing;
      // A place without a colon has nobody in it.
      if (colon == std::string::npos) return;
      for (const std::string& name : Split(text.substr(colon + 1), ',', EmptyParts::Drop)) {
        CheckWord(&BookCheck::Person, Trim(name));
      }
    } else if (colon != std::string::npos && text.find(' ') == colon + 1) {
      // The first space of the text must directly follow the colon. "amy_happy: Hi" has them at 9
      // and 10, so "amy_happy" is a speaker; in "Wait here: now" the first space comes earlier,
      // and the line is plain text.
      CheckWord(&BookCheck::Speaker, text.substr(0, colon));
    }
  }

  // Takes the words by value, since it removes the command's name to make positions count from 0.
  // There must be at least one word.
  void CheckCommand(Words words) {
    const std::string command = words.front();
    words.erase(words.begin());
    if (const auto found = Signatures().find(command); found != Signatures().end()) {
      const Signature& signature = found->second;
      for (std::size_t i = 0; i < words.size(); ++i) {
        CheckWord(i < signature.first.size() ? signature.first[i] : signature.rest, words[i]);
      }
    } else if (command == "openVilla") {
      // Stands before the test for no words because a map can be opened without any; the branches
      // after that test read words[0].
      OpenMap(words);
    } else if (words.empty()) {
      return;
    } else if (command == "actor") {
      CheckWord(&BookCheck::Speaker, words[0]);
      // Looks only behind the last "}", so an underscore in a variable's name does not count as a
      // face. Without a brace, rfind gives npos, and adding 1 wraps to 0, which takes the whole
      // word.
      const bool has_face = Contains(words[0].substr(words[0].rfind('}') + 1), "_");
      if (!has_face && words.size() > 1) CheckWord(&BookCheck::Expression, words[1]);
    } else if (command == "lock" && !EqualsIgnoreCase(words[0], "END")) {
      // "lock END" names nobody.
      CheckWord(&BookCheck::Person, words[0]);
    } else if (command == "tidemateIntro") {
      // Only the part before the first semicolon is the name.
      CheckWord(&BookCheck::Introduction, Split(words[0], ';').front());
    } else if (command == "narratorBackground") {
      Background("narrator_night");
    } else if (command == "tryOutfit_start" && words.size() > 1) {
      // The two words form the item's name as Outfit looks it up, with only the first put in lower
      // case.
      CheckWord(&BookCheck::Outfit, ToLower(words[0]) + "." + words[1]);
    }
  }

  // A variable that nothing sets reads as false wherever it is read, so a misspelt one plays the wrong branch.
  void CheckReads(std::span<const script::Unit> scripts) {
    // Names are gathered and compared in lower case. A write anywhere in the book counts, whether
    // or not it can come before the read.
    std::set<std::string> set = set_by_shops_;
    for (const std::string_view name : kGameVariables) set.insert(ToLower(name));
    for (const script::Unit& script : scripts) {
      for (const script::Unit::Mention& write : script.writes) set.insert(ToLower(write.name));
    }
    for (const script::Unit& script : scripts) {
      for (const script::Unit::Mention& read : script.reads) {
        if (set.contains(ToLower(read.name))) continue;
        faults_.push_back(
            fmt::format("{}:{}: no line of the book's episodes and modules, nor the game, sets the variable '{}' "
                        "(give it a @default if reading it unset is meant)",
                        script.file, read.line, read.name));
      }
    }
  }

  // A variable that is set and never read loses what the player chose; most often its name is misspelt.
  void CheckWrites(std::span<const script::Unit> scripts) {
    // The reads of the whole book are collected first, so a variable set in one episode and read
    // in another passes.
    std::set<std::string> read;
    for (const script::Unit& script : scripts) {
      for (const script::Unit::Mention& mention : script.reads) read.insert(ToLower(mention.name));
    }
    std::set<std::string> named;  // Each is said once, where it is first set.
    for (const script::Unit& script : scripts) {
      for (const script::Unit::Mention& write : script.writes) {
        const std::string name = ToLower(write.name);
        // The insertion comes last, so `named` takes only variables that are about to be reported,
        // and a second write of one is passed over.
        if (read.contains(name) || IsReadByTheGame(name) || !named.insert(name).second) continue;
        // There is no limit on the distance: the closest name is offered however far off it is,
        // and the first in alphabetical order among equals. When the book reads nothing, there is
        // no suggestion.
        const auto nearest =
            std::ranges::min_element(read, {}, [&](const std::string& other) { return EditDistance(name, other); });
        faults_.push_back(
            fmt::format("{}:{}: the variable '{}' is set and read nowhere in the book, so what it keeps is lost{}",
                        script.file, write.line, write.name,
                        nearest == read.end() ? std::string() : fmt::format(": did you mean '{}'?", *nearest)));
      }
    }
  }

  // The player's name, the outcomes of an episode and the traits, cards and steps that the game takes from the
  // variables by the ends of their names.
  static bool IsReadByTheGame(std::string_view name) {
    // The name must come in lower case, since these endings and "$playername" are compared
    // exactly; only the gender is compared without regard to case.
    constexpr std::string_view kRead[] = {"_trait", "_card", "_evicted", "_winner", "_redeye_step"};
    return EqualsIgnoreCase(name, kGender) || name == "$playername" ||
           std::ranges::any_of(kRead, [&](std::string_view end) { return name.ends_with(end); });
  }

  // The least number of insertions, deletions and substitutions that turn `a` into `b`, kept in a
  // single row of the usual table. For "ab" and "b" the row starts as 0 1, becomes 1 1 after "a"
  // and 2 1 after "b", so the distance is 1.
  static std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    // Making the first j characters of `b` from nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = std::exchange(row[0], i);
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
        // Saves the value of the row above before the next line overwrites it; the next column
        // needs it as its diagonal.
        diagonal = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
      }
    }
    return row[b.size()];
  }

  // Only these variables are saved with an episode: a relaunch reads any other as unset, and plays the wrong branch.
  bool IsKept(std::string_view name) const {
    // With the prefix "s05", "$S05001_trust" becomes "s05001_trust" and is kept. The tests against
    // whole names below use the name as it was given.
    const std::string lower = ToLower(WithoutPrefix(name, "$"));
    return lower.starts_with(prefix_) || lower.starts_with("global_") ||
           std::ranges::any_of(kGameVariables, [&](std::string_view kept) { return EqualsIgnoreCase(kept, name); }) ||
           EqualsIgnoreCase(name, kGender);
  }

  // Every file sets only variables that are saved. An episode's file (Narrative_S05_E002, and a variant's after it)
  // also starts at the node of its name, and gives a literal to none of an earlier episode's variables: replaying that
  // episode is what sets them.
  void CheckEpisodeFile(const script::Unit& script) {
    // Both stay 0 for a file that is no episode, such as a module.
    int book_number = 0, episode = 0;
    static const re2::RE2 kEpisodeFile(R"(Narrative_S(\d+)_E(\d+).*)");
    const bool is_episode =
        re2::RE2::FullMatch(Path(script.file).stem().string(), kEpisodeFile, &book_number, &episode);
    static const re2::RE2 kOtherBook(R"(s\d\d(\d+_.*))");
    for (const script::Unit::Mention& write : script.writes) {
      if (IsKept(write.name)) continue;
      // Another book's variable keeps its episode and name under this book's prefix; any other takes this episode's.
      std::string name = ToLower(WithoutPrefix(write.name, "$")), rest;
      // In a book with the prefix "s05", "$s04002_trust" is offered as "s05002_trust". "$trust"
      // becomes "s05003_trust" in episode 3, and "s05001_trust" in a file that is no episode.
      name = re2::RE2::FullMatch(name, kOtherBook, &rest)
                 ? prefix_ + rest
                 : fmt::format("{}{:03}_{}", prefix_, is_episode ? episode : 1, name);
      faults_.push_back(fmt::format(
          "{}:{}: the variable '{}' is not saved, so after a relaunch it reads as unset: name it '${}<episode>_...' "
          "(as '${}') or '$global_...'",
          script.file, write.line, write.name, prefix_, name));
    }
    // A module has no start node of its own and no episode number to compare with, so the rest
    // does not apply to it.
    if (!is_episode) return;
    const std::string start = fmt::format("S{:02}_E{:03}", book_number, episode);
    if (!script.program.Nodes.contains(start)) {
      const script::Unit::Mention* first = script.nodes.empty() ? nullptr : &script.nodes.front();
      faults_.push_back(
          fmt::format("{}:{}: the episode starts at the node '{}', which this file lacks{}", script.file,
                      first ? first->line : 1, start,
                      first ? fmt::format(" (its first node is '{}'): name that one '== {}'", first->name, start)
                            : fmt::format(": write '== {}' above its first line", start)));
    }
    static const re2::RE2 kEpisodeVariable(R"(\$?s\d\d(\d\d\d)_.*)");
    for (const script::Unit::Mention& write : script.writes) {
      int owner = 0;
      // The three digits after the book's number give the owner: in episode 3 a literal for
      // "$s05001_trust" has owner 1 and is a fault, while a computed value passes. A variable that
      // is not kept has been reported above already.
      if (!write.literal || !re2::RE2::FullMatch(ToLower(write.name), kEpisodeVariable, &owner) || owner >= episode ||
          !IsKept(write.name)) {
        continue;
      }
      faults_.push_back(fmt::format(
          "{}:{}: episode {} sets '{}', a variable of episode {}, to a literal, which would hide what the player chose "
          "there: give literals only to this episode's variables ('${}{:03}_...'), and read the earlier ones",
          script.file, write.line, episode, write.name, owner, prefix_, episode));
    }
  }

  void OpenMap(const Words& words) {
    // Set even if the map turns out to be missing, so the options that follow are still read as
    // places with people.
    map_ = Map::Announced;
    // The third word picks the variant. Without any words the picture is "Villa_day".
    const std::string variant = words.size() > 2 ? words[2] : "Villa";
    const std::string picture = variant + (!words.empty() && Contains(words[0], "night") ? "_night" : "_day");
    Expect(Has("Prefabs/" + variant) && Has("Scenes/OpenVilla/" + picture, ResourceKind::Picture), "map", picture);
  }

  void Speaker(const std::string& header) {
    const Words words = Split(header, '_');
    // These speakers are roles of the dialogue, not members of the cast.
    if (!IsOneOf(words.front(), {"me", "sntext", "text", "narrator"})) Person(words.front());
    // The words after the name are faces or placements in any order: "amy_happy_left" checks amy
    // as a person and happy as an expression, and skips left.
    for (const std::string& word : std::span(words).subspan(1)) {
      if (!IsOneOf(word, {"noname", "outscreen", "left", "center", "right"})) Expression(word);
    }
  }

  void Person(const std::string& word) {
    std::string name = ToLower(word);
    if (name == "player") return;
    // The ending is dropped before the lookup, so "amytv" is checked as "amy".
    if (name.ends_with("tv")) name.resize(name.size() - 2);
    const auto named = [&](const TidemateDefinition& member) { return EqualsIgnoreCase(member.name, name); };
    if (!std::ranges::any_of(info_.avatarsInfo, named)) {
      // A name outside the cast is reported at each use, but a missing template only once for each
      // member.
      faults_.push_back(
          fmt::format("{}: there is no cast member '{}' in the avatarsInfo of the book's information", where_, word));
    } else if (!Has("Avatars/Avatar_" + name) && without_template_.insert(name).second) {
      faults_.push_back(
          fmt::format("{}: the cast member '{}' has no template: write "
                      "'content/books/{}/Avatars/Avatar_{}.xml' (docs/extending.md shows one)",
                      where_, word, book_, name));
    }
  }

  void People(const std::string& word) {
    if (!IsOneOf(word, {"all", "girl", "girls", "boy", "boys"})) Person(word);
  }

  void Introduction(const std::string& name) {
    Person(name);
    Expect(Has("Prefabs/TidemateCTS_" + name), "introduction of", name);
  }

  void Expression(const std::string& name) {
    Expect(ParseEnum<AvatarExpresion>(name, Case::Ignore).has_value(), "expression", name);
  }

  // A portrait is made of each member in every dress that has been drawn.
  void Dress(const std::string& name) {
    // A member without a drawing can have no portrait, so it is excused here; otherwise every
    // dress of the book would be reported for its sake.
    const auto drawn = [&](const TidemateDefinition& member) {
      return undrawn_.contains(ToLower(member.name)) ||
             Has(fmt::format("Snapshots/{}_HAPPY_{}", member.name, name), ResourceKind::Picture);
    };
    // The portraits are listed only after this test fails, since the list serves just the message.
    if (std::ranges::all_of(info_.avatarsInfo, drawn)) return;
    const std::set<std::string>& dresses = Dresses();
    faults_.push_back(fmt::format("{}: there is no dress '{}'; the book's cast is drawn in {}", where_, name,
                                  dresses.empty() ? "none yet" : fmt::format("{}", fmt::join(dresses, ", "))));
  }

  // Those in which every drawn member has a portrait.
  const std::set<std::string>& Dresses() {
    // Listing the pictures for every member is done once for the book and kept.
    if (dresses_) return *dresses_;
    // Stays unset until the first drawn member, whose dresses start the set; each later member can
    // only take some away. With amy in beach and gala, and jun in gala and night, gala is left.
    std::optional<std::set<std::string>> common;
    for (const TidemateDefinition& member : info_.avatarsInfo) {
      if (undrawn_.contains(ToLower(member.name))) continue;
      std::set<std::string> own;
      const std::string head = ToLower(member.name + "_HAPPY_");
      for (const Resource& picture : Resources::List(folder_ + "Snapshots", ResourceKind::Picture)) {
        const std::string name = picture.Name();
        // The head is compared in lower case, but the dress keeps the spelling of the file:
        // "Amy_HAPPY_gala" loses its first 10 characters and gives "gala".
        if (ToLower(name).starts_with(head)) own.insert(name.substr(head.size()));
      }
      if (!common) {
        common = std::move(own);
      } else {
        std::erase_if(*common, [&](const std::string& dress) { return !own.contains(dress); });
      }
    }
    // With no drawn member the empty set is stored, and the fault reads "none yet".
    return *(dresses_ = common.value_or(std::set<std::string>{}));
  }

  void DressOrNone(const std::string& name) {
    if (!EqualsIgnoreCase(name, "none")) Dress(name);
  }

  void Outfit(const std::string& item) { Expect(Has("Closet/" + item, ResourceKind::Picture), "outfit", item); }

  // Everyone has the same overlays as the player.
  void Overlay(const std::string& name) {
    if (EqualsIgnoreCase(name, "none")) return;
    const auto model = Resources::LoadText(folder_ + "Avatars/Models/player");
    const auto skeleton = Resources::LoadText(folder_ + "Avatars/Spine/Player/Player");
    // Either file may be absent and then adds nothing; the overlay may be named in either.
    const std::string text = model.value_or("") + skeleton.value_or("");
    // The slash or quote after the name keeps a shorter name from matching a longer one, as "mud"
    // would match "overlay/muddy/".
    Expect(Contains(text, "overlay/" + name + "/") || Contains(text, "overlay/" + name + '"'), "overlay", name);
  }

  void Background(const std::string& name) {
    // The script may leave out the "Scene_" at the head of the template's name.
    Expect(Has("Scenes/" + name) || Has("Scenes/Scene_" + name), "background", name);
  }

  void CutScene(const std::string& name) {
    Expect(Has("Prefabs/" + name) || Has("Prefabs/CTS_" + name), "cut-scene", name);
  }

  void PictureChoice(const std::string& name) { Expect(Has("Prefabs/GraphicButtons/" + name), "picture choice", name); }

  void Sound(const std::string& name) {
    const auto own = LoadTemplate(folder_ + "Prefabs/AudioController");
    // A book may lack an audio controller of its own; then only the shared sounds count.
    Expect(HasSound(name) || (own && own->GetComponent<AudioController>()->FindItem(name) != nullptr), "sound", name);
  }

  void Shop(const std::string& name) {
    const std::string path = "ItemShops/" + name;
    // Stops here when the shop is missing, since the lines below read its data.
    if (!Expect(Has(path, ResourceKind::Text), "shop", name)) return;
    const auto shop = LoadDataAsset<InGameShopData>(folder_ + path);
    // In lower case, because CheckReads compares names that way.
    set_by_shops_.insert(ToLower(shop->variable));
    for (const InGameItemShop& item : shop->items) {
      Expect(Has("ItemShops/" + item.img, ResourceKind::Picture), "shop picture", item.img);
    }
  }

  void QuestEvent(const std::string& name) {
    if (ParseEnum<QuestCategory>(name)) return;
    faults_.push_back(
        fmt::format("{}: there is no quest event '{}': an event is a value of QuestCategory and of its "
                    "ENUM_NAMES in src/economy/quests/quest_keys.h, and counts towards the quest of that "
                    "key in content/builtin/Data/Quests/quests.json",
                    where_, name));
  }

  // The path is relative to the book's own folder.
  bool Has(const std::string& path, ResourceKind kind = ResourceKind::Xml) const {
    return Resources::Find(folder_ + path, kind).has_value();
  }

  bool Expect(bool exists, std::string_view what, std::string_view name) {
    if (!exists) faults_.push_back(fmt::format("{}: there is no {} '{}'", where_, what, name));
    // Gives the answer back so that a caller such as Shop can stop when the thing is missing.
    return exists;
  }

  // On a map, an option reads "Place:amy,jun".
  enum class Map { None, Announced, Showing };

  // The player's gender, which each book's creation (episode 0) sets and `$$` in a line reads.
  static constexpr std::string_view kGender = "$MALE";

  // The order of these members matters: they are initialized as declared, and loading `info_`
  // needs `folder_` to be ready.
  std::string book_;
  std::string folder_;
  BookInfo info_;
  std::string prefix_;  // Of the variables that the book saves: "s05".
  // Unset until Dresses() is first asked, which tells "not looked up yet" from "no dress in
  // common".
  std::optional<std::set<std::string>> dresses_;
  // By variable, spelled as in the program, the literal texts that the book sets it to; Readings
  // looks up what stands between the braces here.
  std::map<std::string, std::set<std::string>> texts_of_;
  std::set<std::string> set_by_shops_;                // The player's pick from a shop goes into its variable.
  std::set<std::string> undrawn_, without_template_;  // Each is said once.
  // The place that begins most faults; it must be set before a word is checked.
  std::string where_;
  Map map_ = Map::None;
  Faults faults_;
};

}  // namespace

Faults CheckStories(const std::string& book, std::span<const script::Unit> scripts, const std::string& information,
                    const std::set<std::string>& named) {
  // The faults are copied into the result before the temporary that owns them is destroyed.
  return BookCheck(book, scripts, information, named).Found();
}

}  // namespace tidemates::check

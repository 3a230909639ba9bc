// Finds what stories and templates name and the content lacks. It looks in `Resources`, so the books must be mounted.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "tools/story/compiler.h"

namespace tidemates::check {

// Each reads "file:line: reason", or "file: reason".
using Faults = std::vector<std::string>;

// `scripts` are all of the book's. A variable in place of a name stands for every text that one of them sets it to.
// `information` names the book's information file in faults; "<book>.json" when empty. The cast members in `named`
// (in lower case), whose drawing another check has named already, count as not drawn without a fault of their own.
Faults CheckStories(const std::string& book, std::span<const script::Unit> scripts, const std::string& information = {},
                    const std::set<std::string>& named = {});

// Loads each template, scene or clip file, then looks up the text keys and sounds in it, and reads the tags of each
// text that it gives as it stands. A template that lacks only a drawing of a cast member in `undrawn` (by book, in
// lower case), which the looks' check has named, is not named again.
Faults CheckTemplates(std::span<const Resource> files,
                      const std::map<std::string, std::set<std::string>>& undrawn = {});

// Every SVG under `content` whose drawing includes a part that it cannot read, and every cover of a book whose size is
// not the one that the screens draw it at.
Faults CheckArt(const Path& content);

// The text keys that the game's code names as literals (`App::T("...")` and the popups' titles and bodies) and the
// texts lack, in the sources under `sources`.
Faults CheckCodeTexts(const Path& sources);

// Every key of the texts.
std::set<std::string> TextKeys();

// A catalogue file: every book on its shelves has its information, its player's avatar and the covers that are drawn.
Faults CheckCatalogue(const Path& file);

// Every key that an object of a JSON file holds twice.
Faults DuplicateJsonKeys(const std::string& file, std::string_view text);
// The same for every JSON file under `content`.
Faults CheckJsonKeys(const Path& content);

// Each folder of `content/books` that `content/avatars/looks.svg` draws no one of, and each cast member of a book's
// information that its <Book> leaves out. It reads the sources, since the drawings of an earlier build may remain.
// `named`, if given, receives by book the members (in lower case) that are not drawn for either reason.
Faults CheckLooks(const Path& content, std::map<std::string, std::set<std::string>>* named = nullptr);

// What in a text with tags would show as it stands or run on: a misspelt tag, one that closes nothing or another, or
// one never closed. Empty when the text is sound.
std::optional<std::string> MarkupFault(std::string_view text);
// Every text of the tables under `texts` (content/texts) with such a fault.
Faults CheckTextMarkup(const Path& texts);

// Each fault that names a resource as the game finds it ("Popups/PopupHUB.xml:15") names instead the file under
// `content` that the build staged it from, into the built-in folder or a bundle under `bundles`.
Faults NameSources(Faults faults, const Path& content, const Path& bundles);

// The line, from 1, on which the character at `offset` of `text` stands.
int LineAt(std::string_view text, std::size_t offset);

// Whether the name is that of a sound, or of an item of the built-in audio controller.
bool HasSound(const std::string& name);

}  // namespace tidemates::check

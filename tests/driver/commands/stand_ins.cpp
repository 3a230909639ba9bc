// Commands for the stand-ins of outside services.

#include "driver/driver.h"
#include "engine/base/strings.h"
#include "engine/net/url.h"
#include "services/attribution/attribution.h"
#include "services/push/push.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::driver {
namespace {

services::StandInDesk& Desk() { return services::Get<services::StandInDesk>(); }

void SetOutcome(Driver&, std::string_view arguments) {
  // Taken in a statement of its own, since TakeWord also shortens `arguments`: within one call,
  // the order of the two would not be fixed.
  const std::string decision(TakeWord(arguments));
  Desk().outcomes.Set(decision, std::string(arguments));
}

// Whether the entry, or an object within it, has the member `key` and it reads `value`.
bool HasField(const Json& entry, std::string_view key, std::string_view value) {
  const Json& field = Member(entry, key);
  // Numbers and booleans compare by their JSON text, so 5 matches "5". A null never matches, not
  // even "null".
  if (!field.is_null() && (field.is_string() ? field.get<std::string>() : DumpJson(field)) == value) return true;
  // Objects nested in objects are searched to any depth, but those inside an array are not.
  return std::ranges::any_of(entry,
                             [&](const Json& inner) { return inner.is_object() && HasField(inner, key, value); });
}

// `filter` is an event, or its start up to a dot, and then KEY=VALUE pairs; `_` in a value also stands for a blank.
std::vector<Json> Entries(std::string_view filter) {
  std::vector<Json> entries = Desk().journal.Read();
  if (const std::string event(TakeWord(filter)); !event.empty()) {
    std::erase_if(entries, [&](const Json& entry) {
      // The dot added to both sides keeps the match to whole parts: "push" finds "push.add_tags",
      // but "push.add" does not.
      return !(AsText(Member(entry, "event")).value_or("") + ".").starts_with(event + ".");
    });
  }
  while (!filter.empty()) {
    const std::string_view pair = TakeWord(filter);
    const size_t equals = pair.find('=');
    if (equals == pair.npos) throw ScriptError("Expected KEY=VALUE");
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    // Each pair narrows what the earlier ones left, so an entry must meet them all.
    std::erase_if(entries, [&](const Json& entry) {
      return !HasField(entry, key, value) && !HasField(entry, key, ReplaceAll(value, "_", " "));
    });
  }
  return entries;
}

void CheckJournal(Driver& driver, std::string_view arguments) {
  const std::string_view verb = TakeWord(arguments);
  if (verb == "clear") return Desk().journal.Clear();
  if (verb == "print") {
    for (const Json& entry : Entries(arguments)) fmt::print("{}\n", DumpJson(entry));
  } else if (verb == "has") {
    // Looks again after each wait, up to 20 waits or 5 seconds in all. An entry from before the
    // command counts too.
    for (int tries = 0; Entries(arguments).empty(); ++tries) {
      if (tries == 20) throw ScriptError("The journal has no such entry");
      driver.Game().Wait(0.25s);
    }
  } else if (verb == "lacks" || verb == "count") {
    // The number must be taken before the filter is read. Unlike "has", these verbs look only
    // once.
    const auto expected = verb == "count" ? static_cast<size_t>(ParseNumber(TakeWord(arguments))) : 0;
    const size_t found = Entries(arguments).size();
    if (found != expected) throw ScriptError(fmt::format("The journal has {} such entries", found));
  } else {
    throw ScriptError("Expected has, lacks, count, print or clear");
  }
}

void ClickMessage(Driver& driver, std::string_view action) {
  services::Get<services::Push>().in_app_message_clicked.Raise(std::string(Unquote(action)));
  driver.Game().Step();
}

void FollowLink(Driver& driver, std::string_view arguments) {
  const std::string_view kind = TakeWord(arguments);
  // "direct" and "deferred" differ only in this flag.
  services::DeepLink link{.status = services::DeepLinkStatus::Found, .deferred = kind == "deferred"};
  if (kind == "missing") {
    link.status = services::DeepLinkStatus::NotFound;
  } else if (kind == "error") {
    link.status = services::DeepLinkStatus::Error;
  } else if (kind != "direct" && kind != "deferred") {
    throw ScriptError("Expected direct, deferred, missing or error");
  }
  // A missing or failed link carries its data too.
  for (const auto& [key, value] : ParseQuery(arguments)) link.data[key] = value;
  services::Get<services::Attribution>().deep_link.Raise(link);
  driver.Game().Step();
}

const Command kOutcome("outcome", "DECISION OUTCOME", "decides for a stand-in from now on; a wrong one lists them all",
                       &SetOutcome);
const Command kJournal("journal", "has|lacks|count N|print|clear [EVENT [KEY=VALUE]...]",
                       "checks what the stand-ins were told", &CheckJournal);
const Command kPushClick("push-click", "ACTION", "clicks the button of an in-app message", &ClickMessage);
const Command kDeepLink("deep-link", "direct|deferred|missing|error [KEY=VALUE&...]",
                        "has the attribution service report a link", &FollowLink);

}  // namespace
}  // namespace tidemates::driver

#include "economy/store/granted_orders.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <ranges>
#include <set>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/items/early_grants.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/held_orders.h"
#include "economy/store/iap.h"
#include "engine/base/clock.h"
#include "engine/base/digest.h"
#include "engine/base/preferences.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "services/backend/backend.h"
#include "services/store/store.h"

namespace tidemates::GrantedOrders {
namespace {

constexpr char kKey[] = "grantedorders";
constexpr char kContentsKey[] = "ordergrants";
// For each kind of order apart, so that many of one never push the other out: a product has at most one unfinished
// order, and a message is claimed once, so a few of each are enough to know an order that the store reports again.
constexpr std::size_t kRemembered = 16;
// What each order granted is kept far longer, for the other save that may lack it: until it is this much older than
// the save's latest order. One that is older than the latest by the margin less may have left a list already.
constexpr std::chrono::milliseconds kRecordsKept = std::chrono::days(180);
constexpr std::chrono::milliseconds kMayHaveLeft = kRecordsKept - std::chrono::days(30);
// The records' format: users, each with the contents that their orders granted, each with its orders' names. An older
// version kept an object of order names, each with its grants.
constexpr char kUsers[] = "users";
// Written beside them by the versions that number orders; an older version rewrites the records without it.
constexpr char kNumbered[] = "numbered";
// Beside the records, and apart from them, as an older version rewrites those without what it does not know: for each
// user and each origin, the number up to which the save holds every order of that origin and whose records have gone,
// with what those orders granted together (each set of contents with the number of orders that granted it).
constexpr char kGoneKey[] = "ordersgone";
constexpr char kUpTo[] = "upto";
constexpr char kGranted[] = "granted";
// Beside them, the digest of the names of the orders that a mark covers (`NameDigest`), so that a merge can tell
// whether two saves name the same orders under one origin's numbers. A mark of an older version has none.
constexpr char kNames[] = "names";
// Beside the records' users, the names of the orders that the store has not finished yet: it may report them again,
// so their records stay, named, and no mark covers them. An older version rewrites the records without it.
constexpr char kOpen[] = "open";
// This device's own random name, in the preferences: with the store's identity of the install and the user, it makes
// the origin of the orders paid here. Each begins with a letter that no hexadecimal digit is, so that either reads as
// what it is among the save's values.
constexpr char kDeviceKey[] = "orders/device";
// The store's identity of the install that the name was made on: a copy of the files carries the name, but not that
// identity, and so a copy is named anew.
constexpr char kInstallKey[] = "orders/install";
constexpr char kLastNumberKey[] = "orders/last/";
// The latest orders that the store reported here and that were granted here, by the store's names of them: the saved
// game may list an order no longer, nor record it once every device holds it, while the store reports it again after
// the answer that ended it was lost.
constexpr char kGrantedHereKey[] = "orders/granted";
constexpr std::size_t kDeviceBytes = 8;
constexpr std::size_t kDeviceChars = 15;
constexpr std::size_t kOriginChars = 9;
// An entry that lists no origin is still an entry: it holds back every drop until that device's save has read them.
constexpr char kNoOrigin[] = "none";
// In another device's entry: the uploads of others since its own.
constexpr char kBehind[] = "behind";

// What an order granted, and under whom.
struct Record {
  std::string user;
  Json grants = Json::array();  // of `UnsettledGrant`, without the members that are the order's own
  bool open = false;            // the store may report it again
};
using Records = std::map<std::string, Record, std::less<>>;

bool IsClaim(std::string_view order) { return order.starts_with(kClaimPrefix); }

// An order paid under a user is named `<id>~<origin>.<number>@<time>`: its origin stands for the device and the user,
// and its number counts that origin's orders from 1, with no gap, so that "every order up to n" says what a save holds.
struct Sequence {
  std::string origin;
  std::int64_t number = 0;
  std::size_t from = 0;  // where "~" stands in the name
  std::size_t to = 0;    // where "@" stands
};

std::optional<Sequence> SequenceOf(std::string_view order) {
  const std::size_t at = order.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t tilde = order.rfind('~', at);
  if (tilde == std::string_view::npos) return std::nullopt;
  const std::size_t dot = order.find('.', tilde);
  if (dot == std::string_view::npos || dot > at || dot == tilde + 1) return std::nullopt;
  const std::optional<std::int64_t> number = ParseInt64(order.substr(dot + 1, at - dot - 1));
  if (!number || *number < 1) return std::nullopt;
  return Sequence{std::string(order.substr(tilde + 1, dot - tilde - 1)), *number, tilde, at};
}

// The name without its origin and number: as the store reports the order again.
std::string BaseOf(std::string_view order) {
  std::string base(order);
  if (const std::optional<Sequence> sequence = SequenceOf(order))
    base.erase(sequence->from, sequence->to - sequence->from);
  return base;
}

// What a save's orders of one origin that have gone granted, and up to which number.
struct Mark {
  std::int64_t up_to = 0;
  std::map<std::string, std::int64_t, std::less<>> granted;  // contents, as the records write them, to their count
  std::optional<std::uint64_t> names = 0;                    // `NameDigest` of the orders covered; none from older
};

// Of a set of names, the XOR of each name's own digest: a name more or less changes it, and a drop adds its orders
// without the names of those before.
std::uint64_t NameDigest(std::string_view order) {
  const std::string digest = Sha256(order);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(value); ++i) value = (value << 8) | static_cast<unsigned char>(digest[i]);
  return value;
}
using Marks = std::map<std::string, std::map<std::string, Mark, std::less<>>, std::less<>>;  // user, origin

Marks MarksIn(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kGoneKey)).value_or(""));
  Marks marks;
  if (!text || !text->is_object()) return marks;
  for (const auto& [user, origins] : text->items()) {
    if (!origins.is_object()) continue;
    for (const auto& [origin, gone] : origins.items()) {
      const std::optional<std::int64_t> up_to = AsInteger(Member(gone, kUpTo));
      if (!up_to || *up_to < 1) continue;
      Mark& mark = marks[user][origin];
      mark.up_to = *up_to;
      mark.names = std::nullopt;
      if (const std::optional<std::string> names = AsText(Member(gone, kNames))) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(names->data(), names->data() + names->size(), value, 16);
        if (error == std::errc() && end == names->data() + names->size()) mark.names = value;
      }
      for (const auto& [contents, count] : Member(gone, kGranted).items()) {
        if (count.is_number_integer() && count.get<std::int64_t>() > 0)
          mark.granted[contents] = count.get<std::int64_t>();
      }
    }
  }
  return marks;
}

std::string TextOf(const Marks& marks) {
  Json json = Json::object();
  for (const auto& [user, origins] : marks) {
    for (const auto& [origin, mark] : origins) {
      if (mark.up_to < 1) continue;
      Json granted = Json::object();
      for (const auto& [contents, count] : mark.granted) granted[contents] = count;
      json[user][origin] = {{kUpTo, mark.up_to}, {kGranted, granted}};
      if (mark.names) json[user][origin][kNames] = fmt::format("{:016x}", *mark.names);
    }
  }
  return json.empty() ? "" : DumpJson(json);
}

std::int64_t UpTo(const Marks& marks, std::string_view user, std::string_view origin) {
  const auto of_user = marks.find(user);
  if (of_user == marks.end()) return 0;
  const auto mark = of_user->second.find(origin);
  return mark == of_user->second.end() ? 0 : mark->second.up_to;
}

// Whatever user's it is: an origin is one device's and one user's.
std::int64_t UpTo(const Marks& marks, std::string_view origin) {
  std::int64_t up_to = 0;
  for (const auto& [user, origins] : marks) up_to = std::max(up_to, UpTo(marks, user, origin));
  return up_to;
}

// With the time, as saves of older versions name them.
std::string NameOf(const services::Purchase& purchase) {
  return fmt::format("{}@{}", purchase.transaction_id, EpochMilliseconds(purchase.receipt.purchase_date));
}

std::vector<std::string> NamesIn(const Json& prefs) {
  std::vector<std::string> orders = Split(AsText(Member(prefs, kKey)).value_or(""), ',');
  std::erase(orders, "");
  return orders;
}

Records RecordsIn(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  Records records;
  if (!text || !text->is_object()) return records;
  if (!text->contains(kUsers)) {
    for (const auto& [order, grants] : text->items()) {
      if (grants.is_array()) records[order] = {.grants = grants};
    }
    return records;
  }
  for (const auto& [user, contents] : Member(*text, kUsers).items()) {
    if (!contents.is_object()) continue;
    for (const auto& [granted, orders] : contents.items()) {
      const std::optional<Json> grants = TryParseJson(granted);
      if (!grants || !grants->is_array() || !orders.is_string()) continue;
      for (const std::string& order : Split(orders.get<std::string>(), ' ', EmptyParts::Drop)) {
        records[order] = {.user = user, .grants = *grants};
      }
    }
  }
  for (const std::string& order : Split(AsText(Member(*text, kOpen)).value_or(""), ' ', EmptyParts::Drop)) {
    if (const auto record = records.find(order); record != records.end()) record->second.open = true;
  }
  return records;
}

bool IsCurrentFormat(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  return text && text->is_object() && text->contains(kUsers);
}

std::optional<std::int64_t> TimeOf(std::string_view order) {
  const std::size_t at = order.rfind('@');
  return at == std::string_view::npos ? std::nullopt : ParseInt64(order.substr(at + 1));
}

// Whether `order`, which `listed` lacks, may have left it: it is older than all the orders of its kind there, which
// fill their share of the list. A list of exactly as many orders in all may have been written by an older version,
// which kept them together, so an order older than all of them may have left it too.
bool MayHaveLeft(const std::vector<std::string>& listed, std::string_view order) {
  const std::optional<std::int64_t> time = TimeOf(order);
  const auto older_than_all = [&](const auto& pick) {
    if (static_cast<std::size_t>(std::ranges::count_if(listed, pick)) < kRemembered) return false;
    std::optional<std::int64_t> oldest;
    for (const std::string& kept : listed | std::views::filter(pick)) {
      if (const std::optional<std::int64_t> at = TimeOf(kept); at && (!oldest || *at < *oldest)) oldest = at;
    }
    return oldest && (!time || *time < *oldest);
  };
  const auto of_kind = [&](const std::string& kept) { return IsClaim(kept) == IsClaim(order); };
  const auto any = [](const std::string&) { return true; };
  return older_than_all(of_kind) || (listed.size() == kRemembered && older_than_all(any));
}

std::optional<std::int64_t> Latest(const Records& records) {
  std::optional<std::int64_t> latest;
  for (const auto& [order, record] : records) {
    if (const std::optional<std::int64_t> at = TimeOf(order); at && (!latest || *at > *latest)) latest = at;
  }
  return latest;
}

// Whether `order` is older than `latest`, the time of a save's latest order, by `age`.
bool OlderBy(std::optional<std::int64_t> latest, std::string_view order, std::chrono::milliseconds age) {
  const std::optional<std::int64_t> time = TimeOf(order);
  return latest && time && *time < *latest - age.count();
}

// One line of names for each user and contents: a thousand purchases of a pack cost little more than their names.
std::string TextOf(Records records) {
  const std::optional<std::int64_t> latest = Latest(records);
  // A numbered order's record goes only once every save holds it (`Dropped`).
  std::erase_if(records, [&latest](const auto& entry) {
    return !SequenceOf(entry.first) && !entry.second.open && OlderBy(latest, entry.first, kRecordsKept);
  });
  Json users = Json::object();
  std::vector<std::string> open;
  for (const auto& [order, record] : records) {
    Json& line = users[record.user][DumpJson(record.grants)];
    line = line.is_string() ? line.get<std::string>() + " " + order : order;
    if (record.open) open.push_back(order);
  }
  if (records.empty()) return "";
  Json text{{kUsers, users}, {kNumbered, true}};
  if (!open.empty()) text[kOpen] = Join(open, " ");
  return DumpJson(text);
}

void WriteRecords(Records records) {
  App::Game()->SetString(kContentsKey, TextOf(std::move(records)), App::Game()->prefs(),
                         std::string("/prefs/") + kContentsKey);
}

// Whether any record of `from` became `to`'s.
bool Reown(Records& records, std::string_view from, std::string_view to) {
  bool changed = false;
  for (auto& [order, record] : records) {
    if (from.empty() || record.user != from) continue;
    record.user = to;
    changed = true;
  }
  return changed;
}

Records StoredRecords() { return RecordsIn(Member(App::Game()->Savegame(), "prefs")); }
Marks StoredMarks() { return MarksIn(Member(App::Game()->Savegame(), "prefs")); }

void WriteMarks(const Marks& marks) {
  App::Game()->SetString(kGoneKey, TextOf(marks), App::Game()->prefs(), std::string("/prefs/") + kGoneKey);
}

// For each origin, the numbers of `user`'s orders that the records hold.
std::map<std::string, std::set<std::int64_t>, std::less<>> NumbersOf(const Records& records, std::string_view user) {
  std::map<std::string, std::set<std::int64_t>, std::less<>> numbers;
  for (const auto& [order, record] : records) {
    if (record.user != user) continue;
    if (const std::optional<Sequence> sequence = SequenceOf(order)) numbers[sequence->origin].insert(sequence->number);
  }
  return numbers;
}

// For each origin of `user`'s orders, the number up to which the save holds all of them.
std::map<std::string, std::int64_t, std::less<>> TakenIn(const Records& records, const Marks& marks,
                                                         std::string_view user) {
  std::map<std::string, std::int64_t, std::less<>> taken;
  const auto numbers = NumbersOf(records, user);
  if (const auto of_user = marks.find(user); of_user != marks.end()) {
    for (const auto& [origin, mark] : of_user->second) taken[origin] = mark.up_to;
  }
  for (const auto& [origin, held] : numbers) {
    std::int64_t& up_to = taken[origin];
    while (held.contains(up_to + 1)) ++up_to;
  }
  std::erase_if(taken, [](const auto& entry) { return entry.second < 1; });
  return taken;
}

// The records of `user`'s orders that `marks` cover go.
bool ForgetCovered(Records& records, const Marks& marks, std::string_view user) {
  return std::erase_if(records, [&](const auto& entry) {
           const std::optional<Sequence> sequence = SequenceOf(entry.first);
           return entry.second.user == user && !entry.second.open && sequence &&
                  sequence->number <= UpTo(marks, user, sequence->origin);
         }) > 0;
}

// The digest of the names of `user`'s orders of `origin` up to `number` that a save holds, by its mark and a record
// for each number after it; nothing when it lacks one, or its mark has no digest or covers more.
std::optional<std::uint64_t> NamesUpTo(const Marks& marks, const Records& records, std::string_view user,
                                       std::string_view origin, std::int64_t number) {
  std::optional<std::uint64_t> names = 0;
  std::int64_t from = 0;
  if (const auto of_user = marks.find(user); of_user != marks.end()) {
    if (const auto mark = of_user->second.find(origin); mark != of_user->second.end()) {
      names = mark->second.names;
      from = mark->second.up_to;
    }
  }
  if (!names || from > number) return std::nullopt;
  std::set<std::int64_t> numbers;
  for (const auto& [order, record] : records) {
    const std::optional<Sequence> sequence = SequenceOf(order);
    if (record.user != user || !sequence || sequence->origin != origin || sequence->number <= from ||
        sequence->number > number) {
      continue;
    }
    *names ^= NameDigest(order);
    numbers.insert(sequence->number);
  }
  if (static_cast<std::int64_t>(numbers.size()) != number - from) return std::nullopt;
  return names;
}

// Whether the mark of `user`'s orders of `origin` in `marks` covers other orders than those that a save with
// `their_marks` and `their_records` holds under the same numbers: two installs that shared an origin numbered orders of
// their own alike. Then each save's orders under those numbers are the save's own, and both are granted.
bool NamesDiffer(const Marks& marks, const Marks& their_marks, const Records& their_records, std::string_view user,
                 std::string_view origin) {
  const auto of_user = marks.find(user);
  if (of_user == marks.end()) return false;
  const auto mark = of_user->second.find(origin);
  if (mark == of_user->second.end() || !mark->second.names) return false;
  const std::optional<std::uint64_t> theirs = NamesUpTo(their_marks, their_records, user, origin, mark->second.up_to);
  return theirs && *theirs != *mark->second.names;
}

// Empty without a store, or when it has no identity of the install to give.
std::string Install() {
  return services::Has<services::Store>() ? services::Get<services::Store>().InstallId() : std::string();
}

// A name made on another install, whose files were restored or copied here, is that install's: this one takes a new
// one. A name of an older version, which kept no install, stays this install's.
std::string Device() {
  std::string device = Prefs::GetString(kDeviceKey);
  const std::string install = Install();
  const std::string named_on = Prefs::GetString(kInstallKey);
  if (!device.empty() && (install.empty() || install == named_on)) return device;
  if (device.empty() || !named_on.empty()) {
    device = "z" + ToHex(Random::SecureBytes(kDeviceBytes)).substr(0, kDeviceChars);
    Prefs::SetString(kDeviceKey, device);
  }
  Prefs::SetString(kInstallKey, install);
  // Committed at once: an upload may name it before the frame's commit.
  Prefs::Flush();
  return device;
}

std::vector<std::string> GrantedHere() { return Split(Prefs::GetString(kGrantedHereKey), ' ', EmptyParts::Drop); }

// A name that two installs still share, both of them named by an older version, makes two origins all the same.
std::string OriginOf(std::string_view user) {
  const std::string install = Install();
  const std::string device = install.empty() ? Device() : Device() + "/" + install;
  return "o" + ToHex(Sha256(device + "/" + std::string(user))).substr(0, kOriginChars);
}

// Apart from what is left to a mark, the orders between the two numbers that a save lacks.
void Subtract(std::map<std::string, std::int64_t, std::less<>>& granted, const Json& grants) {
  const auto found = granted.find(DumpJson(grants));
  if (found != granted.end() && --found->second <= 0) granted.erase(found);
}

void Write(const std::vector<std::string>& orders) {
  App::Game()->SetString(kKey, Join(orders, ","), App::Game()->prefs(), std::string("/prefs/") + kKey);
}

// Without the members that are the same for every grant, and those of the order itself.
Json Compact(const UnsettledGrant& grant) {
  static const Json defaults = ToJson(UnsettledGrant());
  Json json = ToJson(grant);
  for (const char* own : {"id", "order", "user"}) json.erase(own);
  for (auto it = json.begin(); it != json.end();) {
    it = *it == Member(defaults, it.key()) ? json.erase(it) : std::next(it);
  }
  if (const auto items = json.find("items"); items != json.end()) {
    for (Json& item : *items) item.erase("type");  // follows from the key
  }
  return json;
}

// The grants that the records picked made, each with its order and its user.
std::vector<UnsettledGrant> GrantsOf(const Records& records,
                                     const std::function<bool(const std::string&, const Record&)>& pick) {
  std::vector<UnsettledGrant> grants;
  for (const auto& [order, record] : records) {
    if (!pick(order, record)) continue;
    try {
      for (UnsettledGrant grant : FromJson<std::vector<UnsettledGrant>>(record.grants)) {
        grant.order = order;
        grant.user = record.user;
        grants.push_back(std::move(grant));
      }
    } catch (const DataError& error) {
      Log::Error("The contents of the order {} cannot be read: {}", order, error.what());
    }
  }
  return grants;
}

}  // namespace

std::vector<std::string> Names() { return NamesIn(Member(App::Game()->Savegame(), "prefs")); }

std::string Owner() {
  if (!services::Has<services::Backend>()) return {};
  // The device's own anonymous account too: linking a sign-in keeps its id, so what it paid stays that account's.
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  return user ? user->id : std::string();
}

void RecordContents(const UnsettledGrant& grant) {
  if (grant.order.empty() || std::ranges::count(Names(), grant.order) == 0) return;
  Records records = StoredRecords();
  Record& record = records[grant.order];
  if (!grant.user.empty()) record.user = grant.user;
  record.grants.push_back(Compact(grant));
  WriteRecords(std::move(records));
}

std::vector<UnsettledGrant> MissingFrom(const Json& kept, const Json& other, std::string_view user) {
  const std::vector<std::string> listed = NamesIn(kept);
  const Records held = RecordsIn(kept);
  const Marks kept_marks = MarksIn(kept);
  const Marks other_marks = MarksIn(other);
  const Records other_records = RecordsIn(other);
  // A save of an older version kept the contents of its last few orders only.
  const bool partial = !IsCurrentFormat(kept);
  const std::optional<std::int64_t> latest = Latest(held);
  std::set<std::string, std::less<>> kept_orders;
  for (const std::string& order : listed) kept_orders.insert(BaseOf(order));
  for (const auto& [order, record] : held) kept_orders.insert(BaseOf(order));
  const auto theirs = [&](const std::string& owner) { return user.empty() || owner.empty() || owner == user; };
  std::vector<UnsettledGrant> missing = GrantsOf(other_records, [&](const std::string& order, const Record& record) {
    if (!theirs(record.user) || kept_orders.contains(BaseOf(order))) return false;
    // A numbered order that either save's mark covers is weighed below, with the marks, unless the kept save's mark
    // names other orders under its numbers.
    if (const std::optional<Sequence> sequence = SequenceOf(order)) {
      return (sequence->number > UpTo(kept_marks, record.user, sequence->origin) ||
              NamesDiffer(kept_marks, other_marks, other_records, record.user, sequence->origin)) &&
             sequence->number > UpTo(other_marks, record.user, sequence->origin);
    }
    return !(partial && MayHaveLeft(listed, order)) && !OlderBy(latest, order, kMayHaveLeft);
  });
  // The orders that the other's mark covers beyond this one's: what they granted together, less what this save holds
  // of them, which its own mark and its records say.
  for (const auto& [owner, origins] : other_marks) {
    if (!theirs(owner)) continue;
    for (const auto& [origin, mark] : origins) {
      const std::int64_t from = UpTo(kept_marks, owner, origin);
      if (mark.up_to <= from) continue;
      // A save that lists or records every order under those numbers holds them all, as one that took another user's
      // save, whose records of this user's orders went, still lists them.
      std::set<std::int64_t> numbers;
      for (const std::string& order : listed) {
        const std::optional<Sequence> sequence = SequenceOf(order);
        if (sequence && sequence->origin == origin && sequence->number > from && sequence->number <= mark.up_to) {
          numbers.insert(sequence->number);
        }
      }
      for (const auto& [order, record] : held) {
        const std::optional<Sequence> sequence = SequenceOf(order);
        if (record.user == owner && sequence && sequence->origin == origin && sequence->number > from &&
            sequence->number <= mark.up_to) {
          numbers.insert(sequence->number);
        }
      }
      if (static_cast<std::int64_t>(numbers.size()) == mark.up_to - from &&
          !NamesDiffer(other_marks, kept_marks, held, owner, origin)) {
        continue;
      }
      std::map<std::string, std::int64_t, std::less<>> granted = mark.granted;
      if (from > 0) {
        for (const auto& [contents, count] : kept_marks.at(owner).at(origin).granted) {
          if (const auto found = granted.find(contents); found != granted.end()) found->second -= count;
        }
      }
      // The kept save's records under those numbers are of other orders, when the names say so.
      const bool others = NamesDiffer(other_marks, kept_marks, held, owner, origin);
      for (const auto& [order, record] : held) {
        const std::optional<Sequence> sequence = SequenceOf(order);
        if (!others && record.user == owner && sequence && sequence->origin == origin && sequence->number > from &&
            sequence->number <= mark.up_to) {
          Subtract(granted, record.grants);
        }
      }
      for (const auto& [contents, count] : granted) {
        const std::optional<Json> grants = TryParseJson(contents);
        if (!grants || !grants->is_array()) continue;
        try {
          for (std::int64_t i = 0; i < count; ++i) {
            for (UnsettledGrant grant : FromJson<std::vector<UnsettledGrant>>(*grants)) {
              grant.user = owner;
              missing.push_back(std::move(grant));
            }
          }
        } catch (const DataError& error) {
          Log::Error("The contents of the orders gone from {} cannot be read: {}", origin, error.what());
        }
      }
    }
  }
  return missing;
}

void TakeMarks(const Json& other, std::string_view user) {
  Marks marks = StoredMarks();
  Records records = StoredRecords();
  const Records theirs = RecordsIn(other);
  const Marks their_marks = MarksIn(other);
  bool changed = false;
  for (const auto& [owner, origins] : their_marks) {
    if (!user.empty() && owner != user) continue;
    for (const auto& [origin, mark] : origins) {
      if (mark.up_to <= UpTo(marks, owner, origin)) continue;
      // Under a mark of other orders, this save's records stay, with their names.
      if (NamesDiffer(their_marks, marks, records, owner, origin)) continue;
      marks[owner][origin] = mark;
      changed = true;
    }
  }
  // An order that the other save's store may report again stays open here too.
  std::set<std::string, std::less<>> open;
  for (const auto& [order, record] : theirs) {
    if (record.open) open.insert(BaseOf(order));
  }
  bool opened = false;
  for (auto& [order, record] : records) {
    if (!record.open && open.contains(BaseOf(order))) opened = record.open = true;
  }
  bool forgot = false;
  if (changed) {
    for (const auto& [owner, origins] : marks) forgot = ForgetCovered(records, marks, owner) || forgot;
    WriteMarks(marks);
  }
  if (forgot || opened) WriteRecords(std::move(records));
}

std::string ThisDevice() { return Device(); }

bool WrittenByOlderVersion(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  return text && text->is_object() && !text->empty() && !text->contains(kNumbered);
}

bool SameOrder(std::string_view a, std::string_view b) { return a == b || BaseOf(a) == BaseOf(b); }

std::string Numbered(std::string_view order) {
  const std::string user = Owner();
  const std::size_t at = order.rfind('@');
  if (user.empty() || at == std::string_view::npos || SequenceOf(order)) return std::string(order);
  const std::string origin = OriginOf(user);
  std::int64_t last = UpTo(StoredMarks(), origin);
  const auto count = [&](std::string_view name) {
    if (const std::optional<Sequence> sequence = SequenceOf(name); sequence && sequence->origin == origin) {
      last = std::max(last, sequence->number);
    }
  };
  for (const std::string& name : Names()) count(name);
  for (const auto& [name, record] : StoredRecords()) count(name);
  for (const std::string& name : HeldOrders::Names()) count(name);
  // The saved game may have let the origin's orders go, as one kept over another user's does: the device remembers
  // the last number too, in the commit that holds the order.
  const std::string key = std::string(kLastNumberKey) + origin;
  last = std::max<std::int64_t>(last, ParseInt64(Prefs::GetString(key)).value_or(0));
  Prefs::SetString(key, std::to_string(last + 1));
  Prefs::Save();
  return fmt::format("{}~{}.{}{}", order.substr(0, at), origin, last + 1, order.substr(at));
}

void GiveBack(std::string_view order) {
  const std::optional<Sequence> sequence = SequenceOf(order);
  if (!sequence || StoredRecords().contains(order)) return;
  std::vector<std::string> orders = Names();
  if (std::ranges::count(orders, order) > 0) {
    std::ranges::replace(orders, std::string(order), BaseOf(order));
    Write(orders);
  }
  const std::string key = std::string(kLastNumberKey) + sequence->origin;
  if (ParseInt64(Prefs::GetString(key)) == sequence->number) {
    Prefs::SetString(key, std::to_string(sequence->number - 1));
    Prefs::Save();
  }
}

Json Taken(const Json& prefs, std::string_view user) {
  Json taken = Json::object();
  for (const auto& [origin, up_to] : TakenIn(RecordsIn(prefs), MarksIn(prefs), user)) taken[origin] = up_to;
  if (taken.empty()) taken[kNoOrigin] = 0;
  return taken;
}

Json Listed(Json devices, const std::string& device, Json taken) {
  if (!devices.is_object()) devices = Json::object();
  for (auto it = devices.begin(); it != devices.end();) {
    if (!it->is_object()) {
      it = devices.erase(it);
      continue;
    }
    if (it.key() == kOlderVersion) {
      ++it;
      continue;
    }
    const std::int64_t behind = AsInteger(Member(*it, kBehind)).value_or(0) + 1;
    if (behind > kMostUploadsBehind) {
      it = devices.erase(it);
      continue;
    }
    (*it)[kBehind] = behind;
    ++it;
  }
  devices[device] = std::move(taken);
  return devices;
}

Json Dropped(Json prefs, std::string_view user, const Json& devices) {
  if (!prefs.is_object() || !devices.is_object() || devices.empty()) return prefs;
  Records records = RecordsIn(prefs);
  Marks marks = MarksIn(prefs);
  bool changed = false;
  for (const auto& [origin, held] : TakenIn(records, marks, user)) {
    std::int64_t gone = held;
    for (const auto& [device, entry] : devices.items())
      gone = std::min(gone, AsInteger(Member(entry, origin)).value_or(0));
    Mark& mark = marks[std::string(user)][origin];
    // A mark covers no order that the store may report again: it stops before the first.
    for (const auto& [order, record] : records) {
      const std::optional<Sequence> sequence = SequenceOf(order);
      if (record.open && record.user == user && sequence && sequence->origin == origin &&
          sequence->number > mark.up_to) {
        gone = std::min(gone, sequence->number - 1);
      }
    }
    if (gone <= mark.up_to) continue;
    for (auto it = records.begin(); it != records.end();) {
      const std::optional<Sequence> sequence = SequenceOf(it->first);
      if (it->second.user == user && sequence && sequence->origin == origin && sequence->number > mark.up_to &&
          sequence->number <= gone) {
        ++mark.granted[DumpJson(it->second.grants)];
        if (mark.names) *mark.names ^= NameDigest(it->first);
        it = records.erase(it);
      } else {
        ++it;
      }
    }
    mark.up_to = gone;
    changed = true;
  }
  changed = ForgetCovered(records, marks, user) || changed;
  if (!changed) return prefs;
  prefs[kContentsKey] = TextOf(std::move(records));
  prefs[kGoneKey] = TextOf(marks);
  return prefs;
}

std::vector<UnsettledGrant> OthersIn(const Json& prefs, std::string_view user) {
  return GrantsOf(RecordsIn(prefs), [&](const std::string&, const Record& record) {
    return !record.user.empty() && record.user != user;
  });
}

void HoldOthers(const Json& left, std::string_view user) { HeldOrders::Hold(OthersIn(left, user)); }

void KeepOnlyFor(std::string_view user) {
  HoldOthers(Member(App::Game()->Savegame(), "prefs"), user);
  Records records = StoredRecords();
  if (std::erase_if(records,
                    [&](const auto& entry) { return !entry.second.user.empty() && entry.second.user != user; }) > 0) {
    WriteRecords(std::move(records));
  }
  Marks marks = StoredMarks();
  if (std::erase_if(marks, [&](const auto& entry) { return entry.first != user; }) > 0) WriteMarks(marks);
}

// An origin is its device's and its first user's still: the numbers of two users never meet under one.
Json Adopted(Json prefs, std::string_view from, std::string_view to) {
  if (!prefs.is_object()) return prefs;
  Records records = RecordsIn(prefs);
  if (Reown(records, from, to)) prefs[kContentsKey] = TextOf(std::move(records));
  Marks marks = MarksIn(prefs);
  if (const auto left = marks.find(from); !from.empty() && left != marks.end()) {
    std::map<std::string, Mark, std::less<>> origins = std::move(left->second);
    marks.erase(left);
    marks[std::string(to)].merge(origins);
    prefs[kGoneKey] = TextOf(marks);
  }
  return prefs;
}

void Adopt(std::string_view from, std::string_view to) {
  const Json& prefs = Member(App::Game()->Savegame(), "prefs");
  const Json adopted = Adopted(prefs, from, to);
  if (adopted == prefs) return;
  for (const char* key : {kContentsKey, kGoneKey}) {
    App::Game()->SetString(key, AsText(Member(adopted, key)).value_or(""), App::Game()->prefs(),
                           std::string("/prefs/") + key);
  }
}

bool Lists(std::string_view order) {
  if (std::ranges::any_of(Names(), [&](const std::string& listed) { return SameOrder(listed, order); })) return true;
  const Records records = StoredRecords();
  if (records.contains(order) ||
      std::ranges::any_of(records, [&](const auto& entry) { return SameOrder(entry.first, order); })) {
    return true;
  }
  const std::optional<Sequence> sequence = SequenceOf(order);
  return sequence && sequence->number <= UpTo(StoredMarks(), sequence->origin);
}

// An order that waits here for another account is that account's, whose save is to grant it.
bool Has(const services::Purchase& purchase) {
  const std::string order = NameOf(purchase);
  return !purchase.transaction_id.empty() &&
         (Lists(order) || HeldOrders::Holds(order) || std::ranges::count(GrantedHere(), order) > 0);
}

bool Kept(const services::Purchase& purchase) {
  if (!App::Game()->Dirty()) return true;
  const std::string base = NameOf(purchase);
  return std::ranges::any_of(
      Names(), [&](const std::string& order) { return SameOrder(order, base) && EarlyGrants::Keeps(order); });
}

void Remember(const std::string& order) {
  std::vector<std::string> orders = Names();
  if (std::ranges::count(orders, order) > 0) return;
  orders.push_back(order);
  const auto same_kind = [&](const std::string& listed) { return IsClaim(listed) == IsClaim(order); };
  if (static_cast<std::size_t>(std::ranges::count_if(orders, same_kind)) > kRemembered) {
    orders.erase(std::ranges::find_if(orders, same_kind));
  }
  Write(orders);
}

bool Grant(const services::Purchase& purchase) {
  const std::vector<std::string> earlier = Names();
  const std::string order = Numbered(NameOf(purchase));
  Remember(order);
  // Before the contents, which the grant saves with the order's record.
  UnsettledGrants::BeginOrder(order);
  UnsettledGrants::Note({.order = order});
  bool granted = false;
  try {
    granted = App::OnBuyIAP(purchase.product.id, purchase.product.currency);
  } catch (...) {
    UnsettledGrants::EndOrder();
    throw;
  }
  UnsettledGrants::EndOrder();
  if (granted) {
    // Until the store has finished it, which it tells once the grant's commit has let it (`CloseFinished`).
    Records records = StoredRecords();
    if (const auto record = records.find(order); record != records.end() && !IsClaim(order)) {
      record->second.open = true;
      WriteRecords(std::move(records));
    }
    // In the commit that holds the grant.
    std::vector<std::string> here = GrantedHere();
    here.push_back(NameOf(purchase));
    if (here.size() > kRemembered) here.erase(here.begin());
    Prefs::SetString(kGrantedHereKey, Join(here, " "));
    Prefs::Save();
    return true;
  }
  Write(earlier);
  Records records = StoredRecords();
  if (records.erase(order) > 0) WriteRecords(std::move(records));
  UnsettledGrants::Withdraw(order);
  GiveBack(order);
  return false;
}

bool CloseFinished() {
  if (!services::Has<services::Store>()) return false;
  const services::Store& store = services::Get<services::Store>();
  Records records = StoredRecords();
  bool closed = false;
  for (auto& [order, record] : records) {
    if (!record.open) continue;
    const std::string base = BaseOf(order);
    if (store.Finished(std::string_view(base).substr(0, base.rfind('@')))) {
      record.open = false;
      closed = true;
    }
  }
  if (closed) WriteRecords(std::move(records));
  return closed;
}

void RecordPurchaseFacts(std::string_view product_id, std::string_view currency, std::string_view usd) {
  Game& game = *App::Game();
  game.SetPayer(true);
  game.SetLastPurchasedProductId(IAP::GetFormattedProductID(product_id));
  game.SetTimeLastPurchase(std::to_string(NetworkTime::NowTS()));
  game.SetIAPPurchaseCount(game.IAPPurchaseCount() + 1);
  game.SetIAPCurrency(currency);
  if (const std::optional<double> dollars = ParseDouble(usd)) {
    game.SetIAPTotalPurchaseValue(game.IAPTotalPurchaseValue() + static_cast<float>(*dollars));
    game.SetLastPurchaseValueInUsd(static_cast<float>(*dollars));
  }
}

}  // namespace tidemates::GrantedOrders

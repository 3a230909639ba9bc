// Damages what the game reads: a file, a remote parameter or a node of the cloud's tree.

#include <random>

#include "app/outside_world.h"
#include "core/app/app.h"
#include "core/state/encrypter.h"
#include "driver/driver.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "server/backend.h"
#include "server/sqlite.h"
#include "services/backend/backend.h"

namespace tidemates::driver {
namespace {

constexpr std::size_t kHugeBytes = 16 << 20;
// Of `wide`: objects of as many keys as a node may hold, each written apart, so that each write is within the limits.
constexpr int kWideObjects = 45;
constexpr int kWideKeys = 1'999;
// Of `deep`: far past what a write takes, as only a damaged or hand-edited database holds it.
constexpr std::size_t kDeepLevels = 100'000;

// Keeps the shape of a tree, and gives about one value in eight something that its reader does not expect.
void Scramble(Json& node, std::mt19937_64& chance) {
  static const Json kSurprises = ParseJson(R"([null, true, 0, -1, 2147483647, -2147483648, 9223372036854775807, 1e300,
      0.5, "", "x", "0", "-1", "2147483647", "-2147483648", "9223372036854775807", "-9223372036854775808", "NaN",
      "{0}{9}<size=1e9>", "../..", [], {}, [null], [[]], {"a": {}}])");
  for (Json& child : node) {
    if (chance() % (child.is_structured() ? 24 : 8) == 0) {
      child = kSurprises[chance() % kSurprises.size()];
    } else if (child.is_structured()) {
      Scramble(child, chance);
    }
  }
}

// Each condition of a record becomes one of 50,000 tests, each its own, as long as a remote parameter may carry.
void Lengthen(Json& node) {
  constexpr int kTests = 50'000;
  for (auto& [key, child] : node.items()) {
    if (child.is_structured()) {
      Lengthen(child);
    } else if (ToLower(key) == "condition" && child.is_string()) {
      std::string condition = "{gems>=0}";
      for (int test = 1; test < kTests; ++test) condition += fmt::format(" or {{gems>={}}}", test);
      child = condition;
    }
  }
}

// The first `content` list of a record, as the first of a store's packs holds, becomes `items` items of one gem each;
// false when the record has none.
bool Heap(Json& node, std::size_t items) {
  for (auto& [key, child] : node.items()) {
    if (key == "content" && child.is_array()) {
      child = Json::array();
      for (std::size_t item = 0; item < items; ++item) child.push_back(Json{{"key", "gems"}, {"quantity", 1}});
      return true;
    }
    if (child.is_structured() && Heap(child, items)) return true;
  }
  return false;
}

// Each text of a record, in every language that a `text` object holds, repeats its words to `bytes` bytes.
void Pad(Json& node, std::size_t bytes) {
  for (auto& [key, child] : node.items()) {
    if (key == "text" && child.is_object()) {
      for (Json& words : child) {
        if (!words.is_string() || words.get<std::string>().empty()) continue;
        const std::string once = words.get<std::string>() + ' ';
        std::string text;
        text.reserve(bytes);
        while (text.size() < bytes) text += once.substr(0, bytes - text.size());
        words = text;
      }
    } else if (child.is_structured()) {
      Pad(child, bytes);
    }
  }
}

std::string Spoiled(const std::string& text, std::string_view how, std::uint64_t seed) {
  if (how == "empty") return {};
  if (how == "cut") return text.substr(0, text.size() / 2);
  if (how == "mistyped") return text.starts_with('[') ? R"({"a": 1})" : "[1, 2]";
  if (how == "huge") return fmt::format(R"({{"a": "{}"}})", std::string(kHugeBytes, 'a'));
  if (how == "long") {
    std::optional<Json> record = TryParseJson(text);
    if (!record) return text;
    Lengthen(*record);
    return DumpJson(*record);
  }
  if (how != "scrambled") throw ScriptError("Expected empty, cut, mistyped, huge, long or scrambled");

  std::optional<Json> tree = TryParseJson(text);
  if (!tree || !tree->is_structured()) return text;
  std::mt19937_64 chance(seed + text.size());
  Scramble(*tree, chance);
  return DumpJson(*tree);
}

void SpoilFile(std::string_view name, std::string_view how, std::uint64_t seed) {
  const Path file = Platform::Current().Folders().root / name;
  const std::optional<std::string> stored = ReadFile(file);
  if (!stored) throw ScriptError("Cannot read " + file.string());
  // A wrong type or value matters inside the encryption, and a wrong length outside.
  const bool inside = how == "mistyped" || how == "scrambled";
  const auto plain = inside ? Encrypter::TryDecrypt(*stored, Constants::PASS_PHRASE()) : std::nullopt;
  std::string content = Spoiled(plain.value_or(*stored), how, seed);
  if (plain) content = Encrypter::EncryptRijndael(content, Constants::PASS_PHRASE());
  if (!WriteFile(file, content)) throw ScriptError("Cannot write " + file.string());
}

// The path of a remote record, with $uid for the signed-in player.
std::string Named(std::string_view path) {
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  return ReplaceAll(path, "$uid", user ? user->id : "");
}

void SpoilRemote(std::string kind, std::string_view path, std::string_view how, std::uint64_t seed) {
  server::Backend& backend = services::Get<EmbeddedBackend>().Open();
  const std::string name = Named(path);
  std::string content = Spoiled(backend.Admin(std::vector<std::string>{kind, "get", name}), how, seed);
  // The tree holds only JSON, so there a damaged record is a text.
  if (kind == "tree" && !TryParseJson(content)) content = DumpJson(Json(content));
  backend.Admin(std::vector<std::string>{kind, "set", name, content});
}

// A node that each write let through and that is too large as a whole, or a value that no write would take, stored
// in the database itself.
void SpoilTree(std::string_view path, std::string_view how) {
  server::Backend& backend = services::Get<EmbeddedBackend>().Open();
  const std::string name = Named(path);
  if (how == "wide") {
    Json object = Json::object();
    for (int key = 0; key < kWideKeys; ++key) object[fmt::format("k{}", key)] = key;
    for (int at = 0; at < kWideObjects; ++at) {
      backend.Admin(std::vector<std::string>{"tree", "set", fmt::format("{}/o{}", name, at), object.dump()});
    }
    return;
  }
  std::string row = "/";
  for (const std::string& key : Split(name, '/', EmptyParts::Drop)) row += key + '/';
  server::Sqlite db(Platform::Current().Folders().Backend() / "backend.sqlite");
  db.Run("INSERT OR REPLACE INTO leaves VALUES (?, ?)",
         {row, std::string(kDeepLevels, '[') + std::string(kDeepLevels, ']')});
}

// A record made larger than the game may take: as many items or bytes as the last word says.
void SpoilLarger(std::string_view kind, std::string_view arguments, std::string_view how) {
  const std::string_view path = TakeWord(arguments);
  const double count = ParseNumber(Trim(arguments));
  if (path.empty() || count < 0) throw ScriptError("Expected: spoil heaped parameter NAME N | wordy tree PATH N");
  server::Backend& backend = services::Get<EmbeddedBackend>().Open();
  const std::string name = Named(path);
  const std::string kept = backend.Admin(std::vector<std::string>{std::string(kind), "get", name});
  std::optional<Json> record = TryParseJson(kept);
  if (!record || !record->is_object()) throw ScriptError("No record at " + name);
  if (how == "heaped") {
    if (!Heap(*record, static_cast<std::size_t>(count))) throw ScriptError("No content list in " + name);
  } else {
    Pad(*record, static_cast<std::size_t>(count));
  }
  backend.Admin(std::vector<std::string>{std::string(kind), "set", name, DumpJson(*record)});
}

void Spoil(Driver& driver, std::string_view arguments) {
  const std::string_view how = TakeWord(arguments);
  const std::string_view kind = TakeWord(arguments);
  if (kind == "file") return SpoilFile(arguments, how, driver.Seed());
  if (kind == "tree" && (how == "wide" || how == "deep")) return SpoilTree(arguments, how);
  if ((kind == "parameter" && how == "heaped") || (kind == "tree" && how == "wordy")) {
    return SpoilLarger(kind, arguments, how);
  }
  if (kind != "parameter" && kind != "tree") throw ScriptError("Expected file, parameter or tree");
  SpoilRemote(std::string(kind), arguments, how, driver.Seed());
}

const Command kSpoil("spoil",
                     "empty|cut|mistyped|huge|long|scrambled file|parameter|tree NAME | wide|deep tree NAME | heaped "
                     "parameter NAME N | wordy tree NAME N",
                     "damages a file (from the data folder) or a remote record; follow it with restart kill; a long "
                     "record's conditions hold 50,000 tests each, a tree node made wide 45 objects of 1,999 keys, one "
                     "made deep a value nested 100,000 levels in the database itself; a heaped record's first content "
                     "list holds N items of one gem each, a wordy node's texts N bytes in each language",
                     &Spoil);

}  // namespace
}  // namespace tidemates::driver

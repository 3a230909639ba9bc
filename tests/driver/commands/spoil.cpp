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

void SpoilRemote(std::string kind, std::string_view path, std::string_view how, std::uint64_t seed) {
  server::Backend& backend = services::Get<EmbeddedBackend>().Open();
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  const std::string name = ReplaceAll(path, "$uid", user ? user->id : "");
  std::string content = Spoiled(backend.Admin(std::vector<std::string>{kind, "get", name}), how, seed);
  // The tree holds only JSON, so there a damaged record is a text.
  if (kind == "tree" && !TryParseJson(content)) content = DumpJson(Json(content));
  backend.Admin(std::vector<std::string>{kind, "set", name, content});
}

// A node that each write let through and that is too large as a whole, or a value that no write would take, stored
// in the database itself.
void SpoilTree(std::string_view path, std::string_view how) {
  server::Backend& backend = services::Get<EmbeddedBackend>().Open();
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  const std::string name = ReplaceAll(path, "$uid", user ? user->id : "");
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

void Spoil(Driver& driver, std::string_view arguments) {
  const std::string_view how = TakeWord(arguments);
  const std::string_view kind = TakeWord(arguments);
  if (kind == "file") return SpoilFile(arguments, how, driver.Seed());
  if (kind == "tree" && (how == "wide" || how == "deep")) return SpoilTree(arguments, how);
  if (kind != "parameter" && kind != "tree") throw ScriptError("Expected file, parameter or tree");
  SpoilRemote(std::string(kind), arguments, how, driver.Seed());
}

const Command kSpoil("spoil", "empty|cut|mistyped|huge|long|scrambled file|parameter|tree NAME | wide|deep tree NAME",
                     "damages a file (from the data folder) or a remote record; follow it with restart kill; a long "
                     "record's conditions hold 50,000 tests each, a tree node made wide 45 objects of 1,999 keys, one "
                     "made deep a value nested 100,000 levels in the database itself",
                     &Spoil);

}  // namespace
}  // namespace tidemates::driver

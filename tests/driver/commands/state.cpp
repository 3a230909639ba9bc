// Commands for the player's state tree.

#include <map>

#include "core/app/app.h"
#include "core/state/encrypter.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "driver/driver.h"
#include "driver/steady.h"
#include "economy/items/game_item.h"
#include "economy/store/iap.h"
#include "economy/store/shop_config.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "services/backend/backend.h"
#include "services/push/push.h"
#include "services/stand_in/stand_in.h"
#include "story/variables/narrative_vars.h"

namespace tidemates::driver {
namespace {

Ref<Game> Store() {
  if (!App::Game()) throw ScriptError("The game has not started");
  return App::Game();
}

SaveNode NodeAt(std::string_view path) { return {Split(path, '/', EmptyParts::Drop)}; }

std::string ValueAt(std::string_view path) {
  const Json& value = Store()->Peek(NodeAt(path));
  return value.is_string() ? value.get<std::string>() : DumpJson(value);
}

void State(Driver& driver, std::string_view arguments) {
  const std::string_view path = TakeWord(arguments);
  if (arguments.empty()) return fmt::print("{} = {}\n", path, ValueAt(path));

  const std::string_view expected = arguments == "\"\"" ? "" : arguments;
  if (!driver.Game().WaitUntil([&] { return ValueAt(path) == expected; }, 2s)) {
    throw ScriptError(fmt::format("{} is {}", path, ValueAt(path)));
  }
}

void SetState(Driver&, std::string_view arguments) {
  SaveNode node = NodeAt(TakeWord(arguments));
  if (node.names.empty()) throw ScriptError("The path names no key");
  const std::string key = node.names.back();
  node.names.pop_back();
  Store()->SetString(key, arguments, node, node.UploadPath(key));
  Store()->RefreshGems();
}

// What a player would miss if a kill or a lost request took it: the balances, each book's progress, wardrobe and
// choices, the quests, and the story variables of the finished episodes.
std::string Holdings(const Json& tree, const Json& vars) {
  const Json& status = Member(tree, "status");
  Json holdings{{"library", Member(tree, "library")},
                {"quests", Member(tree, "questprogress")},
                {"vars", Member(vars, "seasons")}};
  for (const ItemKind& kind : kItemKinds) {
    if (kind.grant == ItemGrant::balance) holdings[std::string(kind.balance)] = Member(status, kind.balance);
  }
  // The order of the keys is the order of their writing, which a reload need not keep.
  return nlohmann::json::parse(holdings.dump()).dump();
}

// As the next launch would find it in the data folder.
Json ReadPlayerFile(const Path& data, std::string_view name) {
  // A kill may have come as the file was being written in place: the launch takes its content from the record.
  std::string text = FileCommit::ReadAsFound(data, data / "files" / "Data" / name).value_or("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return TryParseJson(Encrypter::TryDecrypt(text, Constants::PASS_PHRASE()).value_or(text)).value_or(Json());
}

// The story variables are written apart from the save, so they come from their file, as the frame's commit holds it.
std::string HoldingsNow() {
  const Path vars = Platform::Current().Folders().root / "files" / "Data" / NarrativeVars::VARS_ENCRYPTED_FILE;
  std::string text = FileCommit::Read(vars).value_or("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return Holdings(Store()->Savegame(),
                  TryParseJson(Encrypter::TryDecrypt(text, Constants::PASS_PHRASE()).value_or(text)).value_or(Json()));
}

std::string HoldingsIn(const Path& data) {
  return Holdings(ReadPlayerFile(data, Game::SAVEGAME_ENCRYPTED_FILE),
                  ReadPlayerFile(data, NarrativeVars::VARS_ENCRYPTED_FILE));
}

// The game logs each save just before it hands it to the frame's commit, so what is printed then is what the file is
// about to hold. "Saves written" follows, at a later line of the log, once no save is held any more: the last save
// printed before it is on the disk.
void PrintHoldings(Driver&, std::string_view arguments) {
  if (arguments == "saves") {
    static const bool watching = [] {
      Log::AddListener([](LogLevel, std::string_view message) {
        static bool held = false;
        if (!App::Game()) return;
        if (held && PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE)) {
          held = false;
          fmt::print("Saves written\n");
        }
        if (!message.starts_with("Save game: ")) return;
        fmt::print("Saved holdings: {}\n", HoldingsNow());
        held = true;
        std::fflush(stdout);
      });
      return true;
    }();
    static_cast<void>(watching);
  } else {
    fmt::print("Holdings: {}\n", arguments.empty() ? HoldingsNow() : HoldingsIn(Path(arguments)));
  }
}

// Preferences hold numbers and texts; a missing one reads as null.
void Pref(Driver& driver, std::string_view arguments) {
  const std::string key(TakeWord(arguments));
  const auto value = [&] {
    if (!Prefs::HasKey(key)) return std::string("null");
    // Only a whole number gives the same for two fallbacks.
    const int number = Prefs::GetInt(key, 0);
    return number == Prefs::GetInt(key, 1) ? std::to_string(number) : Prefs::GetString(key);
  };
  if (arguments.empty()) return fmt::print("{} = {}\n", key, value());
  if (!driver.Game().WaitUntil([&] { return value() == arguments; }, 2s)) {
    throw ScriptError(fmt::format("{} is {}", key, value()));
  }
}

// The store's unfinished orders, by product id without the game's prefix.
std::vector<std::string> UnfinishedOrders(const Path& root) {
  const Json state = TryParseJson(ReadFile(root / "services" / "store.json").value_or("")).value_or(Json());
  std::vector<std::string> products;
  if (const Json& orders = Member(state, "orders"); orders.is_object()) {
    for (const auto& [product, order] : orders.items()) products.push_back(IAP::RemovePrefix(product));
  }
  return products;
}

// An entry of the pending purchases is written before the store is asked, so that an order finished at a later
// launch grants what the player saw. One that no unfinished order of the store names is never granted: it is left out,
// so that a kill between the entry and the store's order reads as the state before the purchase.
nlohmann::json AskedOfTheStore(const nlohmann::json& pending, const std::vector<std::string>& orders) {
  nlohmann::json asked = nlohmann::json::array();
  for (const nlohmann::json& entry : pending) {
    const auto named = [&](const char* key) {
      const auto id = entry.is_object() ? entry.find(key) : entry.end();
      return id != entry.end() && id->is_string() && !id->get<std::string>().empty() &&
             std::ranges::find(orders, id->get<std::string>()) != orders.end();
    };
    if (named("uid") || named("newpriceid")) asked.push_back(entry);
  }
  return asked;
}

// The files of the data folder that hold the player's state, by their names under it. What can be downloaded again
// and what the tests keep are left out; so are the backend's client and the stand-ins, except the store's, whose
// unfinished orders the next launch finishes.
std::vector<Path> PlayerFiles(const Path& root) {
  std::vector<Path> files = {"prefs.json", Path("services") / "store.json"};
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(root / "files", error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory(error) && name == "ParcelInfo") entry.disable_recursion_pending();
    // Files half written, which no launch reads, are left out too.
    // The live event's copy of the backend's record is fetched again at every launch.
    const bool fetched = name == "campaigns.json" || name == "remote_data.txt";
    if (entry->is_regular_file(error) && !name.starts_with("ASSETS_") && !fetched && !name.ends_with(".tmp") &&
        !name.ends_with(FileCommit::kNewMark)) {
      files.push_back(entry->path().lexically_relative(root));
    }
  }
  std::ranges::sort(files);
  return files;
}

// What the stand-ins were told of the player's grants and purchases, and the push service's tags, counted by what
// each report tells of: each reaches its service once, from the commit that holds what it reports, so the counts are
// the same in any two runs that leave the player the same. Events of the analytics service and of attribution count
// by the value that says what they are about.
constexpr std::pair<std::string_view, std::string_view> kReports[] = {
    {"analytics.event purchase_completed", "product"},
    {"analytics.event transactionIAP", "id"},
    {"analytics.event purchase", "item_id"},
    {"analytics.event earn_virtual_currency", "source_id"},
    {"analytics.event comp_email_registered", "opt_in_marketing"}};

// The push tags that tell of the player's holdings and purchases. Those of the moment, of the device or of what the
// player looked at last differ between two runs that leave the player alike.
bool HoldingsTag(std::string_view key) {
  static constexpr std::string_view kTags[] = {"gems",
                                               "tickets",
                                               "payer",
                                               "last_purchased_productId",
                                               "last_purchase_value_USD",
                                               "total_spent_USD",
                                               "total_purchase_count"};
  return std::ranges::find(kTags, key) != std::end(kTags) || key.starts_with("productID_");
}

// A tag that a purchase alone sets, whose report is counted.
bool PurchaseTag(std::string_view key) { return HoldingsTag(key) && key != "gems" && key != "tickets"; }

void PrintReports() {
  std::map<std::string, int> counts;
  for (const Json& entry : services::Get<services::StandInDesk>().journal.Read()) {
    const std::string event = AsText(Member(entry, "event")).value_or("");
    const std::string name = AsText(Member(entry, "name")).value_or("");
    const Json& parameters = Member(entry, "parameters");
    for (const auto& [report, about] : kReports) {
      if (report == event || report == event + " " + name) {
        ++counts[fmt::format("{} {}", report,
                             DumpJson(parameters.contains(about) ? Member(parameters, about) : Member(entry, about)))];
      }
    }
    // Each push report of a purchase, by the tags that it sets. The holdings' tags are told again whenever they
    // change, also by what a later launch takes up, so their last values count.
    if (event == "push.add_tags") {
      std::vector<std::string> keys;
      for (const auto& [key, value] : Member(entry, "tags").items()) {
        if (PurchaseTag(key)) keys.push_back(fmt::format("{}={}", key, AsText(value).value_or("")));
      }
      if (!keys.empty()) ++counts[fmt::format("push tags {}", Join(keys, " "))];
    }
  }
  for (const auto& [report, count] : counts) fmt::print("Snapshot: reported {} {}\n", report, count);
  for (const auto& [key, value] : services::Get<services::Push>().GetTags()) {
    if (HoldingsTag(key)) fmt::print("Snapshot: push tag {} {}\n", key, value);
  }
}

// All that the player's files hold, but their times, one line for each file or each key of a file's object: two runs
// that end with the same lines leave the player the same. An empty list or object reads as a missing one. "held" tells
// that changes still wait to be written.
void PrintSnapshot(Driver&, std::string_view) {
  const Path root = Platform::Current().Folders().root;
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  const std::string uid = user ? user->id : "";
  const std::vector<std::string> orders = UnfinishedOrders(root);
  for (const Path& name : PlayerFiles(root)) {
    const std::optional<std::string> text = ReadFile(root / name);
    if (!text) continue;
    std::string content = text->starts_with("\xEF\xBB\xBF") ? text->substr(3) : *text;
    content = Encrypter::TryDecrypt(content, Constants::PASS_PHRASE()).value_or(content);
    nlohmann::json json = Steady(nlohmann::json::parse(content, nullptr, false), uid);
    if (name.filename() == ShopConfig::PENDING_ENCRYPTED_FILE && json.is_object() &&
        json.contains("pendingPurchases")) {
      json["pendingPurchases"] = AskedOfTheStore(json["pendingPurchases"], orders);
    }
    if (json.is_discarded()) {
      fmt::print("Snapshot: {} is not JSON: {} bytes, hash {:x}\n", name.string(), content.size(),
                 std::hash<std::string>()(content));
    } else if (!json.is_object()) {
      if (!json.empty()) fmt::print("Snapshot: {} {}\n", name.string(), json.dump());
    } else {
      for (const auto& [key, value] : json.items()) {
        if (!value.empty()) fmt::print("Snapshot: {} {} {}\n", name.string(), key, value.dump());
      }
    }
  }
  PrintReports();
  if (FileCommit::Holding()) fmt::print("Snapshot: held\n");
}

// As a tester puts a file beside the saves, such as the story's debug progress.
void PutFile(Driver&, std::string_view arguments) {
  const std::string name(TakeWord(arguments));
  if (!App::SaveText(name, {"Data"}, arguments)) throw ScriptError("Cannot write " + name);
}

const Command kState("state", "PATH [VALUE]",
                     "prints or expects a value of the saved game, such as /status/gems; null is a missing one",
                     &State);
const Command kPref("pref", "KEY [VALUE]", "prints or expects a preference; null is a missing one", &Pref);
const Command kSetState("set-state", "PATH VALUE", "writes a value of the saved game, without saving", &SetState);
const Command kHoldings("holdings", "[saves|FOLDER]",
                        "prints what a player would miss if it were lost, in one line: now, at each save from now on, "
                        "or in a data folder's files",
                        &PrintHoldings);
const Command kSnapshot("snapshot", "",
                        "prints all that the player's files hold, but their times, a line for each file or key, the "
                        "reports that told the stand-ins of a purchase or a grant, and the push service's tags",
                        &PrintSnapshot);
const Command kPutFile("put-file", "NAME TEXT", "writes a text file into the game's folder Data, as a tester does",
                       &PutFile);
const Command kSave("save", "", "saves the game, as it does after a change",
                    [](Driver&, std::string_view) { Store()->Save(); });

}  // namespace
}  // namespace tidemates::driver

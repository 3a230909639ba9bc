/*
 * Loads the texts of one locale and answers lookups by key. `LoadCSV` tries the downloaded bundles
 * before the built-in files and merges its rows into the table, whereas `LoadJSON` reads built-in
 * files and swaps the whole table. Both share `ReadLocalTable`, which may change `locale_` to the
 * fallback.
 */
#include "core/language/language.h"

#include "core/app/app.h"
#include "engine/base/csv.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr char kFallbackLocale[] = "en";

// An empty file counts as missing, so it leads to the fallback instead of a table without texts.
std::optional<std::string> ReadTable(std::string_view locale) {
  std::optional<std::string> text = App::LoadTextBundled(locale, {"Data", "Languages"});
  return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(Language);

Ref<Language> Language::CreateSingleton() {
  const Ref<SceneObject> object = SceneObject::Create("Language");
  KeepAcrossScenes(object);
  return object->AddComponent<Language>();
}

std::optional<std::string> Language::ReadLocalTable() {
  if (auto text = ReadTable(locale_)) return text;
  Log::Warning("NOT FOUND LANGUAGE FILE: {}\nUSING DEFAULT 'en'", locale_);
  std::optional<std::string> text = ReadTable(kFallbackLocale);
  // Keeps the language code true to what was read: asked for "fr" with no such file,
  // `getLanguageCode` gives "en". If the fallback is missing too, the requested name stays.
  if (text) locale_ = kFallbackLocale;
  return text;
}

bool Language::LoadCSV(std::string_view file_csv) try {
  locale_ = file_csv;
  std::optional<std::string> text = ResourcesEx::LoadText("Data/Languages/" + locale_);
  if (text && !text->empty()) {
    Log::Info("Loaded Text from AssetsBundles [<b>{}</b>]", locale_);
  } else {
    if (Constants::VERBOSE()) Log::Info("Loaded Build-In Text resource:{}", locale_);
    text = ReadLocalTable();
    if (!text) return false;
  }

  const CsvTable table = CsvTable::Parse(*text);
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    const std::string key(table.Field(row, "KEY"));
    const std::string_view value = table.Field(row, "VALUE");
    if (!key.empty()) keys_[key] = value;
  }
  return true;
} catch (const std::runtime_error& error) {
  Log::Error("The language table {} is faulty: {}", locale_, error.what());
  return false;
}

bool Language::LoadJSON(std::string_view locale) {
  locale_ = locale;
  const std::optional<std::string> text = ReadLocalTable();
  if (!text) return false;
  // Parsed into a table of its own, so a faulty file leaves the current texts in use.
  auto table = TryParseRecord<decltype(keys_)>(*text);
  if (!table) {
    Log::Error("The language table {} is not a JSON object of texts", locale_);
    return false;
  }
  keys_ = std::move(*table);
  // "Tap#here" becomes two lines. `LoadCSV` does no such replacement.
  for (auto& [key, value] : keys_) value = ReplaceAll(value, "#", "\n");
  return true;
}

std::string Language::T(std::string_view key) const {
  // The table wins over the two built-in texts, which serve before one is loaded or when it lacks
  // them. Another unknown key such as "play" comes back as "*play".
  if (const auto found = keys_.find(key); found != keys_.end()) return found->second;
  if (key == "newVersion") return "New Version!";
  if (key == "newVersionBody") return "Please update the game";
  return '*' + std::string(key);
}

std::string Language::getLocalNumber(int quantity) { return FormatValue(quantity, "N0"); }

}  // namespace tidemates

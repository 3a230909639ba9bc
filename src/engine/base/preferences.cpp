/*
 * Values live in a map in memory; getters and setters touch only that, and the setters mark it as
 * changed. `Save` merely sets a flag, and `Hand` later passes the whole map as one JSON text to
 * `FileCommit`. `FlushIfSaved` does so at the end of a frame, while `Flush` also makes
 * `FileCommit` flush at once.
 */
#include "engine/base/preferences.h"

#include <map>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace tidemates {
namespace {

struct Store {
  Path file;
  std::map<std::string, Json, std::less<>> values;
  bool changed = false;
  bool save_asked = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

const Json& Get(std::string_view key) {
  // Static, because a reference to it is returned.
  static const Json kMissing;
  const auto found = TheStore().values.find(key);
  return found == TheStore().values.end() ? kMissing : found->second;
}

void Set(std::string_view key, Json value) {
  Json& stored = TheStore().values[std::string(key)];
  // JSON compares 1 and 1.0 as equal, so the kind is compared too: without that, `SetInt` of 1
  // over a stored 1.0 would be skipped and `GetInt` would go on giving its fallback.
  if (stored == value && stored.is_number_float() == value.is_number_float()) return;
  stored = std::move(value);
  TheStore().changed = true;
}

}  // namespace

void Prefs::Open(const Path& file) {
  // Replaces the whole store, so values set before this call are gone.
  Store& store = TheStore() = {.file = file};
  // Read as the commits leave it: one that a stop left standing may hold the file's last values.
  if (!FileCommit::Exists(file)) return;
  const std::optional<std::string> text = TooLargeForSettings(file) ? std::nullopt : FileCommit::Read(file);
  // The size is checked again on the text that was actually read. Text that is too large or does
  // not parse ends in the warning below.
  const std::optional<Json> saved =
      text && text->size() <= kMaxSettingsBytes ? TryParseJson(*text) : std::optional<Json>();
  if (saved && saved->is_object()) {
    for (const auto& [key, value] : saved->items()) store.values.emplace(key, value);
    return;
  }
  Log::Warning("The preferences in {} cannot be read", file.string());
  // What cannot be moved out of the way must not be written over.
  if (!SetAside(file)) store.file.clear();
}

// A key that the file holds as null counts as absent.
bool Prefs::HasKey(std::string_view key) { return !Get(key).is_null(); }

int Prefs::GetInt(std::string_view key, int fallback) {
  const Json& value = Get(key);
  return value.is_number_integer() ? value.get<int>() : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) {
  const Json& value = Get(key);
  return value.is_number_float() ? value.get<float>() : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  const Json& value = Get(key);
  return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, value); }

// `|=` keeps an earlier change marked when this key is not there.
void Prefs::DeleteKey(std::string_view key) { TheStore().changed |= TheStore().values.erase(std::string(key)) > 0; }

void Prefs::DeleteAll() {
  TheStore().values.clear();
  TheStore().changed = true;
}

void Prefs::Save() { TheStore().save_asked = true; }

void Prefs::FlushIfSaved() {
  // Values changed along with another file belong to the same commit.
  if (TheStore().save_asked || FileCommit::Holding()) Hand();
}

bool Prefs::Flush() {
  Hand();
  return FileCommit::Flush();
}

void Prefs::Hand() {
  Store& store = TheStore();
  // Cleared even if there is nothing to write, so a request does not linger into later frames.
  store.save_asked = false;
  // Without a file the values stay in memory and remain marked as changed.
  if (!store.changed || store.file.empty()) return;
  // A refused write leaves the mark set, so the next call of `Hand` tries again.
  store.changed = !FileCommit::Write(store.file, DumpJson(store.values, 1), FileAccess::OwnerOnly);
}

}  // namespace tidemates

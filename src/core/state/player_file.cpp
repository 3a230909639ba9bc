/*
 * Keeps JSON values in encrypted files under the persistent path, and hands callers a value or
 * nothing, never a parse error.
 */
#include "core/state/player_file.h"

#include "core/app/app.h"
#include "core/state/encrypter.h"

namespace tidemates::PlayerFile {
namespace {

constexpr char kFolder[] = "Data";

}  // namespace

bool Exists(std::string_view name) { return FileCommit::Exists(App::GetPersistentPath(name, {kFolder})); }

std::optional<Json> Read(std::string_view name, Json::value_t expected) {
  if (!Exists(name)) return std::nullopt;
  if (const std::optional<std::string> text = App::LoadText(name, {kFolder}); text && text->size() <= kMaxBytes) {
    // An empty file leaves here, ahead of the set-aside below, so it stays where it is.
    if (text->empty()) return std::nullopt;
    // Text that does not decrypt goes to the parser unchanged, which is how a plain JSON file gets
    // read.
    std::optional<Json> content = TryParseJson(Encrypter::TryDecrypt(*text, Constants::PASS_PHRASE()).value_or(*text));
    if (content && content->type() == expected) return content;
  }
  Log::Warning("{}/{} cannot be read and is set aside", kFolder, name);
  SetAside(App::GetPersistentPath(name, {kFolder}));
  return std::nullopt;
}

bool Written(std::string_view name) { return FileCommit::Written(App::GetPersistentPath(name, {kFolder})); }

bool Write(std::string_view name, const Json& content) {
  return App::SaveText(name, {kFolder}, Encrypter::EncryptRijndael(DumpJson(content), Constants::PASS_PHRASE()));
}

}  // namespace tidemates::PlayerFile

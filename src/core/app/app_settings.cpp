/*
 * Loads the build's settings from a built-in JSON resource at the first request and keeps them for
 * the rest of the run.
 */
#include "core/app/app_settings.h"

#include <cstdlib>

#include "core/app/app.h"

namespace tidemates {
namespace {

AppSettings Load() {
  const std::optional<std::string> text = App::LoadBuiltInText("Core/Settings");
  // Also thrown for an unreadable resource, since LoadBuiltInText returns nullopt for both.
  if (!text) throw DataError("The resource Core/Settings is missing");
  auto settings = FromJson<AppSettings>(ParseJson(*text));
  const char* pass_phrase = std::getenv("TIDEMATES_PASS_PHRASE");
  // An empty variable counts as unset. The resource must hold a passPhrase even when the variable
  // replaces it, because parsing comes first.
  if (pass_phrase != nullptr && *pass_phrase != '\0') settings.passPhrase = pass_phrase;
  return settings;
}

}  // namespace

const AppSettings& AppSettings::Get() {
  // If Load throws, the static stays unset and the next call tries again.
  static const AppSettings settings = Load();
  return settings;
}

void AppSettings::Describe(Schema<AppSettings>& schema) {
  schema.Field("version", &AppSettings::version).Required();
  schema.Field("identifier", &AppSettings::identifier).Required();
  schema.Field("passPhrase", &AppSettings::passPhrase).Required();
}

}  // namespace tidemates

/*
 * Looks up the component's key through `App::T` and writes the result to the label on the same
 * object, once at the start and again whenever `Refresh` is called.
 */
#include "core/language/loc_text.h"

#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(LOC_Text);

void LOC_Text::Describe(Schema<LOC_Text>& schema) {
  schema.Field("key", &LOC_Text::key);
  schema.Field("sufix", &LOC_Text::sufix);
  schema.Field("uppercase", &LOC_Text::uppercase);
  schema.Method("Refresh", &LOC_Text::Refresh);
}

void LOC_Text::Refresh() {
  key = Trim(key);
  if (key.empty()) return;
  const Ref<Label> label = GetComponent<Label>();
  if (!label) {
    Log::Warning("No text component found for the key {}", key);
    return;
  }
  // A label reading "*settings" gives the key "settings". The key is stored, so a later refresh
  // works although the label's text has been replaced.
  if (key == "*" && label->Text().starts_with('*')) key = Trim(label->Text().substr(1));
  const std::string text = App::T(key) + sufix;
  // The suffix is already attached here, so it is put in capitals too.
  label->SetText(uppercase ? Unicode::ToUpper(text) : text);
}

}  // namespace tidemates

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <set>

#include <re2/re2.h>

#include "core/language/loc_text.h"
#include "core/popups/popup.h"
#include "core/popups/popup_button.h"
#include "engine/anim/clip.h"
#include "engine/assets/xml_file.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/csv.h"
#include "engine/base/error.h"
#include "engine/base/strings.h"
#include "engine/scene/templates.h"
#include "engine/ui/label.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

// The files that others include. Such a part may need its includer's parameters and objects.
std::set<std::string> FindParts(std::span<const Resource> files) {
  std::set<std::string> parts;
  for (const Resource& file : files) {
    for (const pugi::xpath_node use : XmlFile::Load(file).Root().select_nodes("//Use")) {
      if (const auto part = Resources::Find(use.node().attribute("template").value(), ResourceKind::Xml)) {
        parts.insert(part->Identity());
      }
    }
  }
  return parts;
}

std::string KeyOf(const LOC_Text& text) {
  const auto label = text.GetComponent<Label>();
  return Trim(text.key == "*" && label ? WithoutPrefix(label->Text(), "*") : text.key);
}

// Empty for a component without a field "sound".
std::string SoundOf(Component& component) {
  const FieldInfo* field = component.Type()->info().FindField("sound");
  if (field == nullptr || field->type != &kValueType<std::string>) return {};
  return *static_cast<const std::string*>(field->locate(component.Address()));
}

// The place of the first element of `file` that holds `value` in an attribute, "Popups/PopupHUB.xml:12", or the file.
std::string WhereValue(const Resource& file, std::string_view value) {
  try {
    const XmlFile& parsed = XmlFile::Load(file);
    for (const pugi::xpath_node found : parsed.Root().select_nodes("descendant-or-self::*")) {
      for (const pugi::xml_attribute attribute : found.node().attributes()) {
        if (Trim(WithoutPrefix(attribute.value(), "*")) == value) return parsed.Where(found.node());
      }
    }
  } catch (const DataError&) {
  }
  return file.file;
}

// A text that the template gives as it stands (`text="..."`) and whose tags would show or run on.
Faults CheckLiteralMarkup(const Resource& file) {
  Faults faults;
  const XmlFile& parsed = XmlFile::Load(file);
  for (const pugi::xpath_node found : parsed.Root().select_nodes("descendant-or-self::*[@text]")) {
    if (const auto fault = MarkupFault(found.node().attribute("text").value())) {
      faults.push_back(fmt::format("{}: the text of '{}': {}", parsed.Where(found.node()),
                                   found.node().attribute("name").as_string(found.node().name()), *fault));
    }
  }
  return faults;
}

std::string Listed(const std::vector<std::string_view>& ids) {
  return ids.empty() ? "none" : fmt::format("'{}'", fmt::join(ids, "', '"));
}

Faults CheckNames(const Resource& file, const SceneObject& root, const std::map<std::string, std::string>& texts) {
  Faults faults;
  // A template shows its texts as they stand: only code fills "{0}" or "{name}".
  static const re2::RE2 kBlank(R"((\{[A-Za-z0-9_$]+\}))");
  for (const auto& text : root.GetComponentsInChildren<LOC_Text>(Inactive::Include)) {
    const std::string key = KeyOf(*text);
    if (key.empty()) continue;
    const auto found = texts.find(key);
    std::string blank;
    if (found == texts.end()) {
      faults.push_back(fmt::format("{}: there is no text key '{}' in content/texts", WhereValue(file, key), key));
    } else if (re2::RE2::PartialMatch(found->second, kBlank, &blank)) {
      faults.push_back(
          fmt::format("{}: the text '{}' shows '{}' as it stands, since nothing fills it here: take it "
                      "out of the text, or set the label's text from code",
                      WhereValue(file, key), key, blank));
    }
  }
  // A button in a part is held to the popup of the template that uses it.
  for (const auto& button : root.GetComponentsInChildren<PopupButton>(Inactive::Include)) {
    const Ref<Popup> popup = button->TargetPopup();
    if (!popup || popup->Answers(button->ButtonId)) continue;
    // The ✕ of the frame stands in no line of the popup's own template.
    if (const std::string where = WhereValue(file, Trim(button->ButtonId));
        where == file.file && ToLower(Trim(button->ButtonId)) == "close") {
      const XmlFile& xml = XmlFile::Load(file);
      faults.push_back(
          fmt::format("{}: the ✕ of ui/Dialog sends the button 'close', which {} does not answer: add "
                      "\"close\" to its ButtonIds (it answers {})",
                      xml.Where(xml.Root()), popup->Type()->name, Listed(popup->ButtonIds())));
      continue;
    }
    faults.push_back(fmt::format("{}: no handler answers the button '{}': {} answers {}",
                                 WhereValue(file, Trim(button->ButtonId)), button->ButtonId, popup->Type()->name,
                                 Listed(popup->ButtonIds())));
  }
  const auto lacks_sound = [&](const std::string& name) {
    faults.push_back(fmt::format("{}: there is no sound '{}'", WhereValue(file, name), name));
  };
  for (const auto& component : root.GetComponentsInChildren<Component>(Inactive::Include)) {
    if (const std::string sound = SoundOf(*component); !sound.empty() && !HasSound(sound)) lacks_sound(sound);
  }
  for (const auto& controller : root.GetComponentsInChildren<AudioController>(Inactive::Include)) {
    for (const AudioController::Item& item : controller->Items()) {
      if (!Resources::Find(item.sound, ResourceKind::Sound)) lacks_sound(item.sound);
    }
  }
  return faults;
}

// A template that passes a name on to the file it uses learns of the missing resource only at the line of that file
// where the name is put to use. Where the file under check holds the name in one of its attributes, that element is
// what asks for the resource: its place, "Popups/PopupPrize.xml:12", or empty.
std::string WhereNamed(const Resource& resource, std::string_view fault) {
  constexpr std::string_view kMissing = "there is no resource \"";
  const std::size_t start = fault.find(kMissing);
  if (fault.starts_with(resource.file + ":") || start == std::string_view::npos) return {};
  const XmlFile* parsed = nullptr;
  try {
    parsed = &XmlFile::Load(resource);
  } catch (const DataError&) {
    return {};
  }
  const XmlFile& file = *parsed;
  const std::string_view rest = fault.substr(start + kMissing.size());
  const std::string_view missing = rest.substr(0, rest.find('"'));
  for (const pugi::xpath_node found : file.Root().select_nodes("descendant-or-self::*")) {
    for (const pugi::xml_attribute attribute : found.node().attributes()) {
      const std::string_view value = attribute.value();
      if (value.empty() || !missing.ends_with(value)) continue;
      if (value.size() == missing.size() || missing[missing.size() - value.size() - 1] == '/') {
        return file.Where(found.node());
      }
    }
  }
  return {};
}

// Whether the fault is a missing drawing of an undrawn cast member: "Books/BooksData/<book>/SnapshotsHD/kai_PIC",
// ".../Avatars/Models/kai", ".../Navigation/KAI_Nav".
bool LacksUndrawn(std::string_view fault, const std::map<std::string, std::set<std::string>>& undrawn) {
  constexpr std::string_view kMissing = "there is no resource \"Books/BooksData/";
  const std::size_t start = fault.find(kMissing);
  if (start == std::string_view::npos) return false;
  std::string_view path = fault.substr(start + kMissing.size());
  path = path.substr(0, path.find('"'));
  const std::string_view book = path.substr(0, path.find('/'));
  const auto members = undrawn.find(std::string(book));
  if (members == undrawn.end()) return false;
  const std::string_view name = path.substr(path.rfind('/') + 1);
  return members->second.contains(ToLower(name.substr(0, name.find('_'))));
}

}  // namespace

std::map<std::string, std::string> Texts() {
  std::map<std::string, std::string> texts;
  for (const Resource& file : Resources::List("Data/Languages", ResourceKind::Text)) {
    const CsvTable table = CsvTable::Parse(file.Read());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      texts.emplace(table.Field(row, "KEY"), table.Field(row, "VALUE"));
    }
  }
  return texts;
}

std::set<std::string> TextKeys() {
  std::set<std::string> keys;
  for (auto& [key, text] : Texts()) keys.insert(key);
  return keys;
}

bool HasSound(const std::string& name) {
  return Resources::Find("Sounds/" + name, ResourceKind::Sound) ||
         LoadTemplate("AudioController")->GetComponent<AudioController>()->FindItem(name) != nullptr;
}

Faults CheckTemplates(std::span<const Resource> files, const std::map<std::string, std::set<std::string>>& undrawn) {
  const std::map<std::string, std::string> texts = Texts();
  const std::set<std::string> parts = FindParts(files);
  Faults faults;
  for (const Resource& file : files) {
    try {
      const std::string kind = XmlRootName(file);
      if (kind == "Clip" || kind == "Clips") {
        ParseClips(file.Read(), file.file);
      } else if (kind != "Styles" && kind != "Record") {  // Those are read with the templates that use them.
        std::ranges::move(CheckNames(file, *LoadTemplate(file), texts), std::back_inserter(faults));
        std::ranges::move(CheckLiteralMarkup(file), std::back_inserter(faults));
      }
    } catch (const DataError& error) {
      // A real fault in a part shows again in what includes it.
      if (parts.contains(file.Identity()) || LacksUndrawn(error.what(), undrawn)) continue;
      const std::string where = WhereNamed(file, error.what());
      faults.push_back(fmt::format("{}: does not load: {}", where.empty() ? file.file : where, error.what()));
    }
  }
  return faults;
}

}  // namespace tidemates::check

#include "engine/scene/templates.h"

#include "engine/assets/xml_file.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/world.h"

namespace tidemates {
namespace {

using Unfilled = std::vector<std::pair<Component*, const ComponentBlueprint*>>;

void Build(const Blueprint& blueprint, SceneObject& object, Unfilled& components) {
  object.SetActive(ReadAttribute(blueprint.attributes, "active", true));
  object.SetLayer(ReadAttribute(blueprint.attributes, "layer", std::string()));
  object.SetPlacement(ReadPlacement(blueprint.attributes));
  for (const ComponentBlueprint& entry : blueprint.components) {
    auto component = entry.type->make();
    components.emplace_back(component.get(), &entry);
    World::Get().Attach(object, std::move(component));
  }
  for (const Blueprint& child : blueprint.children) {
    if (!child.removed) Build(child, World::Get().Create(child.name, &object), components);
  }
}

void Fill(Component& component, const ComponentBlueprint& blueprint) {
  const TypeInfo& info = blueprint.type->info();
  if (info.FindField("enabled") == nullptr) component.SetEnabled(ReadAttribute(blueprint.fields, "enabled", true));
  for (const FieldInfo& field : info.Fields()) {
    const auto setting = blueprint.fields.find(field.name);
    if (setting != blueprint.fields.end()) {
      ReadSetting(field.name, setting->second, *field.type, field.locate(component.Address()), &component.ObjectRef());
    } else if (field.required) {
      throw DataError(fmt::format("{}: {} needs the field \"{}\"", blueprint.where, blueprint.type->name, field.name));
    }
  }
}

}  // namespace

Ref<SceneObject> LoadTemplate(std::string_view path) {
  const auto resource = Resources::Find(path, ResourceKind::Xml);
  return resource ? LoadTemplate(*resource) : nullptr;
}

Ref<SceneObject> LoadTemplate(const Resource& resource) {
  static auto& loaded = *new std::map<std::string, Ref<SceneObject>>;
  Ref<SceneObject>& root = loaded[resource.Identity()];
  if (root) return root;

  const Blueprint blueprint = ReadBlueprint(resource);
  // Known before its fields are read, so that two templates may refer to each other.
  root = &World::Get().CreateTemplateRoot(blueprint.name);
  try {
    Unfilled components;
    Build(blueprint, *root, components);
    for (const auto& [component, entry] : components) Fill(*component, *entry);
  } catch (...) {
    World::Get().DestroyNow(*root);
    throw;
  }
  return root;
}

Ref<SceneObject> InstantiateTemplate(std::string_view path, const Ref<SceneObject>& parent) {
  return Instantiate(LoadTemplate(Resources::Require(path, ResourceKind::Xml)), parent);
}

std::string XmlRootName(const Resource& resource) { return XmlFile::Load(resource).Root().name(); }

void ReadRecordFile(std::string_view path, const ValueType& type, void* value) {
  if (const auto xml = Resources::Find(path, ResourceKind::Xml)) {
    ReadSetting("record", {ReadXmlRecord(*xml), xml->file}, type, value);
    return;
  }
  const Resource text = Resources::Require(path, ResourceKind::Text);
  try {
    type.read(ParseJson(text.Read()), value, {});
  } catch (const DataError& error) {
    throw DataError(fmt::format("{}: {}", text.file, error.what()));
  }
}

}  // namespace tidemates

#include "engine/base/schema.h"

#include <fmt/core.h>

#include "engine/base/strings.h"

namespace tidemates {

const FieldInfo* TypeInfo::FindField(std::string_view name, Case letter_case) const {
  const FieldInfo* similar = nullptr;
  for (const FieldInfo& field : fields_) {
    if (field.name == name) return &field;
    if (letter_case == Case::Ignore && EqualsIgnoreCase(field.name, name)) similar = &field;
  }
  return similar;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  const MethodInfo* latest = nullptr;
  for (const MethodInfo& method : methods_) {
    if (method.name == name) latest = &method;
  }
  return latest;
}

void TypeInfo::Read(const Json& json, void* instance, const ReadContext& context) const {
  if (!json.is_object()) codec::ThrowExpected("an object", json);
  for (const auto& [name, value] : json.get_ref<const Json::object_t&>()) {
    const FieldInfo* field = FindField(name, context.letter_case);
    if (field == nullptr && context.strict) throw DataError(fmt::format("unknown field \"{}\"", name));
    if (field == nullptr) continue;
    try {
      field->type->read(value, field->locate(instance), context);
    } catch (const DataError& error) {
      throw DataError(fmt::format("{}: {}", name, error.what()));
    }
  }
  for (const FieldInfo& field : fields_) {
    if (field.required && MemberIgnoreCase(json, field.name).is_null()) {
      throw DataError(fmt::format("the field \"{}\" is missing", field.name));
    }
  }
}

Json TypeInfo::Write(const void* instance) const {
  Json json = Json::object();
  for (const FieldInfo& field : fields_)
    json[field.name] = field.type->write(field.locate(const_cast<void*>(instance)));
  return json;
}

void TypeInfo::Copy(const void* from, void* to) const {
  for (const FieldInfo& field : fields_) field.type->copy(field.locate(const_cast<void*>(from)), field.locate(to));
}

void TypeInfo::Remap(void* instance, const CloneMap& map) const {
  for (const FieldInfo& field : fields_) field.type->remap(field.locate(instance), map);
}

void TypeInfo::Inherit(const TypeInfo& base, void* (*to_base)(void*)) {
  for (FieldInfo field : base.fields_) {
    field.locate = [locate = field.locate, to_base](void* instance) { return locate(to_base(instance)); };
    fields_.push_back(std::move(field));
  }
  for (MethodInfo method : base.methods_) {
    method.call = [call = method.call, to_base](void* instance, const Json& argument) {
      call(to_base(instance), argument);
    };
    methods_.push_back(std::move(method));
  }
}

}  // namespace tidemates

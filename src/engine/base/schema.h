// A type names its fields and bindable methods once, and that serves JSON, templates, clips and cloning.
//
//   struct Reward {
//     int gems = 0;
//     static void Describe(Schema<Reward>& schema) { schema.Field("gems", &Reward::gems); }
//   };
//   auto reward = FromJson<Reward>(ParseJson(text));
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/codec.h"

namespace tidemates {

// What can be done with a value whose type is known only at run time.
struct ValueType {
  const std::type_info& id;
  void (*read)(const Json& json, void* value, const ReadContext& context);
  Json (*write)(const void* value);
  void (*copy)(const void* from, void* to);
  void (*remap)(void* value, const CloneMap& map);
};

template <class T>
inline constexpr ValueType kValueType{
    typeid(T),
    [](const Json& json, void* value, const ReadContext& context) {
      ReadValue(json, *static_cast<T*>(value), context);
    },
    [](const void* value) { return WriteValue(*static_cast<const T*>(value)); },
    [](const void* from, void* to) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
    [](void* value, const CloneMap& map) { RemapValue(*static_cast<T*>(value), map); },
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The field's address in an instance of the described type.
  std::function<void*(void* instance)> locate;
  bool required = false;

  // A template or record that leaves the field out is an error.
  void Required() { required = true; }
};

struct MethodInfo {
  std::string name;
  bool takes_argument = false;
  std::function<void(void* instance, const Json& argument)> call;
};

// The description of one type. Every `instance` is the address of a whole object of that type.
class TypeInfo {
 public:
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name, Case letter_case = Case::Exact) const;
  const MethodInfo* FindMethod(std::string_view name) const;

  // Fills the fields that `json` names; throws `DataError`.
  void Read(const Json& json, void* instance, const ReadContext& context) const;
  Json Write(const void* instance) const;
  void Copy(const void* from, void* to) const;
  void Remap(void* instance, const CloneMap& map) const;

 protected:
  void Inherit(const TypeInfo& base, void* (*to_base)(void*));

  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

template <class T>
const TypeInfo& TypeOf();

template <class T>
class Schema : public TypeInfo {
 public:
  // Takes over the fields and methods of a base class.
  template <class Parent>
  void Base() {
    Inherit(TypeOf<Parent>(), [](void* instance) -> void* { return static_cast<Parent*>(static_cast<T*>(instance)); });
  }

  template <class Value, class Holder>
  FieldInfo& Field(std::string name, Value Holder::* member) {
    return fields_.emplace_back(FieldInfo{std::move(name), &kValueType<Value>, [member](void* instance) -> void* {
                                            return &(static_cast<T*>(instance)->*member);
                                          }});
  }

  // A field of a struct that `T` holds, shown as `T`'s own.
  template <class Value, class Part, class Holder>
  FieldInfo& Field(std::string name, Part Holder::* part, Value Part::* member) {
    return fields_.emplace_back(FieldInfo{std::move(name), &kValueType<Value>, [part, member](void* instance) -> void* {
                                            return &(static_cast<T*>(instance)->*part.*member);
                                          }});
  }

  // A method that buttons and clip events may call by name.
  template <class Result, class Holder>
  void Method(std::string name, Result (Holder::*method)()) {
    methods_.push_back(
        {std::move(name), false, [method](void* instance, const Json&) { (static_cast<T*>(instance)->*method)(); }});
  }

  template <class Result, class Holder, class Argument>
  void Method(std::string name, Result (Holder::*method)(Argument)) {
    using Plain = std::remove_cvref_t<Argument>;
    using Stored = std::conditional_t<std::same_as<Plain, std::string_view>, std::string, Plain>;
    methods_.push_back({std::move(name), true, [method](void* instance, const Json& argument) {
                          Stored value = Stored();
                          ReadValue(argument, value, {});
                          (static_cast<T*>(instance)->*method)(value);
                        }});
  }
};

// The class whose `Describe` a type has: its own, or the nearest base's when it adds nothing.
template <class T>
T* DescribedBy(void (*)(Schema<T>&));

template <class T>
concept Described = requires { DescribedBy(&T::Describe); };

template <class T>
const TypeInfo& TypeOf() {
  static const Schema<T> schema = [] {
    using Describer = std::remove_pointer_t<decltype(DescribedBy(&T::Describe))>;
    Schema<T> described;
    if constexpr (std::same_as<Describer, T>) {
      T::Describe(described);
    } else {
      described.template Base<Describer>();
    }
    return described;
  }();
  return schema;
}

template <Described T>
struct Codec<T> {
  static void Read(const Json& json, T& value, const ReadContext& context) { TypeOf<T>().Read(json, &value, context); }
  static Json Write(const T& value) { return TypeOf<T>().Write(&value); }
  static void Remap(T& value, const CloneMap& map) { TypeOf<T>().Remap(&value, map); }
};

// Missing and null members keep their defaults and unknown ones are passed over. Throws `DataError`.
template <class T>
T FromJson(const Json& json, Case letter_case = Case::Exact) {
  T value = T();
  ReadValue(json, value, {.letter_case = letter_case});
  return value;
}

// Nothing when `text` is not JSON or does not fit `T`.
template <class T>
std::optional<T> TryParseRecord(std::string_view text, Case letter_case = Case::Exact) {
  try {
    return FromJson<T>(ParseJson(text), letter_case);
  } catch (const DataError&) {
    return std::nullopt;
  }
}

template <class T>
Json ToJson(const T& value) {
  return WriteValue(value);
}

}  // namespace tidemates

// A template with its includes, parameters and styles worked in: plain data, from which objects are then made.
// Private to engine/scene.
#pragma once

#include <deque>
#include <list>
#include <map>
#include <string>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"

namespace tidemates {

struct Setting {
  Json value;
  // File and line.
  std::string where;
};

using Settings = std::map<std::string, Setting, std::less<>>;

struct ComponentBlueprint {
  const ComponentType* type = nullptr;
  std::string where;
  Settings fields;
};

struct Blueprint {
  std::string name;
  // Those of the object itself: its active state, layer and place.
  Settings attributes;
  std::deque<ComponentBlueprint> components;
  std::list<Blueprint> children;
  // An includer took it out.
  bool removed = false;
};

// These throw a `DataError` with the file and line.
Blueprint ReadBlueprint(const Resource& resource);
// The root element of a record file as JSON.
Json ReadXmlRecord(const Resource& resource);
void ReadSetting(std::string_view name, const Setting& setting, const ValueType& type, void* value,
                 Tracked* origin = nullptr);
Placement ReadPlacement(const Settings& attributes);

template <class T>
T ReadAttribute(const Settings& attributes, std::string_view name, T value) {
  const auto setting = attributes.find(name);
  if (setting != attributes.end()) ReadSetting(name, setting->second, kValueType<T>, &value);
  return value;
}

}  // namespace tidemates

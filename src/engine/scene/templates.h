// Object trees and shared records written as XML. docs/screens.md describes the format.
#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"

namespace tidemates {

// The template's root, to read or `Instantiate`; it is loaded once and lasts for the run. Empty when there is no such
// file. A faulty one throws a `DataError` with the file and line.
Ref<SceneObject> LoadTemplate(std::string_view path);
Ref<SceneObject> LoadTemplate(const Resource& resource);

// Loads and instantiates; a missing template throws too.
Ref<SceneObject> InstantiateTemplate(std::string_view path, const Ref<SceneObject>& parent = nullptr);

// Reads the style sheets under "styles/" unless that has been done. Loading a template does it by itself.
void LoadStyles();

// The root element's name, which tells templates, scenes, clips and records apart.
std::string XmlRootName(const Resource& resource);

// Fills `value` from the XML (root `<Record>`) or JSON file at `path`; throws `DataError`.
void ReadRecordFile(std::string_view path, const ValueType& type, void* value);

// A record that several templates share, named in a field by its path.
template <class T>
using DataAsset = std::shared_ptr<const T>;

template <Described T>
DataAsset<T> LoadDataAsset(std::string_view path) {
  auto value = std::make_shared<T>();
  ReadRecordFile(path, kValueType<T>, value.get());
  return value;
}

template <Described T>
struct Codec<DataAsset<T>> {
  static void Read(const Json& json, DataAsset<T>& value, const ReadContext&) {
    const std::string path = codec::ReadText(json);
    value = path.empty() ? nullptr : LoadDataAsset<T>(path);
  }
};

}  // namespace tidemates

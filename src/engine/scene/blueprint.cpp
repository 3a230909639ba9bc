/*
 * Reads XML templates into a tree of blueprints, whose settings stay text or JSON, with the place
 * they were written, until ReadSetting converts them. ReadRoot first settles a file's parameters,
 * then walks its elements: included templates, styles, attributes and children all write into the
 * same blueprint. A later setting replaces an earlier one, so the order of these steps decides
 * what overrides what. Style sheets are read once, before the first template.
 */
#include "engine/scene/blueprint.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/xml_file.h"
#include "engine/base/strings.h"
#include "engine/scene/templates.h"

namespace tidemates {
namespace {

// These go to the object itself and not to a field, except on an element that only adds a
// component.
constexpr std::string_view kObjectAttributes[] = {"active", "layer",  "anchor", "pivot", "position", "size",
                                                  "width",  "height", "margin", "scale", "rotation"};
// Stops a template or style that includes itself, and a file that is nested without reason.
constexpr int kMaxDepth = 96;

using Parameters = std::map<std::string, std::string, std::less<>>;

// Both members refer into a loaded file, so a style is good only as long as that file stays
// loaded.
struct Style {
  const XmlFile* file;
  pugi::xml_node element;
};

// Only styles are returned; colours are defined globally on the way.
std::map<std::string, Style> ReadStyleSheets() {
  std::map<std::string, Style> styles;
  for (const Resource& resource : Resources::BuiltIn().List("styles", ResourceKind::Xml)) {
    const XmlFile& file = XmlFile::Load(resource);
    for (const pugi::xml_node element : file.Root().children()) {
      const std::string_view kind = element.name();
      const std::string name = element.attribute("name").value();
      if (kind == "Color") {
        const auto color = Color::Parse(element.attribute("value").value());
        if (!color) file.Fail(element, "expected a colour");
        Color::Define(name, *color);
      } else if (kind != "Style") {
        file.Fail(element, "expected <Color> or <Style>");
      } else if (!styles.try_emplace(name, Style{&file, element}).second) {
        file.Fail(element, fmt::format("the style \"{}\" is defined twice", name));
      }
    }
  }
  return styles;
}

const std::map<std::string, Style>& Styles() {
  static const auto styles = ReadStyleSheets();
  return styles;
}

// Searches level by level, so the match nearest to `scope` wins, and the first in order within a
// level. `scope` itself is not tested, and nothing under a removed object is found.
Blueprint* FindDescendant(Blueprint& scope, std::string_view name) {
  for (std::deque<Blueprint*> open{&scope}; !open.empty(); open.pop_front()) {
    for (Blueprint& child : open.front()->children) {
      if (child.removed) continue;
      if (child.name == name) return &child;
      open.push_back(&child);
    }
  }
  return nullptr;
}

// Reads the elements of one file, with the parameters that its includer gave.
class Reader {
 public:
  // `depth` is that of the includer, so the limit counts nesting across files and also stops
  // templates that include each other.
  Reader(const XmlFile& file, int depth) : file_(file), depth_(depth) {}

  void ReadRoot(Blueprint& object, const Parameters& given) {
    for (const pugi::xml_node parameter : file_.Root().children("Param")) {
      const std::string name = parameter.attribute("name").value();
      const auto value = given.find(name);
      // Only declared parameters are kept, and one with neither a value nor a default is empty.
      // They have to be complete before ReadObject, which substitutes them as it goes.
      parameters_[name] = value != given.end() ? value->second : parameter.attribute("default").value();
    }
    ReadObject(file_.Root(), object);
  }

  // A field written as an element: a list of <item>, a record, or a text.
  Json ReadValue(pugi::xml_node element) {
    const Nesting nesting(*this, element);
    // One <item> makes the element a list, and then nothing else may stand in it. With an
    // attribute it is a record instead.
    if (!element.first_attribute() && element.child("item")) {
      Json list = Json::array();
      for (const pugi::xml_node item : element.children()) {
        if (item.name() != std::string_view("item")) file_.Fail(item, "expected <item>");
        list.push_back(ReadValue(item));
      }
      return list;
    }
    Json record = Json::object();
    for (const pugi::xml_attribute attribute : element.attributes()) {
      record[attribute.name()] = Substitute(element, attribute.value());
    }
    for (const pugi::xml_node child : element.children()) {
      // A child replaces an attribute of the same name. `<cell x="1"><tag>a</tag></cell>` gives
      // {"x": "1", "tag": "a"}.
      if (child.type() == pugi::node_element) record[child.name()] = ReadValue(child);
    }
    // With neither attributes nor child elements, the element is its text, which may be empty.
    return record.empty() ? Json(Substitute(element, element.child_value())) : record;
  }

 private:
  // What an element's attributes and children apply to.
  struct Target {
    Blueprint& object;
    // The component that the element names; without one, a field goes to the first component that declares it.
    ComponentBlueprint* component = nullptr;
    // Where child objects go, when not into `object`.
    Blueprint* slot = nullptr;
    // The element only adds a component, so all its attributes are fields.
    bool component_only = false;
    // Attributes that an included template took as parameters.
    const Parameters* taken = nullptr;
  };

  // Counts one level for as long as it lives, so each recursive method holds one while it reads.
  struct Nesting {
    Nesting(Reader& reader, pugi::xml_node element) : depth(reader.depth_) {
      if (++depth > kMaxDepth) reader.file_.Fail(element, "nested too deeply; does it include itself?");
    }
    ~Nesting() { --depth; }
    int& depth;
  };

  void ReadObject(pugi::xml_node element, Blueprint& object) {
    const std::string_view kind = element.name();
    if (kind == "Use") {
      ReadUse(element, object);
    } else if (kind == "Object" || kind == "Scene") {
      Apply(element, {.object = object});
    } else {
      Apply(element, {.object = object, .component = &FindOrAddComponent(element, object)});
    }
    // Comes last, to override the name that ReadUse takes from the template.
    if (element.attribute("name")) object.name = Attribute(element, "name");
  }

  void ReadUse(pugi::xml_node element, Blueprint& object) {
    const std::string path = Attribute(element, "template");
    const auto resource = Resources::Find(path, ResourceKind::Xml);
    if (!resource) file_.Fail(element, fmt::format("there is no template \"{}\"", path));

    Parameters given;
    for (const pugi::xml_attribute attribute : element.attributes()) {
      // Substituted here because the values may use this file's parameters, which the included
      // file cannot see.
      given[attribute.name()] = Substitute(element, attribute.value());
    }
    const Nesting nesting(*this, element);
    Reader included(XmlFile::Load(*resource), depth_);
    // Set before the template is read, so that a name on the template's root replaces it.
    object.name = resource->Name();
    included.ReadRoot(object, given);
    // A file whose root is itself a <Use> passes the inner slot on, so its own includer's children
    // land there too. A `slot` attribute applied below still overrides this.
    if (element == file_.Root()) slot_ = included.slot_;
    // Applied after the template's content, so what is written on the <Use> wins over it.
    Apply(element, {.object = object, .slot = included.slot_, .taken = &included.parameters_});
  }

  void Apply(pugi::xml_node element, const Target& target) {
    const Nesting nesting(*this, element);
    // Styles come first, in the order written, then attributes, then children. With `style="Title
    // Red"`, Red overrides Title, and the element's own attributes override both.
    for (const std::string& name : Split(Attribute(element, "style"), ' ', EmptyParts::Drop)) {
      const auto style = Styles().find(name);
      if (style == Styles().end()) file_.Fail(element, fmt::format("there is no style \"{}\"", name));
      // The new reader has no parameters, so a style cannot use "${...}". It reports errors in the
      // style's own file.
      Reader(*style->second.file, depth_).Apply(style->second.element, target);
    }
    for (const pugi::xml_attribute attribute : element.attributes()) ApplyAttribute(element, attribute.name(), target);
    for (const pugi::xml_node child : element.children()) ApplyChild(child, target);
  }

  void ApplyAttribute(pugi::xml_node element, const std::string& name, const Target& target) {
    const std::string_view kind = element.name();
    // These are read elsewhere and set nothing here.
    const bool structural = name == "name" || name == "style" || (kind == "Use" && name == "template") ||
                            (kind == "Edit" && name == "target") || (kind == "Scene" && name == "index");
    // If a template declares `label` but not `width`, then `label="Buy"` on its <Use> only feeds
    // the template, while `width="200"` is set on the object. ReadUse provides `taken` for each
    // <Use> that gets here.
    if (structural || (kind == "Use" && target.taken->contains(name))) return;

    Setting setting{Attribute(element, name), file_.Where(element)};
    if (name == "slot" && !target.component_only) {
      slot_ = &target.object;
    } else if (std::ranges::count(kObjectAttributes, name) > 0 && !target.component_only) {
      // A size replaces a width or height set before it, say by a template; one that is set after
      // it is kept beside it.
      if (name == "size") {
        target.object.attributes.erase("width");
        target.object.attributes.erase("height");
      }
      target.object.attributes[name] = std::move(setting);
    } else {
      SetField(element, name, std::move(setting), target);
    }
  }

  void ApplyChild(pugi::xml_node element, const Target& target) {
    if (element.type() != pugi::node_element) file_.Fail(element, "a text cannot stand here");
    // The order of the tests below matters: a field is recognised before an object or component.
    // Among component elements a name decides: `<Image name="icon"/>` makes a child object, while
    // `<Image/>` adds to or changes the Image of this object.
    const std::string kind = element.name();
    if (kind == "Param") return;

    if (kind == "Edit" || kind == "Remove") {
      ApplyChange(element, target.object);
    } else if ((std::isupper(static_cast<unsigned char>(kind[0])) == 0 && ComponentType::Find(kind) == nullptr) ||
               IsCapitalisedField(kind, target)) {
      SetField(element, kind, {ReadValue(element), file_.Where(element)}, target);
    } else if (kind == "Object" || kind == "Use" || element.attribute("name")) {
      ReadObject(element, (target.slot != nullptr ? *target.slot : target.object).children.emplace_back());
    } else {
      ComponentBlueprint& component = FindOrAddComponent(element, target.object);
      // Marked as component only, so that even `size` or `name`-like object attributes such as
      // `scale` are looked for among its fields.
      Apply(element, {.object = target.object, .component = &component, .component_only = true});
    }
  }

  // A component type of the same name takes precedence over the field.
  static bool IsCapitalisedField(std::string_view name, const Target& target) {
    return target.component != nullptr && ComponentType::Find(name) == nullptr &&
           target.component->type->info().FindField(name) != nullptr;
  }

  void ApplyChange(pugi::xml_node element, Blueprint& scope) {
    const std::string path = Attribute(element, "target");
    Blueprint* object = &scope;
    for (const std::string& name : Split(path, '/')) {
      // Each step may skip levels: "Panel/Title" finds a Title at some depth below Panel.
      object = FindDescendant(*object, name);
      if (object == nullptr) file_.Fail(element, fmt::format("there is no object \"{}\"", path));
    }
    if (element.name() == std::string_view("Remove")) {
      // The object is only marked, so pointers into the tree, such as `slot_`, stay valid.
      object->removed = true;
      return;
    }
    Apply(element, {.object = *object});
    // Renamed last; later changes have to use the new name.
    if (element.attribute("name")) object->name = Attribute(element, "name");
  }

  void SetField(pugi::xml_node element, const std::string& name, Setting setting, const Target& target) {
    const auto declares = [&](const ComponentBlueprint& component) {
      // Each component accepts `enabled` without declaring it.
      return name == "enabled" || component.type->info().FindField(name) != nullptr;
    };
    ComponentBlueprint* component = target.component;
    // Only a target without a component searches. A field that a named component lacks is an
    // error, even if another component of the object declares it.
    if (component == nullptr) {
      const auto found = std::ranges::find_if(target.object.components, declares);
      if (found != target.object.components.end()) component = &*found;
    }
    if (component == nullptr || !declares(*component)) {
      file_.Fail(element,
                 fmt::format("{} has no field \"{}\"", component ? component->type->name : "the object", name));
    }
    component->fields[name] = std::move(setting);
  }

  ComponentBlueprint& FindOrAddComponent(pugi::xml_node element, Blueprint& object) const {
    const ComponentType* type = ComponentType::Find(element.name());
    if (type == nullptr) file_.Fail(element, fmt::format("there is no component \"{}\"", element.name()));
    const auto found = std::ranges::find(object.components, type, &ComponentBlueprint::type);
    // An object gets one component of a type here, so an includer's element changes the one that
    // its template added. Callers hold on to the reference while more are added, so `components`
    // must not move its elements.
    if (found != object.components.end()) return *found;
    return object.components.emplace_back(ComponentBlueprint{type, file_.Where(element), {}});
  }

  std::string Attribute(pugi::xml_node element, const std::string& name) const {
    return Substitute(element, element.attribute(name.c_str()).value());
  }

  std::string Substitute(pugi::xml_node element, std::string_view text) const {
    std::string result;
    for (std::size_t open = 0; (open = text.find("${")) != std::string_view::npos;) {
      const std::size_t close = text.find('}', open);
      // Without a closing brace the count is huge and substr cuts it to the rest of the text,
      // which the error then shows.
      const std::string_view name = text.substr(open + 2, close - open - 2);
      const auto parameter = parameters_.find(name);
      if (close == std::string_view::npos || parameter == parameters_.end()) {
        file_.Fail(element, fmt::format("there is no parameter \"{}\"", name));
      }
      result.append(text.substr(0, open)).append(parameter->second);
      // What was inserted is not searched again. With count 3, "Buy ${count} pearls" first yields
      // "Buy 3" and leaves " pearls", which is appended at the end.
      text.remove_prefix(close + 1);
    }
    return result.append(text);
  }

  const XmlFile& file_;
  int depth_;
  Parameters parameters_;
  // Points into the tree being built, so `children` must keep its elements in place as it grows.
  Blueprint* slot_ = nullptr;
};

}  // namespace

void LoadStyles() { Styles(); }

Blueprint ReadBlueprint(const Resource& resource) {
  LoadStyles();
  const XmlFile& file = XmlFile::Load(resource);
  Blueprint root;
  Reader(file, 0).ReadRoot(root, {});
  // Without a name of its own the root is called after this file, even if a <Use> at the root gave
  // it the template's name.
  if (!file.Root().attribute("name")) root.name = resource.Name();
  return root;
}

Json ReadXmlRecord(const Resource& resource) {
  // A record takes no styles, but the sheets also define the named colours.
  LoadStyles();
  const XmlFile& file = XmlFile::Load(resource);
  return Reader(file, 0).ReadValue(file.Root());
}

// `value` must point to an object of the type that `type` describes, since the pointer carries no
// type. A DataError is thrown again with the place and the setting's name in front.
void ReadSetting(std::string_view name, const Setting& setting, const ValueType& type, void* value, Tracked* origin) {
  try {
    type.read(setting.value, value, {.strict = true, .origin = origin});
  } catch (const DataError& error) {
    throw DataError(fmt::format("{}: {}: {}", setting.where, name, error.what()));
  }
}

}  // namespace tidemates

#include "engine/scene/scenes.h"

#include "engine/assets/xml_file.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"

namespace tidemates::Scenes {
namespace {

struct State {
  std::string name;
  int index = -1;
  std::optional<std::string> requested;
  std::vector<void (*)()> startup_hooks;
  Event<const std::string&> loaded;
};

State& Current() {
  static State& state = *new State;
  return state;
}

std::string PathOf(std::string_view name) { return fmt::format("Scenes/{}", name); }

void LoadRequested() {
  if (const auto name = std::exchange(Current().requested, std::nullopt)) LoadNow(*name);
}

const FrameHook kLoadHook(FramePhase::SceneChange, &LoadRequested);

}  // namespace

bool Exists(std::string_view name) { return Resources::Find(PathOf(name), ResourceKind::Xml).has_value(); }

void Load(std::string name) { Current().requested = std::move(name); }

void LoadNow(const std::string& name) {
  for (const auto hook : std::exchange(Current().startup_hooks, {})) Guarded("a start-up hook", hook);
  Guarded("loading a scene", [&] {
    const Resource resource = Resources::Require(PathOf(name), ResourceKind::Xml);
    const Ref<SceneObject> scene = LoadTemplate(resource);
    World::Get().ClearScene();
    Current().name = name;
    Current().index = XmlFile::Load(resource).Root().attribute("index").as_int(-1);
    Time::MarkSceneLoad();
    World::Get().Populate(*scene);
    Log::Debug("The scene {} is open", name);
    Current().loaded.Raise(name);
  });
}

bool Loading() { return Current().requested.has_value(); }

const std::string& ActiveName() { return Current().name; }

int ActiveIndex() { return Current().index; }

Event<const std::string&>& OnLoaded() { return Current().loaded; }

StartupHook::StartupHook(void (*function)()) { Current().startup_hooks.push_back(function); }

const std::vector<std::unique_ptr<SceneObject>>& Roots() { return World::Get().Roots(); }

Ref<SceneObject> Find(std::string_view path) {
  const std::size_t slash = path.find('/');
  std::vector<SceneObject*> open;
  for (const auto& root : Roots()) open.push_back(root.get());
  for (std::size_t i = 0; i < open.size(); ++i) {
    SceneObject* object = open[i];
    if (!object->ActiveInHierarchy()) continue;
    if (object->Name() == path.substr(0, slash)) {
      Ref<SceneObject> found = slash == std::string_view::npos ? object : object->Find(path.substr(slash + 1));
      if (found && found->ActiveInHierarchy()) return found;
    }
    for (const auto& child : object->OwnedChildren()) open.push_back(child.get());
  }
  return nullptr;
}

}  // namespace tidemates::Scenes

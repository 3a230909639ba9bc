/*
 * Builds the headless game on a temporary folder and puts templates on a canvas made at first use.
 * An inline snippet is mounted as a resource and then takes the same way as a template from the
 * build.
 */
#include "support/screen_fixture.h"

#include "engine/ui/canvas.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

Options In(const Path& folder, Options options) {
  options.platform.folders.root = folder / "data";
  return options;
}

}  // namespace

// Reads `folder`, which must stay declared before `game` so that it exists by now and is removed
// after the game has gone.
ScreenTest::ScreenTest(Options options) : game(In(folder.Root(), std::move(options))) {}

ScreenTest::~ScreenTest() { EXPECT_EQ(UncaughtErrorCount(), expected_uncaught_errors) << "See the log above."; }

Ref<SceneObject> ScreenTest::Stage() {
  if (!stage_) {
    stage_ = SceneObject::Create("Stage");
    stage_->AddComponent<Canvas>();
  }
  return stage_;
}

Ref<SceneObject> ScreenTest::Show(std::string_view xml) {
  // A new name each time, so that a later snippet never stands for an earlier one.
  const std::string name = fmt::format("Snippet{}", ++snippets_);
  test::MountFiles({{name + ".xml", std::string(xml)}});
  return ShowTemplate(name);
}

Ref<SceneObject> ScreenTest::ShowTemplate(std::string_view path) {
  const Ref<SceneObject> object = InstantiateTemplate(path, Stage());
  // Gives the instance its template's own name, by which tests look it up.
  object->SetName(LoadTemplate(path)->Name());
  game.Step();
  return object;
}

}  // namespace tidemates

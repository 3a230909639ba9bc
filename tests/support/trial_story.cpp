/*
 * Mounts a book, lays compiled scripts over its episodes and loads the story scene directly.
 * UseBook comes first, because the other calls take the current book from App. The mounted scripts
 * are kept in one list for the whole process, which the next UseBook empties.
 */
#include "support/trial_story.h"

#include "core/app/app.h"
#include "core/config/deployment_selection.h"
#include "core/config/product_profile.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/scene/scenes.h"
#include "home/catalogue/book_paths.h"
#include "story/player/narrative_canvas.h"
#include "support/books.h"
#include "support/memory_resources.h"
#include "tools/story/compiler.h"

namespace tidemates::test {
namespace {

// The episodes that `ReplaceEpisode` put in front of their books' own.
std::vector<std::shared_ptr<const ResourceSource>> replaced;

}  // namespace

void UseBook(const std::string& book) {
  if (!App::IsInitialized()) {
    LoadDeployment(LaunchConfigAsset::Load(), {});
    LoadProjectEnvironment();
    App::Startup();
    App::Game()->CheckForInitialValues();
  }
  // The exchanged list keeps each source alive until it is unmounted, and leaves the shared one
  // empty.
  for (const auto& source : std::exchange(replaced, {})) Resources::Unmount(source.get());
  MountBook(book);
}

void ReplaceEpisode(int episode, const std::string& script) {
  const std::string node = EpisodeNode(App::BookIntId(), episode);
  // The header takes the first line, so the script's own first line is the second one of the
  // compiled unit.
  const std::vector units{script::Compile(node, "== " + node + "\n" + script)};
  replaced.push_back(MountFiles(
      {{EpisodeProgramPath(App::Book(), App::BookIntId(), episode) + ".bytes", script::Link(units).Serialize()}}));
}

void OpenEpisode(int episode, const std::string& variant) {
  while (PopupManager::ShowingPopup()) PopupManager::Instance()->Done(PopupManager::Instance()->FrontPopup());
  App::Game()->SetPlayingEpisode(episode);
  NarrativeCanvas::sharedParams.SetupFromBookEpisode(App::Book(), episode);
  if (!variant.empty()) NarrativeCanvas::sharedParams.variant = variant;
  Scenes::LoadNow("6_Narrative");
}

}  // namespace tidemates::test

#include "support/books.h"

#include <set>

#include "core/app/app.h"
#include "engine/assets/bundle.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/download_manager.h"

namespace tidemates::test {

Path ServedBundles() { return Resources::ShareFolder() / "server/content/ASSETS_V912/1.0.0/Android"; }

void MountBundle(const std::string& name) {
  const BundleManifest manifest = Bundle::OpenFile("Android", ServedBundles() / "Android")->ReadManifest().value();
  const BundlePtr bundle = Bundle::OpenFile(name, ServedBundles() / name, manifest.Find(name).hash);
  if (!bundle) throw DataError("The build has no bundle " + name);
  DownloadManager::ImportBundleResources(bundle);
}

void LoadCatalogue() {
  MountBundle(DownloadManager::Literals::LIBRARY);
  if (!App::Library()->Init()) throw DataError("The catalogue cannot be loaded");
}

// Once a process: a bundle mounted anew is another source, whose pictures and sounds every cache would load and keep
// again.
void MountBook(const std::string& key) {
  static std::set<std::string> mounted;
  if (!App::Library()->Initialized()) LoadCatalogue();
  if (!App::Library()->GetBook(key)->GetAssets().empty() && mounted.insert(key).second) MountBundle("game/" + key);
  App::SetBook(key);
}

}  // namespace tidemates::test

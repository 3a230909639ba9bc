// The catalogue and the books for a test that skips the launch. The application must have started (`AppTest`).
#pragma once

#include <string>

#include "engine/base/files.h"

namespace tidemates::test {

// The folder from which the local backend serves the bundles and their manifest.
Path ServedBundles();

// Registers a bundle of the build, such as "game/popups", as a download would.
void MountBundle(const std::string& name);
// Mounts "game/library" and loads the catalogue from it.
void LoadCatalogue();
// Loads the catalogue if need be, mounts the book's bundle, once a process, and makes it the current book.
void MountBook(const std::string& key = "highward_1");

}  // namespace tidemates::test

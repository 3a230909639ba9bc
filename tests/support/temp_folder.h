// A new, empty folder that goes away with this object.
#pragma once

#include <cstdlib>
#include <system_error>

#include "engine/base/files.h"

namespace tidemates {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string, and
    // root_ is taken only afterwards.
    std::string pattern = std::filesystem::temp_directory_path() / "tidemates-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    root_ = pattern;
  }
  ~TempFolder() {
    // With an error code, remove_all reports a failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const Path& Root() const { return root_; }

 private:
  Path root_;
};

}  // namespace tidemates
